/*
 * Arms a placed mine after a delay and sets it off on one zombie. OnPut starts the waiting
 * routine, which ends by changing `state`; from then on either a new collision or a bite reported
 * through TakeBite can lead to Explode. Both paths consult and update `touching_`, so a single
 * contact is acted on once, whichever handler hears of it first.
 */
#include "game/combat/PotatoMine.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "game/audio/MusicMgr.h"
#include "game/battle/GameDef.h"
#include "game/battle/Sun.h"
#include "game/combat/BasePlant.h"
#include "game/combat/BaseZombie.h"

namespace game {
namespace {
constexpr double kEffectSeconds = 1.0;
constexpr float kDeadSeconds = 1.1f;
constexpr float kSunSpreadX = 0.5f;
constexpr float kSunSeconds = 0.5f;
constexpr float kSunScale = 0.75f;
}  // namespace

void PotatoMine::Register() {
    engine::RegisterComponent<PotatoMine>("PotatoMine")
        .Field("waitGrowUpTime", &PotatoMine::waitGrowUpTime)
        .Field("bombEffect", &PotatoMine::bombEffect)
        .Field("sunObj", &PotatoMine::sunObj)
        .Field("createSunNum", &PotatoMine::createSunNum)
        .Field("sunValue", &PotatoMine::sunValue)
        .Field("sunOffset", &PotatoMine::sunOffset);
}

void PotatoMine::Start() {
    animator = GetComponent<engine::Animator>();
    basePlant = GetComponent<BasePlant>();
}

void PotatoMine::OnPut() {
    StartWaitGrowUp();
}

void PotatoMine::StartWaitGrowUp() {
    StartRoutine(WaitGrowUp());
}

engine::Routine PotatoMine::WaitGrowUp() {
    co_await engine::WaitSeconds{waitGrowUpTime};
    // The wait can be over before Start has cached the animator, for instance with a very short
    // waitGrowUpTime. A mine without an animator still arms, since the state is set regardless.
    if (!animator) animator = GetComponent<engine::Animator>();
    if (engine::Animator* a = animator.Get()) a->SetTrigger(GrowUpTrigger);
    state = EPotatoMineState::CanBomb;
}

BasePlant* PotatoMine::Plant() const {
    return basePlant ? basePlant.Get() : GetComponent<BasePlant>();  // before its first frame too
}

bool PotatoMine::Armed() const {
    // Being grown up is not enough: a mine whose plant is missing or already dead does not go off.
    if (state == EPotatoMineState::Normal) return false;
    const BasePlant* plant = Plant();
    return plant != nullptr && !plant->isDead;
}

bool PotatoMine::Touching(const engine::GameObject& zombie) const {
    return std::find(touching_.begin(), touching_.end(), engine::ObjectRef(&zombie)) !=
           touching_.end();
}

void PotatoMine::OnCollisionEnter2D(const engine::Contact2D& contact) {
    if (!contact.CompareTag(GameDef::ZombieTag)) return;
    engine::GameObject* other = contact.Other();
    if (other == nullptr) return;
    // Heard whether armed or not: a touch that began before the arming never sets it off.
    const bool fresh = !Touching(*other);
    // Recorded once per zombie, so a repeated enter for the same object is not taken for a new
    // touch.
    if (fresh) touching_.emplace_back(other);
    if (!fresh || !Armed()) return;
    if (auto* zombie = other->GetComponent<BaseZombie>()) Explode(*zombie);
}

void PotatoMine::OnCollisionExit2D(const engine::Contact2D& contact) {
    // Once the touch has ended, the same zombie coming back counts as a fresh one and can set off
    // an armed mine.
    std::erase(touching_, contact.otherObject);
}

bool PotatoMine::TakeBite(BaseZombie& zombie) {
    // A bite from a zombie whose touch has not reached the mine yet comes from that touch.
    if (!Armed() || zombie.isDead || Touching(zombie.Object())) return false;
    // Listed before the blast, so that when the collision handler hears of this same contact it
    // finds the zombie known and does not explode a second time.
    touching_.emplace_back(&zombie.Object());
    Explode(zombie);
    // True tells BasePlant::Injured that the bite is dealt with, so the plant loses nothing by it.
    return true;
}

void PotatoMine::Explode(BaseZombie& zombie) {
    zombie.Dead(false, true);
    const engine::Vec3 at = Object().Position();
    // Created without a parent, so the effect does not hang under the mine, which is switched off
    // just below. The blast goes ahead without a picture if there is no template.
    engine::GameObject* effect = bombEffect ? bombEffect->Instantiate(nullptr) : nullptr;
    if (effect != nullptr) effect->SetPosition(at);
    MusicMgr::Instance().PlaySound(BombSound, false, true);
    Object().SetActive(false);  // gone at once, and in no further contact
    if (BasePlant* plant = Plant()) {
        // The plant's own death takes the object away after the delay; only a mine without a
        // BasePlant is destroyed directly.
        plant->Dead(kDeadSeconds);
    } else {
        GetWorld().Destroy(&Object(), kDeadSeconds);
    }
    if (effect != nullptr) GetWorld().Destroy(effect, kEffectSeconds);
    for (int i = 0; i < createSunNum; ++i) {
        Sun* sun = Sun::Create(sunObj, at, "PotatoMine");
        if (sun == nullptr) break;  // logged by Create
        engine::GameObject& obj = sun->Object();
        // With a mine at x = 3 and two suns, i = 0 rests at x = 3 and i = 1 at x = 3.5, both
        // shifted by the offset's y and z. A createSunNum of zero or less leaves none.
        const engine::Vec3 rest{at.x + static_cast<float>(i) * kSunSpreadX, at.y + sunOffset.y,
                                at.z + sunOffset.z};
        engine::tween::Move(&obj, rest, kSunSeconds);
        // Starting from nothing, the sun grows to 0.75 scale over the same half second in which it
        // slides to its resting place.
        obj.SetLocalScale({0.0f, 0.0f, 0.0f});
        engine::tween::Scale(&obj, {kSunScale, kSunScale, kSunScale}, kSunSeconds);
        sun->Init(sunValue, false);
    }
}

}  // namespace game
