/*
 * Pans the battle camera in two stages: Move starts a timer, and when it fires Pan starts the
 * tween and attaches the follow-up call. Start queues the first pan at once and leaves the other
 * two to events. Timer ids and tween handles are kept so that OnDestroy can cancel whatever is
 * pending.
 */
#include "game/battle/CameraMove.h"

#include <algorithm>

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "game/core/EventCenter.h"
#include "game/core/TimerMgr.h"
#include "game/ui/GamePanel.h"
#include "game/ui/UIMgr.h"

namespace game {

void CameraMove::Register() {
    engine::RegisterComponent<CameraMove>("CameraMove");
}

void CameraMove::Start() {
    Move(kYardX, kDelayMs, [] { UIMgr::Instance().ShowPanel<GamePanel>(E_UILayer::Middle); });
    AddEventListener(
        E_EventType::E_START_GAME, Callback<>([this] {
            Move(kLawnX, kDelayMs, [] {
                EventCenter::Instance().EventTrigger(E_EventType::E_GAME_BEGIN_CAMERA_MOVE_END);
            });
        }));
    AddEventListener(E_EventType::E_GAME_OVER,
                     Callback<>([this] { Move(kHouseX, kDelayMs, nullptr); }));
}

void CameraMove::OnDestroy() {
    BaseEventMono::OnDestroy();
    if (!timers_.empty()) {
        TimerMgr& timers = TimerMgr::Instance();
        for (const int id : timers_)
            timers.RemoveTimer(id);
        timers_.clear();
    }
    for (engine::TweenHandle& tween : tweens_)
        tween.Kill();
    tweens_.clear();
}

void CameraMove::Move(float x, int time, std::function<void()> call) {
    // The id is known only once the timer exists; the callback reads it from this cell.
    auto id = std::make_shared<int>(0);
    *id = TimerMgr::Instance().CreateTimer(
        true, time,
        Callback<>([this, id, x, call = std::move(call)] { Pan(*id, x, call); }).WhileAlive(*this));
    timers_.push_back(*id);
}

void CameraMove::Pan(int timerId, float x, const std::function<void()>& call) {
    // This timer has fired, so its id leaves the list and OnDestroy removes only those still
    // waiting.
    std::erase(timers_, timerId);
    // Pans that have ended are forgotten here, so the list holds only live ones.
    std::erase_if(tweens_, [](const engine::TweenHandle& t) { return !t.IsActive(); });
    engine::TweenHandle tween = engine::tween::Move(&Object(), {x, 0.0f, -10.0f}, kPanSeconds)
                                    .SetEase(engine::Ease::InOutSine);
    // The game-over pan passes nullptr, so it ends without a follow-up.
    if (call) tween.OnComplete(call);
    tweens_.push_back(tween);
}

}  // namespace game
