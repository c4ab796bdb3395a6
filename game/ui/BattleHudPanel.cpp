/*
 * Passes the battle's pause and speed buttons on to PauseControl and writes the speed caption. The
 * panel stores no speed itself: ClickBtn leaves the caption alone, and ShowSpeed reads the value
 * afresh when called.
 */
#include "game/ui/BattleHudPanel.h"

#include "engine/core/ComponentType.h"
#include "engine/ui/RichLabel.h"
#include "game/battle/PauseControl.h"

namespace game {

void BattleHudPanel::Register() {
    engine::RegisterComponent<BattleHudPanel>("BattleHudPanel");
}

void BattleHudPanel::ShowSpeed() {
    const PauseControl* pause = PauseControl::Instance();
    // Without a pause control the speed counts as 1, so the caption reads ×1.
    const int speed = pause != nullptr ? pause->Speed() : 1;
    if (auto* caption = GetControl<engine::RichLabel>("SpeedText")) {
        caption->SetText(speed == 1 ? "×1" : "×2");
    }
}

void BattleHudPanel::ClickBtn(const std::string& btnName) {
    BasePanel::ClickBtn(btnName);
    PauseControl* pause = PauseControl::Instance();
    if (pause == nullptr) return;
    if (btnName == "btnPause") {
        pause->TogglePause();
    } else if (btnName == "btnSpeed") {
        pause->ToggleSpeed();
    }
}

}  // namespace game
