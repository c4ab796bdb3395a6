/*
 * Takes a plant from its inert state through being put and bitten to its destruction. Awake finds
 * the hit-point label early because InitInfo writes the starting hit points into it. PutPlant
 * wakes the animator and collider and sets put_, which Start reads before switching them off. A
 * bite is offered to the guards beside the plant, then taken from the hit points, and ends either
 * in a flash that Update clears or in Dead.
 */
#include "game/combat/BasePlant.h"

#include "engine/anim/Animator.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/battle/HpObj.h"
#include "game/combat/BaseZombie.h"
#include "game/combat/CombatUtils.h"
#include "game/combat/IBiteGuard.h"
#include "game/data/PlantInfo.h"

namespace game {
namespace {
constexpr double kPutEffectSeconds = 0.2;
constexpr float kInjuredTintSeconds = 0.3f;
}  // namespace

void BasePlant::Register() {
    engine::RegisterComponent<BasePlant>("BasePlant")
        .Field("plantId", &BasePlant::plantId)
        .Field("putEffect", &BasePlant::putEffect);
}

void BasePlant::Awake() {
    hpObj = Object().GetComponentInChildren<HpObj>(true);
}

void BasePlant::Update() {
    // Flashes overlap without extending each other: bites at 10.0 and 10.2 queue ends at 10.3 and
    // 10.5, and the sprite is already white again from 10.3.
    if (tintEnds_.Empty() || !tintEnds_.TakeEnded()) return;
    if (engine::SpriteRenderer* s = spriteRenderer.Get()) s->color = engine::Color::White();
}

void BasePlant::Start() {
    spriteRenderer = Object().GetComponent<engine::SpriteRenderer>();
    animator = Object().GetComponent<engine::Animator>();
    boxCollider2D = Object().GetComponent<engine::BoxCollider2D>();
    // Inert until put. A plant put before its first frame (possible within one frame) keeps what
    // the put switched on.
    if (!put_) {
        if (engine::Animator* a = animator.Get()) a->SetEnabled(false);
        if (engine::BoxCollider2D* b = boxCollider2D.Get()) b->SetEnabled(false);
    }
}

void BasePlant::InitInfo(const PlantInfo& plantInfo) {
    plantId = plantInfo.id;
    // Without a label the hit points have nowhere to go, and Injured then counts the plant as
    // having 0 left.
    if (HpObj* hp = hpObj.Get()) hp->Init(plantInfo.hp);
}

void BasePlant::SetRowAndCol(int newRow, int newCol) {
    row = newRow;
    col = newCol;
}

void BasePlant::OnPut() {
    PutPlant();
}

void BasePlant::PutPlant() {
    put_ = true;
    if (putEffect) {
        engine::GameObject* effect = putEffect->Instantiate(nullptr);
        if (effect != nullptr) {
            effect->SetPosition(Object().Position() + engine::Vec3{0.0f, -0.3f, 0.0f});
            GetWorld().Destroy(effect, kPutEffectSeconds);
        }
    }
    // Start may not have run yet, so the references can still be empty; without this lookup the
    // two switches below would be skipped.
    if (!animator) animator = Object().GetComponent<engine::Animator>();
    if (!boxCollider2D) boxCollider2D = Object().GetComponent<engine::BoxCollider2D>();
    if (engine::Animator* a = animator.Get()) a->SetEnabled(true);
    if (engine::BoxCollider2D* b = boxCollider2D.Get()) b->SetEnabled(true);
    if (HpObj* hp = hpObj.Get()) hp->UpdateHp(0);
}

void BasePlant::Injured(BaseZombie* zombie) {
    if (isDead || zombie == nullptr) return;
    // The first guard that returns true uses up the whole bite: no hit points are lost, no flash
    // starts, and later guards are not asked.
    for (const auto& component : Object().Components()) {
        auto* guard = engine::ComponentCast<IBiteGuard>(*component);
        if (guard != nullptr && guard->TakeBite(*zombie)) return;
    }
    HpObj* hp = hpObj.Get();
    // With 3 hit points and an atk of 1, 2 are left and the plant flashes; with 1 hit point, 0 are
    // left and it dies.
    const int left = hp != nullptr ? hp->UpdateHp(-zombie->atk) : 0;
    if (left <= 0) {
        Dead(0.0f);
        return;
    }
    if (!spriteRenderer) spriteRenderer = Object().GetComponent<engine::SpriteRenderer>();
    if (engine::SpriteRenderer* s = spriteRenderer.Get()) s->color = injureColor;
    tintEnds_.Add(CombatUtils::Now() + kInjuredTintSeconds);
}

void BasePlant::Dead(float t) {
    // A second call must not schedule another destruction, so the first call's t stands.
    if (isDead) return;
    isDead = true;
    if (!boxCollider2D) boxCollider2D = Object().GetComponent<engine::BoxCollider2D>();
    // Switching the collider off ends the eating zombies' contacts, so they walk on.
    if (engine::BoxCollider2D* b = boxCollider2D.Get()) b->SetEnabled(false);
    if (HpObj* hp = hpObj.Get()) hp->ShowHp(false);
    if (t <= 0.0f) {
        GetWorld().Destroy(&Object());
    } else {
        GetWorld().Destroy(&Object(), t);
    }
}

}  // namespace game
