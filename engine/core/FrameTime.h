#pragma once
// The clock of a world, read through World::Time(). Game time is scaled by timeScale and stops
// at 0; real time always runs (in --fixed-dt runs it advances by the fixed frame time).

#include <cstdint>

namespace engine {

// A moment of game or real time counts as reached when the clock is within this much of it (one
// microsecond, far below any frame). Sums of frame times such as 1/60 s are not exact in binary,
// so without it a wait, a delayed destruction, a tween or a physics step lasting a whole number
// of frames would often end one frame late.
inline constexpr double kTimeTolerance = 1e-6;

// The time scale a world accepts: 0 (paused) to this. More is a slip, not a run anyone wants: the
// frame-advance cap below would swallow the extra speed anyway.
inline constexpr float kMaxTimeScale = 100.0f;

struct FrameTime {
    double time = 0.0;       // game seconds since the world started (scaled)
    double realTime = 0.0;   // real seconds since the world started
    float deltaTime = 0.0f;  // game seconds of this frame; the fixed step inside FixedUpdate
    float unscaledDeltaTime = 0.0f;  // real seconds of this frame
    float timeScale = 1.0f;        // 0 to kMaxTimeScale (World::SetTimeScale refuses anything else)
    float fixedDeltaTime = 0.02f;  // seconds of game time per physics step
    // A frame never advances game time by more than this, whatever the time scale (the cap
    // applies to the scaled time), which caps the catch-up physics steps (at most
    // ceil(maximumDeltaTime / fixedDeltaTime) per frame) so a long or fast frame cannot spiral.
    float maximumDeltaTime = 1.0f / 3.0f;
    uint64_t frameCount = 0;  // frames started so far: during a frame, its 1-based number
    bool inFixedStep = false;
};

}  // namespace engine
