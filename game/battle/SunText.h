#pragma once
// The sun counter's label: a TextMesh on the same object showing SunManager's total. On every
// E_SUN_NUM_UPDATE (heard boxed; it carries the total before the change) it counts from the old
// value to the new total over 0.1 s, showing whole numbers (floor), so it counts up after a
// collection and down after a payment. A change that comes while the label is still counting
// starts a fresh count from its own old value: the label always ends on the latest total.
//
// The count is a tween owned by the label's object and ends with it.

#include "engine/core/Ref.h"
#include "engine/tween/TweenManager.h"
#include "game/core/BaseEventMono.h"

namespace engine {
class TextMesh;
}

namespace game {

class SunText : public BaseEventMono {
public:
    static void Register();

    static constexpr float kCountSeconds = 0.1f;

    void Awake() override;

private:
    void OnSunNumUpdate(int old);
    void Show(int value);

    engine::Ref<engine::TextMesh> text;
    engine::TweenHandle countTween;
};

}  // namespace game
