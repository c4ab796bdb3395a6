#pragma once
// Tween factories. Each returns a handle that configures the tween fluently:
//   engine::tween::Move(obj, {2, 0, 0}, 0.5f).SetEase(engine::Ease::InOutSine).OnComplete([]
//   {...}); auto seq = engine::tween::NewSequence(); seq.Append(engine::tween::Scale(obj,
//   {1.2f, 1.2f, 1}, 0.2f)).AppendInterval(1).AppendCallback(f);

#include <functional>

#include "engine/core/Math.h"
#include "engine/tween/TweenManager.h"

namespace engine {

class Component;
class GameObject;

namespace tween {

TweenHandle Move(GameObject* target, Vec3 to, float duration);
TweenHandle LocalMove(GameObject* target, Vec3 to, float duration);
TweenHandle LocalMoveX(GameObject* target, float to, float duration);
TweenHandle LocalMoveY(GameObject* target, float to, float duration);
TweenHandle LocalMoveZ(GameObject* target, float to, float duration);
TweenHandle Scale(GameObject* target, Vec3 to, float duration);
TweenHandle Scale(GameObject* target, float to, float duration);
// The component must implement engine::Fadeable; otherwise an error is logged and the handle is
// empty.
TweenHandle Fade(Component* target, float toAlpha, float duration);
// Drives `setter` from `from` to `to`. With an owner, the tween ends silently with it.
TweenHandle Float(float from, float to, float duration, std::function<void(float)> setter,
                  GameObject* owner = nullptr);
Sequence NewSequence();
// Ends the tweens of `channel` that drive target, without completing them (TweenManager).
size_t KillTweensOf(GameObject* target, TweenChannel channel = TweenChannel::All);

}  // namespace tween
}  // namespace engine
