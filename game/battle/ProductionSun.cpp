/*
 * Runs an endless routine that waits, then spawns a sun, from OnPut until a stop event. Awake
 * prepares the wait and the listeners, so it has to come before the put. The routine handle is the
 * only record of production, which is why starting and stopping both go through StopProduce.
 */
#include "game/battle/ProductionSun.h"

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "game/battle/Sun.h"

namespace game {

void ProductionSun::Register() {
    engine::RegisterComponent<ProductionSun>("ProductionSun")
        .Field("cd", &ProductionSun::cd)
        .Field("num", &ProductionSun::num)
        .Field("sunObj", &ProductionSun::sunObj)
        .Field("sunOffset", &ProductionSun::sunOffset);
}

ProductionSun::ProductionSun(const ProductionSun& other)
    : BaseEventMono(other),
      IPutPlant(other),
      cd(other.cd),
      num(other.num),
      sunObj(other.sunObj),
      sunOffset(other.sunOffset),
      cdInterval(other.cdInterval) {}

void ProductionSun::Awake() {
    // The wait is built once here; changing cd afterwards does not alter the rate.
    cdInterval = engine::WaitSeconds{cd};
    AddEventListener(E_EventType::E_GAME_OVER, Callback<>(this, &ProductionSun::StopProduce));
    AddEventListener(E_EventType::E_DROP_CARD, Callback<>(this, &ProductionSun::StopProduce));
}

void ProductionSun::OnPut() {
    StopProduce();  // a second put must not double the rate
    produceRoutine = StartRoutine(Produce());
}

void ProductionSun::StopProduce() {
    if (produceRoutine.IsRunning()) StopRoutine(produceRoutine);
    produceRoutine = {};
}

engine::Routine ProductionSun::Produce() {
    // The loop has no exit of its own and ends when the routine is stopped.
    for (;;) {
        co_await cdInterval;
        CreateSun();
    }
}

void ProductionSun::CreateSun() {
    const engine::Vec3 p = Object().Position();
    Sun* sun = Sun::Create(sunObj, p, "ProductionSun");
    if (sun == nullptr) return;
    engine::GameObject* copy = &sun->Object();
    engine::tween::Move(copy, p + sunOffset, kSettleSeconds);
    // Set to zero before the scale tween, so the sun grows from nothing instead of from its
    // template's size.
    copy->SetLocalScale({0, 0, 0});
    engine::tween::Scale(copy, {1, 1, 1}, kSettleSeconds);
    sun->Init(num, false);
}

}  // namespace game
