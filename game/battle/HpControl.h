#pragma once
// One of the battle scene's two hit-point toggles: plantHp true for the plants' labels, false for
// the zombies'. A tap flips SettingManager's flag of its kind, raises E_PLANT_HP_SHOW or
// E_ZOMBIE_HP_SHOW with the new value (every HpObj of that kind shows or hides), sets the caption
// again and plays "buttonclick.ogg". The caption names what the next tap does: 显示植物HP while
// plant labels are hidden, 隐藏植物HP while they show (僵尸 for the zombie toggle); it follows the
// event of its kind, so a change made in the settings panel shows here too.
//
// It sits on a sprite with a BoxCollider2D (the tap area); `tips` is its caption, a TextMesh.

#include <string>

#include "engine/core/Ref.h"
#include "engine/input/PointerListener.h"
#include "game/core/BaseEventMono.h"

namespace engine {
class TextMesh;
}

namespace game {

class HpControl : public BaseEventMono, public engine::PointerListener {
public:
    static void Register();

    bool plantHp = false;
    engine::Ref<engine::TextMesh> tips;

    void Start() override;
    void OnPointerClick(const engine::PointerEventData& e) override;

    // The caption for the current flag of this toggle's kind.
    std::string Caption() const;

private:
    void SetCaption();
};

}  // namespace game
