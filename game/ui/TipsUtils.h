#pragma once
// Short prompts for the player, from anywhere:
//
//   TipsUtils::ShowTips("创建成功！");
//
// Shows the prompt panel in the System layer (created by the first call; requests made while it
// loads are shown in call order once it is there) and hands it the text.

#include <string>

namespace game {

class TipsUtils {
public:
    static void ShowTips(const std::string& tips);
};

}  // namespace game
