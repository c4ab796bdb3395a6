#pragma once
// The battle's own buttons and gauge over the lawn (Bottom layer, under every other panel),
// shown by the pause control when the battle begins and gone when it ends: "btnPause" pauses
// (PauseControl.h), "btnSpeed" switches between ×1 and ×2 (its caption "SpeedText" says which is
// on), and the wave meter (WaveMeter.h). The buttons are large enough for a finger on a phone:
// 100 × 100 design units, 0.09 of the screen's height.

#include <string>

#include "game/ui/BasePanel.h"

namespace game {

class BattleHudPanel : public BasePanel {
public:
    static void Register();

    BattleHudPanel() = default;
    BattleHudPanel(const BattleHudPanel& other) : BasePanel(other) {}

    void ShowMe() override { ShowSpeed(); }
    void HideMe() override {}
    // The speed button's caption for the speed in force.
    void ShowSpeed();

protected:
    void ClickBtn(const std::string& btnName) override;
};

}  // namespace game
