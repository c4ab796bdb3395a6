#pragma once
// The pause panel (Middle layer), shown by the battle's pause control while the game is paused
// (PauseControl.h): "btnResume" goes on with the battle (Esc too), "btnRestart" starts the stage
// again from its beginning, "btnStageList" leaves for the stage list, "btnSetting" opens the
// settings panel over it (Top layer). A dark veil keeps the lawn from being tapped meanwhile.

#include <string>

#include "game/ui/BasePanel.h"

namespace game {

class PausePanel : public BasePanel {
public:
    static void Register();

    PausePanel() = default;
    PausePanel(const PausePanel& other) : BasePanel(other) {}

    void ShowMe() override {}
    void HideMe() override {}

protected:
    void ClickBtn(const std::string& btnName) override;
};

}  // namespace game
