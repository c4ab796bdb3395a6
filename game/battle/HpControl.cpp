/*
 * Switches the hit-point labels of one kind on or off and keeps its own caption in step. A click
 * flips the stored setting, broadcasts the new value and redraws the caption, which is built from
 * the setting each time and never stored here.
 */
#include "game/battle/HpControl.h"

#include <any>

#include "engine/core/ComponentType.h"
#include "engine/render/TextMesh.h"
#include "game/audio/MusicMgr.h"
#include "game/battle/GameDef.h"
#include "game/core/EventCenter.h"
#include "game/data/SettingManager.h"

namespace game {

void HpControl::Register() {
    engine::RegisterComponent<HpControl>("HpControl")
        .Field("plantHp", &HpControl::plantHp)
        .Field("tips", &HpControl::tips);
}

void HpControl::Start() {
    // plantHp must have its final value before Start, since it decides once which event is
    // listened to.
    SetCaption();
    // The switch may be flipped elsewhere too (the settings panel): the caption follows.
    AddEventListener(plantHp ? E_EventType::E_PLANT_HP_SHOW : E_EventType::E_ZOMBIE_HP_SHOW,
                     Callback<std::any>([this](const std::any&) { SetCaption(); }));
}

std::string HpControl::Caption() const {
    // The verb is the opposite of the current state: while labels show, it offers to hide them.
    std::string caption = SettingManager::Instance().GetHpShow(plantHp) ? "隐藏" : "显示";
    caption += plantHp ? "植物" : "僵尸";
    caption += "HP";
    return caption;
}

void HpControl::SetCaption() {
    if (engine::TextMesh* text = tips.Get()) text->SetText(Caption());
}

void HpControl::OnPointerClick(const engine::PointerEventData& e) {
    if (e.button != 0) return;
    // SetHpShow returns the value after the flip, and that is what listeners receive.
    const bool show = SettingManager::Instance().SetHpShow(plantHp);
    EventCenter::Instance().EventTrigger<bool>(
        plantHp ? E_EventType::E_PLANT_HP_SHOW : E_EventType::E_ZOMBIE_HP_SHOW, show);
    SetCaption();
    MusicMgr::Instance().PlaySound(std::string(GameDef::ButtonClickSound));
}

}  // namespace game
