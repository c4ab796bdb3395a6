#pragma once
// What every plant is: its table id, hit points (through its HpObj label), lawn cell, the zombies'
// bites, the flash of a bite and its death. A plant exists before it is put on the lawn (the held
// plant and its ghost): until then it is inert, with its animator and box collider off. Putting it
// (OnPut, from PlantManager::PutPlant) shows the put effect for 0.2 s and switches both on, so
// zombies can touch it from then on.
//
// Behaviours that make a plant more than a wall sit beside it on the same object (AttackPlant,
// ProductionSun, PotatoMine, BuffPlant). The template's object carries the tag "Plant".

#include <string_view>

#include "engine/assets/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/combat/FlashQueue.h"
#include "game/combat/IPutPlant.h"

namespace engine {
class Animator;
class BoxCollider2D;
class ObjectTemplate;
class SpriteRenderer;
}  // namespace engine

namespace game {

class BaseZombie;
class HpObj;
struct PlantInfo;

class BasePlant : public engine::Component, public IPutPlant {
public:
    static void Register();

    // Animation state names of the plant's art.
    static constexpr std::string_view idelAnim = "idel";
    static constexpr std::string_view injuredAnim = "idel";
    static constexpr std::string_view deadAnim = "dead";

    int plantId = 0;
    bool isDead = false;
    // Shown for 0.2 s at the plant's feet when it is put.
    engine::Asset<engine::ObjectTemplate> putEffect;
    int row = 0;
    int col = 0;

    void Awake() override;   // finds the hit-point label (inactive children included)
    void Start() override;   // fetches sprite, animator and collider and switches the last two off
    void Update() override;  // ends the flashes that are due

    // Takes the row's id and starting hit points (PlantManager, right after the copy is made).
    void InitInfo(const PlantInfo& plantInfo);
    void SetRowAndCol(int newRow, int newCol);

    void OnPut() override;  // calls PutPlant
    // The put step: the put effect, animator and collider on, the label refreshed.
    virtual void PutPlant();
    // One bite by zombie (its atk): ignored once dead, and when a behaviour of the plant takes it
    // instead (IBiteGuard); a bite to 0 or less kills at once without a flash, any other starts a
    // 0.3 s flash of injureColor. Each flash ends on its own clock, setting white.
    virtual void Injured(BaseZombie* zombie);
    // isDead, collider and label off; the object is destroyed after t seconds (0: at the end of
    // the frame). PlantManager is not told: the grid entry reads empty once the object is gone.
    virtual void Dead(float t);

protected:
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::BoxCollider2D> boxCollider2D;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    engine::Color injureColor{0.5f, 0.5f, 0.5f, 1.0f};
    engine::Ref<HpObj> hpObj;

private:
    bool put_ = false;     // OnPut has run
    FlashQueue tintEnds_;  // the running flashes (kept as times, not routines)
};

}  // namespace game
