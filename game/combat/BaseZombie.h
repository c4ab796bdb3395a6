#pragma once
// A zombie: walks left along its row, stops to eat the plants it runs into (one bite per contact
// per atkInterval), loses hit points to bullets, fire and explosions, can be slowed by freezing,
// dies with a short death animation, and ends the battle when it walks past the house line.
// Created by ZombieManager from a table row and a template of "prefab/zombies" (tag "Zombie").
// A display zombie (the line-up before the battle) stands still with its label hidden.
//
// As a buff holder it takes fire ticks (UpdateBuff) and the freeze's slow (TriggerBuff/ExitBuff);
// a dead zombie refuses new buffs and ignores old ones.

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/ContactListener.h"
#include "game/combat/IBuffHolder.h"

namespace engine {
class Animator;
class BoxCollider2D;
class SpriteRenderer;
}  // namespace engine

namespace game {

class BasePlant;
class HpObj;
struct ZombieInfo;

class BaseZombie : public engine::Component, public engine::ContactListener, public IBuffHolder {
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
};

}  // namespace game
