#pragma once
// The mine's behaviour, beside its BasePlant. Put on the lawn it needs waitGrowUpTime seconds to
// arm (animation trigger "GrowUp"). Armed, the first zombie whose touch begins kills it and goes
// with it: the blast effect shows for a second, "potato_mine.ogg" plays, the mine vanishes (its
// plant dies and goes 1.1 s later) and createSunNum suns of sunValue are left, spreading from the
// mine to x + i × 0.5, sunOffset.y below it. One mine kills at most one zombie; the blast has no
// area. Until it is armed zombies eat it like any plant, and a zombie that was already eating it
// when it armed does not set it off (only the beginning of a touch counts).
//
// Why it also guards its plant's bites (IBiteGuard): a zombie's first bite lands in the zombie's
// own handler of the touch that also reaches the mine, and which of the two handlers runs first is
// the physics' business. A bite from a zombie whose touch the armed mine has not heard yet is
// that touch: the mine goes off on it then, so an armed mine always goes off on the first zombie
// to touch it, even one whose first bite would have killed it.

#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/ContactListener.h"
#include "engine/routine/Routine.h"
#include "game/combat/IBiteGuard.h"
#include "game/combat/IPutPlant.h"

namespace engine {
class Animator;
class ObjectTemplate;
}  // namespace engine

namespace game {

class BasePlant;
class BaseZombie;

class PotatoMine : public engine::Component,
                   public engine::ContactListener,
                   public IPutPlant,
                   public IBiteGuard {
public:
    static void Register();

    enum class EPotatoMineState { Normal = 0, CanBomb = 1 };
    static constexpr const char* GrowUpTrigger = "GrowUp";
    static constexpr const char* BombSound = "potato_mine.ogg";

    EPotatoMineState state = EPotatoMineState::Normal;
    float waitGrowUpTime = 5.0f;  // seconds of game time from placement to arming
    engine::Asset<engine::ObjectTemplate> bombEffect;
    engine::Asset<engine::ObjectTemplate> sunObj;
    int createSunNum = 2;
    int sunValue = 25;
    engine::Vec3 sunOffset{0.5f, -0.5f, 0.0f};  // y and z of the suns' resting place

    void Start() override;
    void OnPut() override;
    void OnCollisionEnter2D(const engine::Contact2D& contact) override;
    void OnCollisionExit2D(const engine::Contact2D& contact) override;
    bool TakeBite(BaseZombie& zombie) override;

private:
    void StartWaitGrowUp();
    engine::Routine WaitGrowUp();
    BasePlant* Plant() const;
    bool Armed() const;
    // Kills the zombie, shows the blast, leaves the suns; the mine is gone after it.
    void Explode(BaseZombie& zombie);
    bool Touching(const engine::GameObject& zombie) const;

    engine::Ref<engine::Animator> animator;
    engine::Ref<BasePlant> basePlant;
    // The zombies whose touch has begun (and not ended): their bites are no new touch.
    std::vector<engine::ObjectRef> touching_;
};

}  // namespace game
