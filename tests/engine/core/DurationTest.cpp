// Waits, delayed destruction and tweens end on the frame where their time is reached, at common
// frame rates whose frame times are not exact in binary (1/60 s, 1/144 s, ...), whether they were
// started between frames or from inside a frame's Update.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "tests/common/Harness.h"

namespace {

uint64_t FrameNow() {
    return engine::World::Current()->Time().frameCount;
}

engine::Routine WaitThenNote(double seconds, uint64_t* endedAt) {
    co_await engine::WaitSeconds{seconds};
    *endedAt = FrameNow();
}

struct Ends {
    uint64_t wait = 0;
    uint64_t destroy = 0;
    uint64_t tween = 0;
    engine::ObjectRef doomed;
};

// Starts a wait, a delayed destruction and a tween of `seconds`, each noting the frame it ended.
void StartAll(engine::Component& host, double seconds, Ends& ends) {
    host.StartRoutine(WaitThenNote(seconds, &ends.wait));
    engine::GameObject* doomed = host.GetWorld().CreateObject("doomed");
    ends.doomed = doomed;
    host.GetWorld().Destroy(doomed, seconds);
    engine::tween::Float(0, 1, static_cast<float>(seconds), [](float) {}).OnComplete([&ends] {
        ends.tween = FrameNow();
    });
}

class StartsInItsFirstUpdate : public engine::Component {
public:
    double seconds = 0;
    Ends* ends = nullptr;
    void Update() override {
        if (ends == nullptr) return;
        StartAll(*this, seconds, *ends);
        ends = nullptr;
    }
};

TEST(Duration, WaitsDelayedDestroysAndTweensEndOnTheFrameTheirTimeIsReached) {
    for (const int fps : {30, 50, 60, 144}) {
        for (const int tenths : {1, 5, 10, 30}) {
            for (const bool fromUpdate : {false, true}) {
                SCOPED_TRACE(testing::Message() << fps << " fps, " << tenths / 10.0 << " s, "
                                                << (fromUpdate ? "from Update" : "between frames"));
                testing_support::Harness h(1.0 / fps);
                engine::World& w = h.World();
                const double seconds = tenths / 10.0;
                // Whole frames needed, in integers: ceil(seconds * fps).
                const uint64_t frames = static_cast<uint64_t>((tenths * fps + 9) / 10);
                Ends ends;
                engine::GameObject* holder = w.CreateObject("host");
                auto* host = holder->AddComponent<StartsInItsFirstUpdate>();
                uint64_t startFrame = 0;  // the frame whose clock the durations count from
                if (fromUpdate) {
                    host->seconds = seconds;
                    host->ends = &ends;
                    h.Step();  // starts them in frame 1, at that frame's time
                    startFrame = 1;
                } else {
                    StartAll(*host, seconds, ends);
                }
                while (w.Time().frameCount < startFrame + frames + 2) {
                    h.Step();
                    if (ends.destroy == 0 && !ends.doomed) ends.destroy = w.Time().frameCount;
                }
                EXPECT_EQ(ends.wait, startFrame + frames);
                EXPECT_EQ(ends.destroy, startFrame + frames);
                EXPECT_EQ(ends.tween, startFrame + frames);
            }
        }
    }
}

}  // namespace
