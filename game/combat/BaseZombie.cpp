/*
 * Drives a zombie through walking, eating, damage, slowing and death, on per-life state that
 * ResetInfo clears for the next use. Update works in a fixed order: the start step, flashes that
 * end, the release of a dead zombie, the house clock, the bites and last the walk, which waits
 * while a plant is being eaten. Contact callbacks add to or remove from bites_, or take hit
 * points. Bullets and fire both go through UpdateHp, which calls Dead once nothing is left; Dead
 * takes the zombie off ZombieManager's list before the object is released.
 */
#include "game/combat/BaseZombie.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/audio/MusicMgr.h"
#include "game/battle/GameDef.h"
#include "game/battle/HpObj.h"
#include "game/combat/BaseBuff.h"
#include "game/combat/BaseBullet.h"
#include "game/combat/BasePlant.h"
#include "game/combat/CombatUtils.h"
#include "game/combat/EBuffType.h"
#include "game/combat/FireBuff.h"
#include "game/combat/ZombieManager.h"
#include "game/core/EventCenter.h"
#include "game/data/SettingManager.h"
#include "game/data/ZombieInfo.h"

namespace game {
namespace {
constexpr float kInjuredTintSeconds = 0.3f;
constexpr double kHouseSeconds = 2.5;   // in the house before it dies
constexpr double kDeathSeconds = 0.5;   // the death animation
constexpr float kSlowAnimSpeed = 0.5f;  // animation speed while slowed
constexpr const char* kFrostFx = "FrostFx";
constexpr const char* kBurnFx = "BurnFx";
}  // namespace

void BaseZombie::Register() {
    engine::RegisterComponent<BaseZombie>("BaseZombie")
        .Field("injuredSound", &BaseZombie::injuredSound)
        .Field("atk", &BaseZombie::atk)
        .Field("speed", &BaseZombie::speed)
        .Field("speedCut", &BaseZombie::speedCut)
        .Field("display", &BaseZombie::display)
        .Field("snowColor", &BaseZombie::snowColor)
        .Field("normalColor", &BaseZombie::normalColor)
        .Field("row", &BaseZombie::row)
        .Field("col", &BaseZombie::col);
}

void BaseZombie::Awake() {
    hpObj = Object().GetComponentInChildren<HpObj>(true);
    spriteRenderer = GetComponent<engine::SpriteRenderer>();
    boxCollider_ = GetComponent<engine::BoxCollider2D>();
    frostFx_ = Object().FindDescendant(kFrostFx);
    burnFx_ = Object().FindDescendant(kBurnFx);
    if (!hpObj) {
        engine::Log::Error("Zombie '" + Object().Name() +
                           "' has no hit-point label (HpObj): it dies at its start");
    }
    // Room for the usual crowd at once, so eating allocates nothing later.
    bites_.reserve(4);
}

void BaseZombie::Start() {
    EnsureStarted();
}

void BaseZombie::EnsureStarted() {
    if (lifeStarted_) return;
    // Set before the work below, because UpdateHp(0) can already end this life, and a later call
    // must not play the idle state or copy the position again.
    lifeStarted_ = true;
    if (!animator) animator = GetComponent<engine::Animator>();
    if (engine::Animator* a = animator.Get()) a->Play(IdleAnim);
    // From here on pos leads and the object follows: Walk writes pos back, so moving only the
    // object afterwards is undone by the next step.
    pos = Object().Position();
    // Adding 0 changes no hit points but runs the death check, so a zombie with no label or no hit
    // points dies here.
    UpdateHp(0);
    if (display) {
        if (HpObj* hp = hpObj.Get()) hp->ShowHp(false);
    }
    // Replaces whatever the template gave for speedCut: a speed of 0.5 yields 0.25. A speed
    // changed later in the same life does not carry over to it.
    speedCut = speed * 0.5f;
}

void BaseZombie::InitInfo(const ZombieInfo& zombieInfo) {
    atk = zombieInfo.atk;
    if (HpObj* hp = hpObj.Get()) hp->Init(zombieInfo.hp);
}

void BaseZombie::UpdateHp(int add) {
    // A missing label counts as 0 hit points left, so any call kills such a zombie.
    const int left = hpObj ? hpObj->UpdateHp(add) : 0;
    if (left <= 0) Dead(false, true);
}

void BaseZombie::Update() {
    EnsureStarted();
    // Runs ahead of the isDead return so that a flash still ends while the death animation plays.
    UpdateTints();
    if (isDead) {
        // 0 means no release is pending. The time is cleared before the release so that a further
        // Update cannot release the object twice.
        if (releaseAt_ > 0.0 && CombatUtils::Reached(releaseAt_)) {
            releaseAt_ = 0.0;
            CombatUtils::Release(&Object());
        }
        return;
    }
    if (enterHouse && CombatUtils::Reached(houseDeadAt_)) {
        Dead(false, false);
        return;
    }
    UpdateBites();
    // isDead is tested again because a bite in UpdateBites can end this zombie, and a dead one
    // must not take another step.
    if (isDead || display || isAttack) return;
    Walk();
}

void BaseZombie::Walk() {
    const float dt = GetWorld().Time().deltaTime;
    // At speed 0.5 a frame of 0.02 s moves it 0.01 units left, or 0.005 while slowed.
    pos.x -= dt * (snowing ? speedCut : speed);
    Object().SetPosition(pos);
    if (!(pos.x < GameDef::MapHouseX)) return;
    // Only the first crossing moves the zombie and starts the clock. Restarting the clock on later
    // steps past the line would keep pushing back the time Update waits for.
    if (!enterHouse) {
        enterHouse = true;
        // Shown at the door for the defeat; the scene object follows with the next step.
        pos = GameDef::gameOverZombiePos;
        EnableBoxCollider(false);
        houseDeadAt_ = CombatUtils::Now() + kHouseSeconds;
    }
    // The battle controller sets isGameOver while it handles the event, so it is raised once.
    if (!CombatUtils::IsGameOver()) EventCenter::Instance().EventTrigger(E_EventType::E_GAME_OVER);
}

void BaseZombie::OnTriggerEnter2D(const engine::Contact2D& contact) {
    if (!contact.CompareTag(GameDef::BulletTag)) return;
    // A contact can reach a reused copy before its first Update, so the start step is made up
    // here, before the hit counts.
    EnsureStarted();
    if (isDead) return;
    engine::GameObject* other = contact.Other();
    const BaseBullet* bullet = other != nullptr ? other->GetComponent<BaseBullet>() : nullptr;
    if (bullet == nullptr || !bullet->CanHit(Object())) return;
    // Damage comes before Injured, so a killing hit still plays its sound but starts no flash, as
    // isDead is set by then.
    UpdateHp(-bullet->atk);
    Injured();
}

void BaseZombie::Injured() {
    MusicMgr::Instance().PlaySound(injuredSound, false, true);
    if (!isDead) StartTint(injureColor, kInjuredTintSeconds);
}

void BaseZombie::OnCollisionEnter2D(const engine::Contact2D& contact) {
    if (!contact.CompareTag(GameDef::PlantTag)) return;
    EnsureStarted();
    if (isDead) return;
    engine::GameObject* other = contact.Other();
    BasePlant* plant = other != nullptr ? other->GetComponent<BasePlant>() : nullptr;
    if (plant == nullptr) return;
    // The entry must be listed before Attack, which searches bites_ for it to set the next bite.
    // With the first bite at 12.0 and an interval of 1, that is 13.0.
    bites_.push_back({engine::ObjectRef(other), engine::Ref<BasePlant>(plant), 0.0});
    isAttack = true;
    Attack(plant);
}

void BaseZombie::Attack(BasePlant* plant) {
    if (engine::Animator* a = animator.Get()) a->SetBool(AttackAnim, true);
    const engine::ObjectRef plantObject(&plant->Object());
    // The first bite lands at once. It may end this zombie (an armed mine goes off): the entry is
    // looked up again afterwards rather than held.
    BitePlant(*plant);
    if (isDead) return;
    for (Bite& bite : bites_) {
        if (bite.plantObject == plantObject) bite.nextAt = CombatUtils::Now() + atkInterval;
    }
}

void BaseZombie::BitePlant(BasePlant& plant) {
    MusicMgr::Instance().PlaySound(std::string(AttackSound), false, true);
    plant.Injured(this);
}

void BaseZombie::UpdateBites() {
    // The index moves on only past an entry that stays. After an erase, or when a bite changed the
    // list, the same index is examined again because another entry may now stand there.
    for (size_t i = 0; i < bites_.size() && !isDead;) {
        BasePlant* plant = bites_[i].plant.Get();
        if (plant == nullptr || plant->isDead) {
            // Its plant is gone: this bite ends, whatever becomes of the contact.
            bites_.erase(bites_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (CombatUtils::Reached(bites_[i].nextAt)) {
            // Set before the bite, since the bite may empty the list. It counts from now, not from
            // the old due time: a bite due at 13.0 but made at 13.02 puts the next at 14.02, and
            // missed bites are not made up.
            bites_[i].nextAt = CombatUtils::Now() + atkInterval;
            const engine::ObjectRef plantObject = bites_[i].plantObject;
            BitePlant(*plant);
            // The bite may have changed the list (a mine that went off ended this zombie).
            if (i >= bites_.size() || !(bites_[i].plantObject == plantObject)) continue;
        }
        ++i;
    }
    const bool eating = !bites_.empty();
    if (isAttack && !eating) {
        isAttack = false;
        if (engine::Animator* a = animator.Get()) a->SetBool(AttackAnim, false);
    }
}

void BaseZombie::OnCollisionExit2D(const engine::Contact2D& contact) {
    if (!contact.CompareTag(GameDef::PlantTag) || isDead) return;
    // Matches by object, so it finds the entry even when the plant component is gone, and finds
    // nothing if UpdateBites has already dropped it. With two plants in contact, losing one leaves
    // one entry and the zombie keeps standing.
    std::erase_if(bites_, [&](const Bite& b) { return b.plantObject == contact.otherObject; });
    if (bites_.empty() && isAttack) {
        isAttack = false;
        if (engine::Animator* a = animator.Get()) a->SetBool(AttackAnim, false);
    }
}

void BaseZombie::StopEating() {
    bites_.clear();
}

void BaseZombie::StartTint(engine::Color color, float delay) {
    SetColor(color);
    // With a delay of 0 or less no end is queued, and the colour stays until something else sets
    // it.
    if (delay > 0.0f) tintEnds_.Add(CombatUtils::Now() + delay);
}

void BaseZombie::UpdateTints() {
    if (tintEnds_.Empty() || !tintEnds_.TakeEnded()) return;
    // The colour that holds now, so a freeze that began or ended meanwhile is respected.
    SetColor(snowing ? snowColor : normalColor);
}

void BaseZombie::SetColor(engine::Color color) {
    if (engine::SpriteRenderer* s = spriteRenderer.Get()) s->color = color;
}

void BaseZombie::ShowFx(engine::ObjectRef& fx, bool show) {
    if (engine::GameObject* o = fx.Get()) o->SetActive(show);
}

void BaseZombie::Dead(bool /*isCar*/, bool playDeadAnim) {
    // A mine and a mower may both get at one zombie: it dies once.
    if (isDead) return;
    // Set before the calls below, so that any of them leading back here stops at the check above.
    isDead = true;
    StopEating();
    EnableBoxCollider(false);
    if (HpObj* hp = hpObj.Get()) hp->ShowHp(false);
    ++life_;  // its buffs let it be from now on
    ZombieManager::Instance().RemoveZombie(this, display);
    // An animated death leaves the release to Update: dying at 20.0, the object goes in the first
    // frame at or after 20.5. Otherwise it is released now and releaseAt_ stays 0.
    if (playDeadAnim) {
        if (engine::Animator* a = animator.Get()) a->SetTrigger(DeadAnim);
        releaseAt_ = CombatUtils::Now() + kDeathSeconds;
    } else {
        CombatUtils::Release(&Object());
    }
}

void BaseZombie::SpeedCut() {
    // A flag, not a count: one CancelSpeedCut ends the slow however often SpeedCut ran. The colour
    // set below also replaces a running flash, whose end then sets snowColor again.
    snowing = true;
    if (engine::Animator* a = animator.Get()) a->speed = kSlowAnimSpeed;
    SetColor(snowColor);
    ShowFx(frostFx_, true);
}

void BaseZombie::CancelSpeedCut() {
    snowing = false;
    if (engine::Animator* a = animator.Get()) a->speed = 1.0f;
    SetColor(normalColor);
    ShowFx(frostFx_, false);
}

void BaseZombie::EnableBoxCollider(bool enable) {
    if (!boxCollider_) boxCollider_ = GetComponent<engine::BoxCollider2D>();
    if (engine::BoxCollider2D* c = boxCollider_.Get()) c->SetEnabled(enable);
}

void BaseZombie::SetSortingOder(int order) {
    if (engine::SpriteRenderer* s = spriteRenderer.Get()) s->sortingOrder = order;
}

void BaseZombie::SetRowAndCol(int newRow, int newCol) {
    row = newRow;
    col = newCol;
}

bool BaseZombie::CheckEnterBuff(BaseBuff* /*buff*/) {
    return !isDead;
}

void BaseZombie::TriggerBuff(BaseBuff* buff) {
    if (isDead || buff == nullptr) return;
    if (buff->id == static_cast<int>(EBuffType::Freeze)) SpeedCut();
    if (buff->id == static_cast<int>(EBuffType::Fire)) {
        // Fires are counted so that the effect outlasts the first to end: with two burning, one
        // exit leaves 1 and the effect stays on, and the second reaches 0 and hides it.
        ++burning_;
        ShowFx(burnFx_, true);
    }
}

void BaseZombie::ExitBuff(BaseBuff* buff) {
    if (isDead || buff == nullptr) return;
    if (buff->id == static_cast<int>(EBuffType::Freeze)) CancelSpeedCut();
    // The test for more than 0 keeps the count from going negative when a fire ends that was never
    // counted in this life.
    if (buff->id == static_cast<int>(EBuffType::Fire) && burning_ > 0 && --burning_ == 0) {
        ShowFx(burnFx_, false);
    }
}

void BaseZombie::UpdateBuff(BaseBuff* buff) {
    // Only fire acts over time here; the freeze does its work on entering and leaving.
    if (isDead || buff == nullptr || buff->id != static_cast<int>(EBuffType::Fire)) return;
    // Fire: no sound, no flash.
    if (auto* fire = dynamic_cast<FireBuff*>(buff)) UpdateHp(-fire->harm);
}

void BaseZombie::OnDestroy() {
    // Destroyed without dying (a scene going, a display zombie cleared): off the list, so the
    // stage can still end.
    if (!isDead && !GetWorld().IsTearingDown()) ZombieManager::Forget(this);
}

void BaseZombie::ResetInfo() {
    // Counts on instead of returning to 0, so a buff from an earlier life cannot match the new
    // one: a first life of 0 becomes 1 at death and 2 here.
    ++life_;
    isDead = false;
    isAttack = false;
    snowing = false;
    enterHouse = false;
    // A reused copy stands still until display is set to false, because Update skips the walk for
    // display zombies.
    display = true;
    pos = {};
    bites_.clear();
    tintEnds_.Clear();
    burning_ = 0;
    // Makes EnsureStarted run again, which takes the new position and recomputes speedCut. Hit
    // points are not restored here; they come from InitInfo.
    lifeStarted_ = false;
    houseDeadAt_ = 0.0;
    releaseAt_ = 0.0;
    EnableBoxCollider(true);
    if (engine::Animator* a = animator.Get()) a->speed = 1.0f;
    SetColor(normalColor);
    ShowFx(frostFx_, false);
    ShowFx(burnFx_, false);
    if (HpObj* hp = hpObj.Get()) hp->ShowHp(SettingManager::Instance().GetHpShow(false));
}

}  // namespace game
