#pragma once
// Faults in the game's data that leave the game usable: a row that refers to a row that is not
// there (a stage's reward plant missing from the plant table, a plant id the tables do not
// know), found when the lookup misses.
//
//   DataFaults::Report("未找到植物配置数据-id" + std::to_string(id));
//
// Each fault is logged once a run (ILDebug::ForceLogError with its own message: a lookup that
// misses every frame does not flood the log), and the first one of the run prompts the player
// that some content cannot be shown, so a damaged table never fails without a word. The prompt
// is the UI layer's to show (RegisterUI installs TipsUtils::ShowTips); until one is installed
// faults are only logged. Damage that leaves nothing to play is a TableLoadError instead.
// Main thread only.

#include <functional>
#include <string>

namespace game {

class DataFaults {
public:
    static constexpr const char* kPrompt = "部分游戏数据缺失！";  // short: the prompt card is small

    static void Report(const std::string& message);
    // Who tells the player; an empty function: nobody (only the log).
    static void SetPrompt(std::function<void(const std::string&)> prompt);
};

}  // namespace game
