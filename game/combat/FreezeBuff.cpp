/*
 * Runs the freeze on the game clock: Trigger stamps the start and tells the holder, CheckExit
 * measures from that stamp, and Exit tells the holder again.
 */
#include "game/combat/FreezeBuff.h"

#include "game/combat/CombatUtils.h"
#include "game/combat/IBuffHolder.h"

namespace game {

void FreezeBuff::Init(IBuffHolder* holder, int buffId) {
    BaseBuff::Init(holder, buffId);
    // Buffs are reused, so the previous run's flag and start time must be cleared.
    isTrigger = false;
    triggerTime = 0.0;
}

void FreezeBuff::Trigger() {
    isTrigger = true;
    triggerTime = CombatUtils::Now();
    if (IBuffHolder* holder = Holder()) holder->TriggerBuff(this);
}

void FreezeBuff::Exit() {
    if (IBuffHolder* holder = Holder()) holder->ExitBuff(this);
}

bool FreezeBuff::CheckExit() {
    // Before Trigger the stamp is 0 and the difference would be the whole game clock, so isTrigger
    // is tested first.
    return isTrigger && CombatUtils::Covers(CombatUtils::Now() - triggerTime, DurationTime());
}

}  // namespace game
