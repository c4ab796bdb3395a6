/*
 * Drops suns from a routine that game events start and stop. Awake prepares the wait and the fixed
 * part of the position, then subscribes; StartDrop launches Drop, which loops until StopDrop ends
 * it through dropRoutine.
 */
#include "game/battle/AutoProductionSun.h"

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/battle/Sun.h"

namespace game {

void AutoProductionSun::Register() {
    engine::RegisterComponent<AutoProductionSun>("AutoProductionSun")
        .Field("cd", &AutoProductionSun::cd)
        .Field("num", &AutoProductionSun::num)
        .Field("sunObj", &AutoProductionSun::sunObj)
        .Field("createMinX", &AutoProductionSun::createMinX)
        .Field("createManX", &AutoProductionSun::createManX)
        .Field("createY", &AutoProductionSun::createY);
}

// The members are listed by hand, so a new setting must be added here too or copies get its
// default. dropRoutine is left out on purpose.
AutoProductionSun::AutoProductionSun(const AutoProductionSun& other)
    : BaseEventMono(other),
      cd(other.cd),
      num(other.num),
      sunObj(other.sunObj),
      createMinX(other.createMinX),
      createManX(other.createManX),
      createY(other.createY),
      createPos(other.createPos),
      cdInterval(other.cdInterval) {}

void AutoProductionSun::Awake() {
    // The wait is built once, so changing cd after this point does not alter the rate.
    cdInterval = engine::WaitSeconds{cd};
    createPos = {0.0f, createY, 0.0f};
    AddEventListener(E_EventType::E_GAME_BEGIN, Callback<>(this, &AutoProductionSun::StartDrop));
    AddEventListener(E_EventType::E_GAME_OVER, Callback<>(this, &AutoProductionSun::StopDrop));
    AddEventListener(E_EventType::E_DROP_CARD, Callback<>(this, &AutoProductionSun::StopDrop));
}

void AutoProductionSun::StartDrop() {
    StopDrop();  // a second start must not double the rate
    dropRoutine = StartRoutine(Drop());
}

void AutoProductionSun::StopDrop() {
    if (dropRoutine.IsRunning()) StopRoutine(dropRoutine);
    dropRoutine = {};
}

engine::Routine AutoProductionSun::Drop() {
    for (;;) {
        // Waiting comes first: with cd 10, suns fall at 10, 20 and 30 seconds. It also means that
        // a failed creation waits a full interval before the next try instead of spinning.
        co_await cdInterval;
        createPos.x = GetWorld().Rng().Range(createMinX, createManX);
        Sun* sun = Sun::Create(sunObj, createPos, "AutoProductionSun");
        if (sun == nullptr) continue;
        sun->Object().SetLocalScale({kSkySunScale, kSkySunScale, kSkySunScale});
        sun->Init(num, true);
    }
}

}  // namespace game
