#pragma once
// The card selection panel (Middle layer), shown when the opening camera pan has reached the
// line-up of zombies. Its controls, the selection and the start and back buttons belong to its
// template in "prefab/ui" and are not in the game yet: until they are, showing it logs that the
// template is missing (UIMgr) and shows nothing, and the class only gives the panel its name.

#include "game/ui/BasePanel.h"

namespace game {

class GamePanel : public BasePanel {
public:
    static void Register();

    GamePanel() = default;
    GamePanel(const GamePanel& other) : BasePanel(other) {}

    void ShowMe() override {}
    void HideMe() override {}
};

}  // namespace game
