/*
 * Stores an owner's hit points and mirrors them in a text label. Awake finds out the owner's kind
 * and applies the matching setting; afterwards kind-specific events change visibility, while Init
 * and UpdateHp change the number and the text.
 */
#include "game/battle/HpObj.h"

#include <algorithm>
#include <any>
#include <string>

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/render/TextMesh.h"
#include "game/combat/BasePlant.h"
#include "game/data/SettingManager.h"

namespace game {

void HpObj::Register() {
    engine::RegisterComponent<HpObj>("HpObj").Field("hp", &HpObj::hp);
}

void HpObj::Awake() {
    Text();
    AddEventListener(E_EventType::E_PLANT_HP_SHOW, Callback<std::any>([this](const std::any& v) {
                         if (isPlant) ShowHp(std::any_cast<bool>(v));
                     }));
    AddEventListener(E_EventType::E_ZOMBIE_HP_SHOW, Callback<std::any>([this](const std::any& v) {
                         if (!isPlant) ShowHp(std::any_cast<bool>(v));
                     }));
    // Must come before the next line, which picks the plant or zombie setting by it. The label
    // therefore has to be under its owner when it wakes.
    isPlant = Object().GetComponentInParent<BasePlant>() != nullptr;
    ShowHp(SettingManager::Instance().GetHpShow(isPlant));
}

void HpObj::Init(int value) {
    hp = value;
    RefreshText();
}

void HpObj::ShowHp(bool show) {
    Object().SetActive(show);
}

int HpObj::UpdateHp(int add) {
    if (add != 0) {
        // With hp 30 and add -50 the sum is -20: the label hides, then the clamp stores and
        // returns 0.
        hp += add;
        if (hp <= 0) ShowHp(false);
    }
    hp = std::max(hp, 0);
    RefreshText();
    return hp;
}

engine::TextMesh* HpObj::Text() {
    // Found lazily as well: a label may be initialised before it ever woke (an inactive copy).
    if (!textHp) textHp = Object().GetComponentInChildren<engine::TextMesh>(true);
    return textHp.Get();
}

void HpObj::RefreshText() {
    if (engine::TextMesh* text = Text()) text->SetText("HP:" + std::to_string(hp));
}

}  // namespace game
