#pragma once
// Easing curves: progress 0..1 in, eased progress out (0 at 0, 1 at 1).

#include <cstdint>

namespace engine {

enum class Ease : uint8_t {
    Linear,
    InQuad,
    OutQuad,  // the default of every tween
    InOutQuad,
    InSine,
    OutSine,
    InOutSine,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    OutBounce,
};

float Evaluate(Ease ease, float t);

}  // namespace engine
