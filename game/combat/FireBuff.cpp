#include "game/combat/FireBuff.h"

#include "game/combat/CombatUtils.h"
#include "game/combat/IBuffHolder.h"

namespace game {

void FireBuff::Init(IBuffHolder* holder, int buffId) {
    TimedBuff::Init(holder, buffId);
    harm = 2;
    harmInterval = 1.0f;
    lastHarmTime = 0.0;
}

void FireBuff::Update() {
    if (!isTrigger) return;
    const double now = CombatUtils::Now();
    if (!CombatUtils::Covers(now - lastHarmTime, harmInterval)) return;
    // A tick that falls due when the 3 s are over would be a fourth one whenever the frames
    // happen to land on the whole seconds (a fixed frame rate): the burn's damage must not
    // depend on the frame rate.
    if (CombatUtils::Covers(lastHarmTime + harmInterval - triggerTime, DurationTime())) return;
    lastHarmTime = now;
    if (IBuffHolder* holder = Holder()) holder->UpdateBuff(this);
}

}  // namespace game
