// Resumable routines: waits in game time, real time and frames; waiting for another routine;
// stopping by handle and by the host's end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineScheduler.h"
#include "tests/common/Harness.h"

namespace {

// Runs coroutines on a host component and checks what they wrote through pointers into the test's
// locals. StartRoutine carries a body to its first wait, so some effects show before any Step, and
// the rest need frames of 0.1 s each. Endless bodies end only from outside, by handle or through
// their host, while the others end by returning or throwing.
class Host : public engine::Component {};

engine::Routine CountFrames(int* counter) {
    for (;;) {
        ++*counter;
        co_await engine::NextFrame{};
    }
}

engine::Routine GameWait(double seconds, bool* done) {
    co_await engine::WaitSeconds{seconds};
    *done = true;
}

engine::Routine RealWait(double seconds, bool* done) {
    co_await engine::WaitRealSeconds{seconds};
    *done = true;
}

engine::Routine Waiter(engine::RoutineHandle other, std::vector<std::string>* log) {
    log->push_back("waiting");
    co_await other;
    log->push_back("other ended");
}

engine::Routine Thrower() {
    co_await engine::NextFrame{};
    throw std::runtime_error("boom in routine");
}

class RoutineTest : public ::testing::Test {
protected:
    testing_support::Harness h{0.1};
    Host* host = h.World().CreateObject("host")->AddComponent<Host>();
};

TEST_F(RoutineTest, RunsAtOnceToFirstWaitThenOncePerFrame) {
    int count = 0;
    auto handle = host->StartRoutine(CountFrames(&count));
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(handle.IsRunning());
    // One count from the start itself and one from each of three frames: 1 + 3 = 4.
    h.Step(3);
    EXPECT_EQ(count, 4);
}

TEST_F(RoutineTest, GameSecondsStopUnderTimeScaleZeroRealSecondsRunOn) {
    bool gameDone = false, realDone = false;
    // 0.25 lies between two frame boundaries, so rounding in the sum of 0.1 s steps cannot decide
    // the result: 0.2 is clearly short, 0.3 clearly past.
    host->StartRoutine(GameWait(0.25, &gameDone));
    host->StartRoutine(RealWait(0.25, &realDone));
    h.World().SetTimeScale(0.0f);
    h.Step(5);  // 0.5 s real, 0 s game
    EXPECT_FALSE(gameDone);
    EXPECT_TRUE(realDone);
    h.World().SetTimeScale(1.0f);
    h.Step(2);  // 0.2 s of game time: not yet
    EXPECT_FALSE(gameDone);
    h.Step();  // 0.3 s
    EXPECT_TRUE(gameDone);
}

TEST_F(RoutineTest, WaitsForAnotherRoutine) {
    std::vector<std::string> log;
    bool done = false;
    auto first = host->StartRoutine(GameWait(0.3, &done));
    host->StartRoutine(Waiter(first, &log));
    // 0.2 s of the 0.3 s wait. The next two frames reach 0.4 s, one frame more than the wait
    // needs.
    h.Step(2);
    EXPECT_EQ(log, (std::vector<std::string>{"waiting"}));
    h.Step(2);
    EXPECT_TRUE(done);
    EXPECT_EQ(log, (std::vector<std::string>{"waiting", "other ended"}));
}

TEST_F(RoutineTest, StoppedByHandleByDeactivationAndByDestruction) {
    int a = 0, b = 0, c = 0;
    auto ha = host->StartRoutine(CountFrames(&a));
    host->StopRoutine(ha);
    EXPECT_FALSE(ha.IsRunning());

    auto* other = h.World().CreateObject("other")->AddComponent<Host>();
    auto hb = other->StartRoutine(CountFrames(&b));
    other->Object().SetActive(false);
    // Checked with no Step in between: deactivation ends the routine within the call, unlike
    // Destroy below.
    EXPECT_FALSE(hb.IsRunning()) << "deactivating the host's object ends its routines";

    auto* third = h.World().CreateObject("third")->AddComponent<Host>();
    auto hc = third->StartRoutine(CountFrames(&c));
    // Destroy leaves the object alive for the coming frame, so c gets 1 at the start and 1 in that
    // frame.
    h.World().Destroy(&third->Object());
    h.Step(3);
    EXPECT_FALSE(hc.IsRunning());
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(c, 2) << "ran in the frame of Destroy, then ended with its host";
    EXPECT_EQ(h.World().Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, AFailingRoutineIsLoggedAndEnds) {
    engine::LogCapture log;
    engine::Log::SetConsoleEnabled(false);
    // The first run stops at NextFrame, so the exception is thrown inside Step and not out of
    // StartRoutine.
    auto handle = host->StartRoutine(Thrower());
    h.Step(2);
    engine::Log::SetConsoleEnabled(true);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "boom in routine"));
}

}  // namespace
