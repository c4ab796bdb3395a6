/*
 * Runs a sun through one pooled life, from template copy to counted value. Create places the copy,
 * the first Update notes its position and starts the AutoCollect timer, and Update lowers the sun
 * while isFall holds. Timer and click both end in Move, where the collected flag lets just the
 * first one through. The flight's completion raises the event and recycles the object, and
 * ResetInfo prepares it for the next life.
 */
#include "game/battle/Sun.h"

#include <string>

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/tween/Tween.h"
#include "game/audio/MusicMgr.h"
#include "game/battle/GameMain.h"
#include "game/core/EventCenter.h"
#include "game/core/PoolMgr.h"

namespace game {

void Sun::Register() {
    engine::RegisterComponent<Sun>("Sun")
        .Field("sunNum", &Sun::sunNum)
        .Field("autoCollectTime", &Sun::autoCollectTime)
        .Field("flyTime", &Sun::flyTime)
        .Field("sunSound", &Sun::sunSound)
        .Field("isFall", &Sun::isFall)
        .Field("fallSpeed", &Sun::fallSpeed)
        .Field("fallMinY", &Sun::fallMinY);
}

Sun* Sun::Create(const engine::Asset<engine::ObjectTemplate>& sunObj, engine::Vec3 at,
                 std::string_view creator) {
    if (!sunObj) {
        engine::Log::Error(std::string(creator) + ": 阳光模板 sunObj 未设置");
        return nullptr;
    }
    GameMain* main = GameMain::Instance();
    engine::GameObject* copy =
        PoolMgr::Instance().GetObj(*sunObj, main != nullptr ? main->sunNode.Get() : nullptr);
    if (copy == nullptr) return nullptr;  // the template logged why
    Sun* sun = copy->GetComponent<Sun>();
    if (sun == nullptr) {
        engine::Log::Error(std::string(creator) + ": 阳光模板 " + sunObj->Name() +
                           " 上没有 Sun 组件");
        // The copy has already been taken from the pool, so it is handed back instead of staying
        // unused under its parent.
        PoolMgr::Instance().Recycle(copy);
        return nullptr;
    }
    // Has to be set before the first Update, which copies it into normalPos; the fall then works
    // from that copy.
    copy->SetPosition(at);
    return sun;
}

void Sun::Init(int sun, bool fall) {
    sunNum = sun;
    isFall = fall;
}

// Undoes what a life leaves behind: running tweens, scale, the tap area Move switched off, and the
// flags. normalPos needs no reset because the first Update overwrites it; sunNum keeps its old
// value until Init.
void Sun::ResetInfo() {
    engine::GameObject& self = Object();
    engine::tween::KillTweensOf(&self);
    self.SetLocalScale({1.0f, 1.0f, 1.0f});
    if (auto* tapArea = self.GetComponent<engine::BoxCollider2D>()) tapArea->SetEnabled(true);
    isFall = false;
    collected = false;
    lifeStarted_ = false;
}

engine::Routine Sun::AutoCollect() {
    co_await engine::WaitSeconds{autoCollectTime};
    Move();
}

void Sun::Update() {
    if (!lifeStarted_) {
        // Just before the first frame of this life (Update follows the frame's start phase at
        // the same game time): from here the sun collects itself after autoCollectTime.
        lifeStarted_ = true;
        normalPos = Object().Position();
        StartRoutine(AutoCollect());
    }
    if (!isFall) return;
    // The step is tested before it is applied. With fallSpeed 0.5 and a 0.02 s frame a step is
    // 0.01: from y -1.995 the next would be -2.005, past -2.0, so the sun rests at -1.995.
    const float next = normalPos.y - fallSpeed * GetWorld().Time().deltaTime;
    if (next <= fallMinY) {
        isFall = false;  // rests where it is, above the limit, until collected
        return;
    }
    normalPos.y = next;
    Object().SetPosition(normalPos);
}

void Sun::OnPointerClick(const engine::PointerEventData& e) {
    if (e.button == 0) Move();
}

void Sun::Move() {
    if (collected) return;
    // Update would otherwise go on writing normalPos over the position the flight sets.
    isFall = false;
    MusicMgr::Instance().PlaySound(sunSound);
    collected = true;

    engine::GameObject& self = Object();
    if (auto* tapArea = self.GetComponent<engine::BoxCollider2D>()) tapArea->SetEnabled(false);
    // A settle move from the sun's creator may still be running: two moves on one object would
    // fight, and the sun would not end at the counter.
    engine::tween::KillTweensOf(&self, engine::TweenChannel::Position);

    // With its own position as the default target, the tween still runs for flyTime without a
    // counter, and its completion still pays out.
    engine::Vec3 target = self.Position();
    GameMain* main = GameMain::Instance();
    if (main != nullptr && main->sunNumNode) {
        target = main->sunNumNode->Position();
    } else {
        engine::Log::Warning("Sun: 没有阳光计数器 (GameMain.sunNumNode)，阳光原地收集");
    }
    const engine::Ref<Sun> me(this);
    engine::tween::Move(&self, target, flyTime).OnComplete([me] {
        Sun* sun = me.Get();
        if (sun == nullptr) return;
        // Raised before Recycle, while sunNum still belongs to this life.
        EventCenter::Instance().EventTrigger(E_EventType::E_SUN_FLY_END, sun->sunNum);
        PoolMgr::Instance().Recycle(&sun->Object());
    });
}

}  // namespace game
