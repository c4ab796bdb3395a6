#pragma once
// The defeat panel (Middle layer), shown by the battle controller once the defeat banner has
// grown. "btnBack" returns to the launcher and opens the stage list there.

#include <string>

#include "game/ui/BasePanel.h"

namespace game {

class GameOverPanel : public BasePanel {
public:
    static void Register();

    void ShowMe() override {}
    void HideMe() override {}

    // Back to the launcher scene with the stage list shown over the title (shared with the
    // reward panel).
    static void BackToStageList();

protected:
    void ClickBtn(const std::string& btnName) override;
};

}  // namespace game
