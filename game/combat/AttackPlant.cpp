/*
 * Makes a put plant look for targets on a timer and fire its bullet templates in volleys. A look
 * appends template indices to the pending list shootBullet and sets the animation trigger; the
 * animation event then calls ShootBullet, and Update spaces out the rest of the volley through
 * StepVolley. Looks and volleys meet only in that list, which a volley shortens when it ends.
 * OnPut must come first, since it sets the row, the zombie list, the move types and the waits that
 * the others read.
 */
#include "game/combat/AttackPlant.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/AnimationEvent.h"
#include "engine/anim/Animator.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/combat/BaseBullet.h"
#include "game/combat/BasePlant.h"
#include "game/combat/BaseZombie.h"
#include "game/combat/CombatUtils.h"
#include "game/combat/ZombieManager.h"

namespace game {
namespace {

// A bullet started at a NaN x would compare false with both lawn bounds and never be released for
// leaving them.
bool Finite(engine::Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

void AttackPlant::Register() {
    engine::RegisterComponent<AttackPlant>("AttackPlant")
        .Field("shootIntervalTime", &AttackPlant::shootIntervalTime)
        .Field("bulletIntervalTime", &AttackPlant::bulletIntervalTime)
        .Field("bulletOffset", &AttackPlant::bulletOffset)
        .Field("bullets", &AttackPlant::bullets)
        .Field("putOffset", &AttackPlant::putOffset);
    engine::RegisterAnimationEvent<AttackPlant>("ShootBullet", &AttackPlant::ShootBullet);
}

void AttackPlant::Start() {
    animator = GetComponent<engine::Animator>();
}

void AttackPlant::OnPut() {
    Object().SetPosition(Object().Position() + putOffset);
    if (const auto* plant = GetComponent<BasePlant>()) row = plant->row;
    zombies = &ZombieManager::Instance().Zombies();
    shootInterval_ = shootIntervalTime;
    bulletInterval_ = bulletIntervalTime;
    if (!animator) animator = GetComponent<engine::Animator>();

    // What each template fires, and the template errors, found once.
    moveTypes_.assign(bullets.size(), EMoveType::Line);
    for (size_t i = 0; i < bullets.size(); ++i) {
        const engine::GameObject* root = bullets[i] ? bullets[i]->Root() : nullptr;
        const BaseBullet* bullet = root != nullptr ? root->GetComponent<BaseBullet>() : nullptr;
        if (bullet != nullptr) {
            moveTypes_[i] = bullet->moveType;
        } else {
            // A template with a root but no BaseBullet is reported yet still fires, treated as
            // Line; the spawned object just gets no InitInfo.
            engine::Log::Error("AttackPlant on '" + Object().Name() + "': bullet " +
                               std::to_string(i) + " (" + bullets[i].Address().ToString() +
                               ") is no bullet template" +
                               (root != nullptr ? " (no BaseBullet)" : "; it is never fired"));
        }
    }
    if (bulletOffset.size() < bullets.size()) {
        engine::Log::Error("AttackPlant on '" + Object().Name() + "': " +
                           std::to_string(bulletOffset.size()) + " bulletOffset entries for " +
                           std::to_string(bullets.size()) + " bullets; the missing ones are zero");
    }
    for (size_t i = 0; i < bulletOffset.size(); ++i) {
        if (!Finite(bulletOffset[i])) {
            engine::Log::Error("AttackPlant on '" + Object().Name() + "': bulletOffset " +
                               std::to_string(i) + " is not a finite vector; it counts as zero");
        }
    }

    shootBullet.reserve(bullets.size() * 2);
    volleys_.reserve(2);
    put_ = true;
    resting_ = false;
    nextLookAt_ = CombatUtils::Now() + shootInterval_;
}

void AttackPlant::Update() {
    if (!put_) return;
    // With an interval of 1.5 and a put at 0, the look at 1.5 chooses, the rest ends at 3.0 and
    // the next look is at 4.5; a look that finds nothing is repeated 1.5 s later.
    if (CombatUtils::Reached(nextLookAt_)) {
        if (resting_) {
            resting_ = false;
            nextLookAt_ = CombatUtils::Now() + shootInterval_;
        } else {
            Look();
        }
    }
    // i stays where it is after an erase, because the next volley has moved into its place.
    for (size_t i = 0; i < volleys_.size();) {
        if (CombatUtils::Reached(volleys_[i].nextAt) && StepVolley(volleys_[i])) {
            volleys_.erase(volleys_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

bool AttackPlant::RowHasZombie() const {
    for (const engine::Ref<BaseZombie>& ref : *zombies) {
        const BaseZombie* z = ref.Get();
        if (z != nullptr && !z->isDead && z->row == row) return true;
    }
    return false;
}

void AttackPlant::Look() {
    nextLookAt_ = CombatUtils::Now() + shootInterval_;
    if (zombies == nullptr || zombies->empty()) return;
    bool chose = false;
    int rowHasZombie = -1;  // looked up once, when a template needs it
    for (size_t i = 0; i < bullets.size(); ++i) {
        if (!bullets[i]) continue;
        if (moveTypes_[i] != EMoveType::Track) {
            if (rowHasZombie < 0) rowHasZombie = RowHasZombie() ? 1 : 0;
            if (rowHasZombie == 0) continue;
        }
        shootBullet.push_back(static_cast<int>(i));
        if (engine::Animator* a = animator.Get()) a->SetTrigger(AttackTrigger);
        chose = true;
    }
    resting_ = chose;
}

void AttackPlant::ShootBullet() {
    // The first bullet leaves in this call, not at the next Update. With nothing pending, the step
    // ends at once and the volley is dropped.
    volleys_.push_back({0, CombatUtils::Now()});
    if (StepVolley(volleys_.back())) volleys_.pop_back();
}

// Fires at most one bullet per call. With three templates and pending {0, 2}, the first call fires
// template 0; the second, 0.2 s later, fires template 2 from bulletOffset[1], since the offset
// follows the place in the volley; the third finds no more, takes both entries off and ends.
bool AttackPlant::StepVolley(Volley& volley) {
    const int n = static_cast<int>(bullets.size());
    while (volley.next < static_cast<int>(shootBullet.size())) {
        const int i = volley.next;
        const engine::Asset<engine::ObjectTemplate>& bulletTemplate = bullets[shootBullet[i]];
        if (bulletTemplate) {
            engine::GameObject* copy = CombatUtils::Spawn(
                *bulletTemplate, CombatUtils::BulletNode(), Object().Position() + Offset(i));
            if (copy != nullptr) {
                // The copy is placed before this call, since InitInfo aims a Parabola bullet from
                // its position.
                if (auto* bullet = copy->GetComponent<BaseBullet>()) bullet->InitInfo(row);
            }
        }
        if (i < n - 1) {
            volley.next = i + 1;
            volley.nextAt = CombatUtils::Now() + bulletInterval_;
            return false;
        }
        break;
    }
    // Two looks before one event leave {0, 0} for a single template; the volley takes one and the
    // other waits for the next event.
    const auto taken = std::min(static_cast<size_t>(std::max(n, 0)), shootBullet.size());
    shootBullet.erase(shootBullet.begin(),
                      shootBullet.begin() + static_cast<std::ptrdiff_t>(taken));
    return true;
}

engine::Vec3 AttackPlant::Offset(int i) const {
    if (i < 0 || static_cast<size_t>(i) >= bulletOffset.size()) return {};
    const engine::Vec3 offset = bulletOffset[static_cast<size_t>(i)];
    return Finite(offset) ? offset : engine::Vec3{};
}

}  // namespace game
