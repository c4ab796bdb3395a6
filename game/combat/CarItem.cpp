/*
 * Two entry points share `speed`, `startMove` and `timerId`: a zombie contact starts the mower,
 * cuts its speed and schedules RestoreSpeed through TimerMgr, while Update moves it each frame at
 * whatever `speed` then holds. Awake has to run before the first contact, because both the cut and
 * the restored speed are taken from the scene's value there.
 */
#include "game/combat/CarItem.h"

#include "engine/anim/Animator.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/audio/MusicMgr.h"
#include "game/battle/GameDef.h"
#include "game/combat/BaseZombie.h"
#include "game/core/TimerMgr.h"

namespace game {
namespace {
constexpr int kSlowMs = 250;
constexpr const char* kStartSound = "lawnmower.ogg";
}  // namespace

void CarItem::Register() {
    engine::RegisterComponent<CarItem>("CarItem")
        .Field("speed", &CarItem::speed)
        .Field("speedCut", &CarItem::speedCut)
        .Field("maxSpeed", &CarItem::maxSpeed);
}

void CarItem::Awake() {
    // A scene speed of 4 gives speedCut 2 and maxSpeed 4.
    speedCut = speed * 0.5f;
    maxSpeed = speed;
}

void CarItem::OnTriggerEnter2D(const engine::Contact2D& contact) {
    if (!contact.CompareTag(GameDef::ZombieTag)) return;
    if (engine::GameObject* other = contact.Other()) {
        if (auto* zombie = other->GetComponent<BaseZombie>()) zombie->Dead(true, true);
    }
    if (!startMove) {
        MusicMgr::Instance().PlaySound(kStartSound, false, true);
        if (auto* animator = GetComponent<engine::Animator>()) animator->SetTrigger(StartTrigger);
        startMove = true;
    }
    speed = speedCut;
    TimerMgr& timers = TimerMgr::Instance();
    // An older timer left running would end the slowdown early: with hits at 0 and 200 ms, speed
    // would return at 250 ms instead of 450.
    if (timerId > 0) timers.RemoveTimer(timerId);
    timerId = timers.CreateTimer(true, kSlowMs, Callback<>(this, &CarItem::RestoreSpeed));
}

void CarItem::RestoreSpeed() {
    speed = maxSpeed;
    // Zero tells the next hit and OnDestroy that there is no timer left to remove.
    timerId = 0;
}

void CarItem::Update() {
    if (!startMove) return;
    engine::Vec3 p = Object().Position();
    p.x += GetWorld().Time().deltaTime * speed;
    if (p.x > GameDef::MapMaxX) GetWorld().Destroy(&Object());
    Object().SetPosition(p);
}

void CarItem::OnDestroy() {
    // A restore that came due after the mower has gone must not touch it.
    if (timerId > 0 && !GetWorld().IsTearingDown()) TimerMgr::Instance().RemoveTimer(timerId);
    timerId = 0;
}

}  // namespace game
