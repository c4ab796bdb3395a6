// The frame loop: failures in callbacks are logged and the loop goes on; the clock; fixed steps and
// their cap.
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "tests/common/Harness.h"

namespace {

// Steps a world frame by frame and checks what reaches its components and hooks, how far the clock
// moves, and what is logged when a callback throws or a time scale is refused. Where a frame
// length is passed to the harness, the expected counts and times can be worked out by hand, with
// SetTimeScale stretching or stopping game time on top. Counter supplies the call counts, and
// Faulty is placed between two Counters to show that one failure does not end the pass.
class Counter : public engine::Component {
public:
    int updates = 0;
    int fixed = 0;
    void Update() override { ++updates; }
    void FixedUpdate() override { ++fixed; }
};

class Faulty : public engine::Component {
public:
    // A failed Start does not take the component out of the loop: its Update is still called, and
    // its failure logged, in each of the three frames.
    void Start() override { throw std::runtime_error("start broke"); }
    void Update() override { throw std::runtime_error("update broke"); }
};

TEST(Frame, AThrowingCallbackIsLoggedAndOthersStillRun) {
    testing_support::Harness h;
    engine::World& w = h.World();
    auto* before = w.CreateObject("before")->AddComponent<Counter>();
    w.CreateObject("faulty")->AddComponent<Faulty>();
    auto* after = w.CreateObject("after")->AddComponent<Counter>();
    engine::tween::Float(0, 1, 0.01f, [](float) {}).OnComplete([] {
        throw std::runtime_error("tween callback broke");
    });
    // The capture receives the errors even while the console is off. The console switch is static,
    // so it has to go back on or later tests would be muted too.
    engine::LogCapture log;
    engine::Log::SetConsoleEnabled(false);
    h.Step(3);
    engine::Log::SetConsoleEnabled(true);
    EXPECT_EQ(before->updates, 3);
    EXPECT_EQ(after->updates, 3) << "the components after the faulty one still run";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Start failed: start broke"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Update failed: update broke"), 3);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "tween callback broke"));
}

TEST(Frame, ClockScalesGameTimeAndCountsFrames) {
    testing_support::Harness h(0.25);
    engine::World& w = h.World();
    h.Step(2);
    w.SetTimeScale(0.5f);
    h.Step(2);
    // Two frames of 0.25 s and two of 0.125 s make 0.75 s of game time against 1 s of real time.
    // These lengths are exact in binary, so no rounding creeps in.
    EXPECT_DOUBLE_EQ(w.Time().time, 0.75);
    EXPECT_DOUBLE_EQ(w.Time().realTime, 1.0);
    EXPECT_FLOAT_EQ(w.Time().deltaTime, 0.125f);
    EXPECT_FLOAT_EQ(w.Time().unscaledDeltaTime, 0.25f);
    EXPECT_EQ(w.Time().frameCount, 4u);
}

TEST(Frame, FixedStepsFollowGameTimeAndAreCappedAfterALongFrame) {
    struct Case {
        double frame;
        int frames;
        float scale;
        // The total over all frames of the case, at a fixed step of 0.02 s: 50 frames of 0.01 s
        // make 0.5 s, so 25 steps, and the capped 1/3 s holds 16 whole steps (0.32 s).
        int expectedSteps;
    };
    const Case cases[] = {
        {0.02, 50, 1.0f, 50},       // one step a frame
        {0.01, 50, 1.0f, 25},       // a step every other frame
        {0.04, 10, 1.0f, 20},       // two steps a frame
        {0.02, 50, 0.0f, 0},        // paused
        {5.0, 1, 1.0f, 16},         // a 5 s hitch advances at most 1/3 s: 16 steps, no spiral
        {1.0 / 60, 1, 100.0f, 16},  // the cap applies after scaling: 1/3 s, not 1.67 s
    };
    for (const Case& c : cases) {
        // A fresh world for each case, so that no unspent time or time scale carries over.
        testing_support::Harness h(c.frame);
        h.World().SetTimeScale(c.scale);
        auto* counter = h.World().CreateObject("c")->AddComponent<Counter>();
        h.Step(c.frames);
        EXPECT_EQ(counter->fixed, c.expectedSteps) << "frame " << c.frame << " x" << c.frames;
    }
}

TEST(Frame, TimeScaleRefusesNonFiniteAndAbsurdValues) {
    testing_support::Harness h(0.25);
    engine::World& w = h.World();
    ASSERT_TRUE(w.SetTimeScale(0.5f));
    engine::LogCapture log;
    engine::Log::SetConsoleEnabled(false);
    // NaN compares false with everything, so a plain "below 0 or above 100" test would let it
    // through. 100.5 lies just past the upper limit, which is itself accepted further down.
    for (const float refused :
         {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
          -std::numeric_limits<float>::infinity(), -1.0f, 100.5f, 1e8f}) {
        EXPECT_FALSE(w.SetTimeScale(refused)) << refused;
        EXPECT_EQ(w.Time().timeScale, 0.5f) << refused;
    }
    engine::Log::SetConsoleEnabled(true);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "refused: it must be a number from 0 to 100"), 6);
    for (const float taken : {0.0f, 2.5f, engine::kMaxTimeScale}) {
        EXPECT_TRUE(w.SetTimeScale(taken));
        EXPECT_EQ(w.Time().timeScale, taken);
    }
    h.Step();  // 0.25 s real at scale 100: game time advances by the cap only
    // No frame ran before this one, so the whole clock reading is its advance: 25 s asked for, cut
    // to maximumDeltaTime.
    EXPECT_NEAR(w.Time().time, w.Time().maximumDeltaTime, 1e-6);
}

TEST(Frame, PhaseHooksAddedOrRemovedDuringAPassAreSafe) {
    testing_support::Harness h;
    engine::World& w = h.World();
    int first = 0, second = 0, added = 0;
    // Gets its value after the first hook is added, so that hook must capture it by reference to
    // see the real id.
    int secondId = 0;
    w.AddPhaseHook(engine::FramePhase::Input, [&] {
        ++first;
        if (first == 1) {
            w.RemovePhaseHook(secondId);    // removed before its turn in this pass: skipped
            for (int i = 0; i < 64; ++i) {  // enough to move the hook list's storage
                w.AddPhaseHook(engine::FramePhase::Input, [&] { ++added; });
            }
        }
    });
    secondId = w.AddPhaseHook(engine::FramePhase::Input, [&] { ++second; });
    h.Step();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(added, 0) << "hooks added during a pass start with the next one";
    h.Step();
    // One call from each of the 64 hooks, in the first pass they take part in.
    EXPECT_EQ(added, 64);
}

TEST(Frame, RandomIsSeedable) {
    // Two worlds draw in turn. Equal results show that each has its own generator, as a shared one
    // would move on between the two draws.
    testing_support::Harness a, b;
    a.World().Rng().Seed(7);
    b.World().Rng().Seed(7);
    for (int i = 0; i < 20; ++i) {
        const int x = a.World().Rng().Range(0, 5);
        EXPECT_EQ(x, b.World().Rng().Range(0, 5));
        EXPECT_GE(x, 0);
        // Whole numbers stay below the upper bound, while the float check further down admits it.
        EXPECT_LT(x, 5);
        const float f = a.World().Rng().Range(1.0f, 2.0f);
        EXPECT_EQ(f, b.World().Rng().Range(1.0f, 2.0f));
        EXPECT_GE(f, 1.0f);
        EXPECT_LE(f, 2.0f);
    }
}

}  // namespace
