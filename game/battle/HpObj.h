#pragma once
// The hit-point label of a plant or a zombie ("HP:60"), on a child object of its template. It
// also keeps the hit points themselves: plants and zombies change them through UpdateHp and read
// the result. Whether the label shows follows SettingManager's plant or zombie flag (both off at
// every launch) and the E_PLANT_HP_SHOW / E_ZOMBIE_HP_SHOW toggles; a label hides itself when its
// owner's hit points reach 0.
//
// isPlant tells the two kinds apart: a BasePlant on the label's object or one of its parents.

#include "engine/core/Ref.h"
#include "game/core/BaseEventMono.h"

namespace engine {
class TextMesh;
}

namespace game {

class HpObj : public BaseEventMono {
public:
    static void Register();

    int hp = 100;          // never below 0 after an update
    bool isPlant = false;  // found at creation

    void Awake() override;

    // hp := value and the text follows; visibility is not changed.
    void Init(int value);
    // Activates or deactivates the label's own object.
    void ShowHp(bool show);
    // hp += add (a label whose hp reaches 0 or less hides), clamped at 0; the text follows.
    // Returns the new hp; UpdateHp(0) only refreshes the text.
    int UpdateHp(int add);

private:
    void RefreshText();
    engine::TextMesh* Text();

    engine::Ref<engine::TextMesh> textHp;
};

}  // namespace game
