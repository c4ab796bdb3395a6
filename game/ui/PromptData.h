#pragma once
// One prompt request: the text, its format arguments (never used: the text is shown as given)
// and how long it stays fully shown (0 or less: PromptViewData::StayTime).

#include <any>
#include <optional>
#include <string>
#include <vector>

namespace game {

struct PromptData {
    std::string content;
    std::optional<std::vector<std::any>> parameters;
    float showTime = 0.0f;
};

}  // namespace game
