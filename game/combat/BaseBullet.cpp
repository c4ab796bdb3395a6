/*
 * Moves a bullet, ends its life and answers its zombie contacts. InitInfo follows placement; after
 * that Update moves the bullet and releases it when it arrives, expires or leaves the lawn. A
 * contact only marks a plain bullet through Spend, and the next Update gives it back, so the other
 * handlers of that contact can still read it. ResetInfo undoes the state of one life, and state
 * added for a life has to be cleared there too.
 */
#include "game/combat/BaseBullet.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "game/audio/MusicMgr.h"
#include "game/battle/GameDef.h"
#include "game/combat/BaseZombie.h"
#include "game/combat/CombatUtils.h"
#include "game/combat/ZombieManager.h"

namespace game {
namespace {

// sin 60° and cos 30°, sin 30° as stored in single precision.
constexpr float kSin60 = 0.86602545f;
constexpr float kCos30 = 0.8660254f;
constexpr float kSin30 = 0.5f;
// A Parabola bullet this close to its target has arrived.
constexpr float kArriveDistance = 0.1f;
// A Track target is pushed away from the origin only while every coordinate is inside this.
constexpr float kTrackTargetBound = 1000.0f;

float Distance(engine::Vec3 a, engine::Vec3 b) {
    return (a - b).Length();
}

float SquaredLength(engine::Vec3 v) {
    return v.x * v.x + v.y * v.y + v.z * v.z;
}

}  // namespace

void BaseBullet::Register() {
    engine::RegisterComponent<BaseBullet>("BaseBullet")
        .Field("atk", &BaseBullet::atk)
        .Field("speed", &BaseBullet::speed)
        .Field("isPenetrate", &BaseBullet::isPenetrate)
        .Field("moveType", &BaseBullet::moveType)
        .Field("bulletSound", &BaseBullet::bulletSound)
        .Field("boomObj", &BaseBullet::boomObj)
        .Field("bulletOffset", &BaseBullet::bulletOffset)
        .Field("autoDestroyTime", &BaseBullet::autoDestroyTime);
}

void BaseBullet::Awake() {
    collider_ = GetComponent<engine::BoxCollider2D>();
    physics_ = &engine::Physics2D::Of(GetWorld());
}

void BaseBullet::InitInfo(int firingRow) {
    row = firingRow;
    if (moveType != EMoveType::Parabola) return;
    if (BaseZombie* target =
            ZombieManager::Instance().GetMinDistanceZombie(Object().Position(), row)) {
        // The position is copied, so the bullet flies to where the zombie stood at launch, even if
        // it walks on.
        parabolaTargetPos = target->Object().Position();
    }
}

bool BaseBullet::CanHit(const engine::GameObject& zombie) const {
    // When zombies A and B touch in one step and the bullet was spent on A, only A may count it;
    // spent on nullptr, it counts for none.
    return !spent_ || spentOn_ == engine::ObjectRef(&zombie);
}

void BaseBullet::Spend(const engine::GameObject* by) {
    if (spent_) return;
    spent_ = true;
    spentOn_ = by;
    if (engine::BoxCollider2D* c = collider_.Get()) c->SetEnabled(false);
}

void BaseBullet::Update() {
    // Spent in a contact of this frame's physics steps, all of whose handlers have run by now.
    if (spent_) {
        CombatUtils::Release(&Object());
        return;
    }
    if (!lifeStarted_) {
        lifeStarted_ = true;
        // The lifetime counts from the first Update, not the spawn: 5 s from a first Update at 12
        // ends at 17. An expireAt_ of 0 means no limit.
        expireAt_ = autoDestroyTime > 0.0f ? CombatUtils::Now() + autoDestroyTime : 0.0;
    }
    if (expireAt_ > 0.0 && CombatUtils::Reached(expireAt_)) {
        CombatUtils::Release(&Object());
        return;
    }

    const float dt = GetWorld().Time().deltaTime;
    engine::Vec3 p = Object().Position();
    switch (moveType) {
        case EMoveType::Track:
            MoveTrack(dt, p);
            break;
        case EMoveType::Parabola:
            // On arrival the bullet has been released already; returning keeps the bounds check
            // below from releasing it again.
            if (!MoveParabola(dt, p)) return;
            break;
        case EMoveType::Line:
            MoveLine(dt, p);
            break;
        default:
            break;  // not a motion: the bullet stays where it is
    }
    if (p.x > GameDef::MapMaxX || p.x < GameDef::MapMinX) CombatUtils::Release(&Object());
}

void BaseBullet::MoveLine(float dt, engine::Vec3& p) const {
    p.x += dt * speed;
    Object().SetPosition(p);
}

bool BaseBullet::MoveParabola(float dt, engine::Vec3& p) {
    const float d = Distance(p, parabolaTargetPos);
    const float g = physics_->Gravity().Length();
    // The speed is taken anew from the remaining distance, so the bullet slows as d shrinks: with
    // g = 9.81 and speed 1, d = 2 gives a v of about 4.76 and d = 0.5 about 2.38. The direction
    // stays the same throughout.
    const float v = std::sqrt(g * d / kSin60);
    p += engine::Vec3{v * kCos30 * dt * speed, v * kSin30 * dt * speed, 0.0f};
    Object().SetPosition(p);
    if (Distance(p, parabolaTargetPos) < kArriveDistance) {
        CombatUtils::Release(&Object());
        return false;
    }
    return true;
}

void BaseBullet::MoveTrack(float dt, engine::Vec3& p) {
    if (BaseZombie* z = ZombieManager::Instance().GetMinDistanceZombie(p, -1)) {
        targetPos = z->Object().Position();
    } else {
        // Doubling zero would give zero, hence the start at (1, 1, 1). With no zombie ever found,
        // each coordinate becomes 2, 4 and 8 over three frames and stops there, 8 being past the
        // lawn's right edge at 7.
        if (SquaredLength(targetPos) < 1e-10f) targetPos = {1.0f, 1.0f, 1.0f};
        const bool inPlayArea = GameDef::MapMinX < targetPos.x && targetPos.x < GameDef::MapMaxX;
        const bool bounded = std::abs(targetPos.x) < kTrackTargetBound &&
                             std::abs(targetPos.y) < kTrackTargetBound &&
                             std::abs(targetPos.z) < kTrackTargetBound;
        if (inPlayArea && bounded) targetPos = targetPos * 2.0f;
    }
    const engine::Vec3 toTarget = targetPos - p;
    const float remaining = toTarget.Length();
    const float step = dt * speed;
    // Snapping to the target keeps a long step from overshooting it, and the zero test keeps the
    // division below defined.
    if (remaining == 0.0f || (step >= 0.0f && step * step >= remaining * remaining)) {
        p = targetPos;
    } else {
        p += engine::Vec3{toTarget.x / remaining * step, toTarget.y / remaining * step,
                          toTarget.z / remaining * step};
    }
    Object().SetPosition(p);
}

void BaseBullet::OnTriggerEnter2D(const engine::Contact2D& contact) {
    if (spent_ || !contact.CompareTag(GameDef::ZombieTag)) return;
    engine::GameObject* zombie = contact.Other();
    MusicMgr::Instance().PlaySound(bulletSound, false, true);
    if (boomObj) {
        CombatUtils::Spawn(*boomObj, CombatUtils::BulletNode(), Object().Position() + bulletOffset);
    }
    if (!isPenetrate) Spend(zombie);
}

void BaseBullet::ResetInfo() {
    row = 0;
    parabolaTargetPos = {};
    targetPos = {};
    spent_ = false;
    spentOn_ = nullptr;
    lifeStarted_ = false;
    expireAt_ = 0.0;
    // Spend turned the collider off; left so, a reused bullet would pass through zombies. Template
    // fields such as atk and speed are not restored here.
    if (engine::BoxCollider2D* c = collider_.Get()) c->SetEnabled(true);
}

}  // namespace game
