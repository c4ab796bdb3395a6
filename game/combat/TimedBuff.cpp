/*
 * Keeps a timed buff's clock: Trigger stamps the start and tells the holder, and CheckExit
 * compares the elapsed time with DurationTime.
 */
#include "game/combat/TimedBuff.h"

#include "game/combat/CombatUtils.h"
#include "game/combat/IBuffHolder.h"

namespace game {

void TimedBuff::Init(IBuffHolder* holder, int buffId) {
    BaseBuff::Init(holder, buffId);
    isTrigger = false;
    triggerTime = 0.0;
}

void TimedBuff::Trigger() {
    isTrigger = true;
    triggerTime = CombatUtils::Now();
    if (IBuffHolder* holder = Holder()) holder->TriggerBuff(this);
}

void TimedBuff::Exit() {
    if (IBuffHolder* holder = Holder()) holder->ExitBuff(this);
}

// With the default 3 seconds, a buff triggered at 10.0 is due from 13.0.
bool TimedBuff::CheckExit() {
    return isTrigger && CombatUtils::Covers(CombatUtils::Now() - triggerTime, DurationTime());
}

}  // namespace game
