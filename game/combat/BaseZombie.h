#pragma once
// A zombie: walks left along its row, stops to eat the plants it runs into (one bite per contact
// per atkInterval), loses hit points to bullets, fire and explosions, can be slowed by freezing,
// dies with a short death animation, and ends the battle when it walks past the house line.
// Created by ZombieManager from a table row and a template of "prefab/zombies" (tag "Zombie").
// A display zombie (the line-up before the battle) stands still with its label hidden.
//
// As a buff holder it takes fire ticks (UpdateBuff) and the freeze's slow (TriggerBuff/ExitBuff);
// a dead zombie refuses new buffs and ignores old ones. Its state shows by more than colour: the
// child "FrostFx" is active while it is slowed and "BurnFx" while a fire buff burns it.
//
// Eating. Each collision contact with a live plant has its own bite: the first lands when the
// contact begins, then one every atkInterval while that contact lasts and its plant lives. The
// zombie stands while any such contact remains and walks on once none does (a plant that dies or
// is dug up ends its contact by switching its collider off). A dead zombie never bites.
//
// Timing. The timed steps (bites, the 0.3 s flashes, the 2.5 s in the house, the 0.5 s death) are
// kept as due times checked in Update rather than as routines, so a battle frame allocates
// nothing. Each lands in the first frame at or after its due time, as a wait would.
//
// Copies come from the object pool: a dead zombie goes back there (ResetInfo), and the
// ZombieManager's creation sets it up again for its next life.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/ContactListener.h"
#include "game/combat/FlashQueue.h"
#include "game/combat/IBuffHolder.h"
#include "game/core/IPoolObject.h"

namespace engine {
class Animator;
class BoxCollider2D;
class SpriteRenderer;
}  // namespace engine

namespace game {

class BasePlant;
class HpObj;
struct ZombieInfo;

class BaseZombie : public engine::Component,
                   public engine::ContactListener,
                   public IBuffHolder,
                   public IPoolObject {
public:
    static void Register();

    static constexpr std::string_view IdleAnim = "idle";   // state played at start
    static constexpr std::string_view DeadAnim = "Die";    // trigger set at death
    static constexpr std::string_view AttackAnim = "Atk";  // bool, true while eating
    static constexpr std::string_view AttackSound = "chomp.ogg";

    std::string injuredSound = "kernelpult2.ogg";  // a bullet hit
    int atk = 1;             // a bite's damage; the table row's atk at creation
    float speed = 0.5f;      // world units per second
    float speedCut = 0.25f;  // speed while slowed: speed × 0.5, computed at start
    bool isDead = false;
    bool display = true;
    engine::Color snowColor{38.0f / 255.0f, 128.0f / 255.0f, 205.0f / 255.0f, 1.0f};
    engine::Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    bool snowing = false;
    int row = 0;
    int col = 0;
    bool enterHouse = false;

    // atk and the label's hit points from the row.
    void InitInfo(const ZombieInfo& zombieInfo);
    // Adds add (negative for damage) to the hit points; at 0 or less the zombie dies with its
    // death animation.
    void UpdateHp(int add);
    // isDead, collider and label off, off ZombieManager's list; then either the "Die" trigger and
    // destruction 0.5 s later, or destruction at the end of the frame. Nothing on a dead zombie.
    void Dead(bool isCar, bool playDeadAnim);
    void SpeedCut();
    void CancelSpeedCut();
    void EnableBoxCollider(bool enable);
    void SetSortingOder(int order);
    void SetRowAndCol(int newRow, int newCol);

    // IBuffHolder
    bool CheckEnterBuff(BaseBuff* buff) override;
    void TriggerBuff(BaseBuff* buff) override;
    void ExitBuff(BaseBuff* buff) override;
    void UpdateBuff(BaseBuff* buff) override;
    // Changes at death and when the pool hands the zombie out again: its old buffs let it be.
    uint64_t BuffLife() const override { return life_; }

    // Inspection: eating (touching a live plant), and the number of plants it is eating.
    bool IsAttacking() const { return isAttack; }
    int BitingCount() const { return static_cast<int>(bites_.size()); }
    // Fire buffs burning it now.
    int BurningCount() const { return burning_; }
    // The zombie's own copy of its world position (the walk moves it).
    engine::Vec3 Pos() const { return pos; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnTriggerEnter2D(const engine::Contact2D& contact) override;
    void OnCollisionEnter2D(const engine::Contact2D& contact) override;
    void OnCollisionExit2D(const engine::Contact2D& contact) override;
    // Back into the pool: everything of the last life is cleared.
    void ResetInfo() override;

protected:
    virtual void Injured();
    virtual void Attack(BasePlant* plant);

    float atkInterval = 1.0f;
    bool isAttack = false;
    engine::Vec3 pos;
    engine::Ref<engine::Animator> animator;
    engine::Ref<HpObj> hpObj;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    engine::Color injureColor{0.5f, 0.5f, 0.5f, 1.0f};

private:
    friend class ZombieManager;

    // One plant contact and its bite.
    struct Bite {
        engine::ObjectRef plantObject;  // matches the contact's end (the plant may be gone then)
        engine::Ref<BasePlant> plant;
        double nextAt = 0.0;  // game time of the next bite
    };

    // The start step of this life (Start of a new copy; the first Update or contact of a copy
    // reused from the pool, whose Start does not run again).
    void EnsureStarted();
    void Walk();
    // Bites that are due; ends those whose plant is gone or dead.
    void UpdateBites();
    // One bite: "chomp.ogg" and the plant's Injured.
    void BitePlant(BasePlant& plant);
    void StartTint(engine::Color color, float delay);
    void UpdateTints();
    void SetColor(engine::Color color);
    void ShowFx(engine::ObjectRef& fx, bool show);
    void StopEating();

    engine::Ref<engine::BoxCollider2D> boxCollider_;
    engine::ObjectRef frostFx_;
    engine::ObjectRef burnFx_;
    std::vector<Bite> bites_;
    FlashQueue tintEnds_;  // the running flashes
    int burning_ = 0;
    uint64_t life_ = 0;
    bool lifeStarted_ = false;
    double houseDeadAt_ = 0.0;  // set when it entered the house
    double releaseAt_ = 0.0;    // set when it died with its animation
    // ZombieManager's book-keeping: on its list, and how many times it has been put on it (an
    // entry of the manager's index made for an earlier listing does not stand for it).
    bool listed_ = false;
    uint32_t listings_ = 0;
};

}  // namespace game
