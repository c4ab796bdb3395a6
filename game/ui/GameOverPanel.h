#pragma once
// The defeat panel (Middle layer), shown once the defeat banner has grown. Its controls and the
// way back to the stage list belong to its template in "prefab/ui" and are not in the game yet:
// until they are, showing it logs that the template is missing (UIMgr) and shows nothing, and the
// class only gives the panel its name.

#include "game/ui/BasePanel.h"

namespace game {

class GameOverPanel : public BasePanel {
public:
    static void Register();

    GameOverPanel() = default;
    GameOverPanel(const GameOverPanel& other) : BasePanel(other) {}

    void ShowMe() override {}
    void HideMe() override {}
};

}  // namespace game
