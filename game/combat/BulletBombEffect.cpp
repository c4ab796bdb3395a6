#include "game/combat/BulletBombEffect.h"

#include "engine/core/ComponentType.h"
#include "game/audio/MusicMgr.h"
#include "game/combat/CombatUtils.h"

namespace game {

void BulletBombEffect::Register() {
    engine::RegisterComponent<BulletBombEffect>("BulletBombEffect")
        .Field("bombEffectSound", &BulletBombEffect::bombEffectSound)
        .Field("destroyTime", &BulletBombEffect::destroyTime);
}

void BulletBombEffect::Update() {
    // The start step of each life: a frame's Update follows its start phase at the same time.
    if (!lifeStarted_) {
        lifeStarted_ = true;
        MusicMgr::Instance().PlaySound(bombEffectSound, false, true);
        leaveAt_ = CombatUtils::Now() + destroyTime;
    }
    if (CombatUtils::Reached(leaveAt_)) CombatUtils::Release(&Object());
}

void BulletBombEffect::ResetInfo() {
    lifeStarted_ = false;
    leaveAt_ = 0.0;
}

}  // namespace game
