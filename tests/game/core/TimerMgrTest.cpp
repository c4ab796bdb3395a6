// Timers: ids, tick counts for both tables, the game-time scale, stop/start/reset/remove, the
// interval callback, callbacks that change the tables, recycling, and failing callbacks.
//
// Ticks are counted with a probe: a long timer created alongside the one under test, whose
// remaining time drops by 100 ms per tick of its table.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/core/PoolMgr.h"
#include "game/core/SingletonRegistry.h"
#include "game/core/TimerItem.h"
#include "game/core/TimerMgr.h"
#include "tests/game/core/CoreTest.h"

namespace {

using game::Callback;
using game::TimerMgr;

// Time budget of a probe in milliseconds. At 100 ms per tick it lasts 10000 ticks, while the
// longest run here needs 100, so a probe is still counting whenever it is read.
constexpr int kProbeMs = 1000000;

class TimerMgrTest : public core_test::CoreTest {
protected:
    TimerMgrTest() : CoreTest(0.02) {}

    // The probe has to sit in the same table as the timer it measures, because the game table
    // stands still at time scale 0 while the real one goes on. The empty lambda is needed: a timer
    // without an end callback is refused.
    int CreateProbe(bool isRealTime) {
        return timers.CreateTimer(isRealTime, kProbeMs, Callback<>([] {}));
    }
    // Turns time left into ticks gone: 999700 ms left gives (1000000 - 999700) / 100 = 3. The
    // probe must still be in its table, since the result of FindTimer is dereferenced directly.
    int TicksOf(int probe) const { return (kProbeMs - timers.FindTimer(probe)->allTime) / 100; }
    // Steps frame by frame until `done` or `maxSeconds`; false when it never happened.
    template <class Pred>
    bool StepUntil(Pred done, double maxSeconds = 10.0) {
        return h.StepUntil(done, maxSeconds);
    }

    // Bound after the CoreTest base is constructed, so whatever the base sets up comes before this
    // Instance() call.
    TimerMgr& timers = TimerMgr::Instance();
};

TEST_F(TimerMgrTest, IdsStartAtOneAndAreSharedByBothTablesAndNeverReused) {
    const int a = timers.CreateTimer(false, 500, Callback<>([] {}));
    // Created between two game timers so that a counter kept per table would show up: c would then
    // be 2 instead of 3.
    const int b = timers.CreateTimer(true, 500, Callback<>([] {}));
    const int c = timers.CreateTimer(false, 500, Callback<>([] {}));
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(c, 3);
    timers.RemoveTimer(b);
    EXPECT_EQ(timers.FindTimer(b), nullptr);
    // Id 2 was freed just above, yet the next timer gets 4, so an old id held by a caller can
    // never point at a newer timer.
    EXPECT_EQ(timers.CreateTimer(true, 500, Callback<>([] {})), 4);
}

struct TickCase {
    bool isRealTime;
    int totalMs;
    // The total divided by 100, rounded up: 250 ms still has 50 left after two ticks and so ends
    // on the third.
    int endTick;
    // GoogleTest finds this friend by argument-dependent lookup and uses it to print the parameter
    // as, for example, "real 250 ms".
    friend void PrintTo(const TickCase& c, std::ostream* out) {
        *out << (c.isRealTime ? "real " : "game ") << c.totalMs << " ms";
    }
};

class TimerTickTest : public TimerMgrTest, public ::testing::WithParamInterface<TickCase> {};

TEST_P(TimerTickTest, TimerEndsAtTheCeilOfItsTotalOverOneHundredthTick) {
    const TickCase c = GetParam();
    // Created before the timer under test, with no frame between them, so both take their first
    // tick together and the probe's count is also the timer's age.
    const int probe = CreateProbe(c.isRealTime);
    int ends = 0;
    int endedAt = -1;
    timers.CreateTimer(c.isRealTime, c.totalMs, Callback<>([&] { ++ends; }));
    ASSERT_TRUE(StepUntil([&] { return ends > 0; }));
    endedAt = TicksOf(probe);
    EXPECT_EQ(endedAt, c.endTick);
    // Runs three ticks past the end, so a timer that stayed in its table would have the chance to
    // end again and raise the count.
    StepUntil([&] { return TicksOf(probe) >= c.endTick + 3; });
    EXPECT_EQ(ends, 1);  // once only
}

INSTANTIATE_TEST_SUITE_P(BothTables, TimerTickTest,
                         ::testing::Values(TickCase{true, 250, 3}, TickCase{true, 100, 1},
                                           TickCase{true, 50, 1}, TickCase{false, 250, 3},
                                           TickCase{false, 1000, 10}, TickCase{false, 1001, 11}));

// The ticks keep a 0.1 s grid of their own: 30 ticks in 3 s whatever the frame rate, including
// frame rates where 0.1 s is not a whole number of frames (144 fps) and slow ones where a frame
// spans more than one tick (7 fps).
TEST(TimerCadence, TablesTickThirtyTimesInThreeSecondsAtAnyFrameRate) {
    // At 144 fps a tick is 14.4 frames, so ticks cannot line up with frames. At 7 fps a frame
    // lasts about 143 ms, so some frames must run two ticks to fit 30 ticks into 21 frames.
    for (const int fps : {60, 144, 50, 30, 7}) {
        SCOPED_TRACE(testing::Message() << fps << " fps");
        // Each frame rate starts without managers from the last one. The reset comes before the
        // new harness is built, and Instance() is called only after both.
        game::SingletonRegistry::ResetAllForTests();
        testing_support::Harness h(1.0 / fps);
        TimerMgr& timers = TimerMgr::Instance();
        const int game = timers.CreateTimer(false, kProbeMs, Callback<>([] {}));
        const int real = timers.CreateTimer(true, kProbeMs, Callback<>([] {}));
        const auto ticks = [&](int probe) {
            return (kProbeMs - timers.FindTimer(probe)->allTime) / 100;
        };
        // 3 * fps frames make exactly 3 s, which is the moment of tick 30 itself. A tick lost to
        // rounding in the summed frame times would show as 29.
        h.Step(3 * fps);
        EXPECT_EQ(ticks(game), 30);
        EXPECT_EQ(ticks(real), 30);
        // Seven more seconds bring the total to 10 s, hence 100 ticks counted from the start.
        h.Step(7 * fps);
        EXPECT_EQ(ticks(game), 100) << "no drift over 10 s";
        game::SingletonRegistry::ResetAllForTests();
    }
}

TEST_F(TimerMgrTest, GameTimersWaitWhileTheTimeScaleIsZeroAndRealTimersDoNot) {
    bool gameEnded = false, realEnded = false;
    timers.CreateTimer(false, 200, Callback<>([&] { gameEnded = true; }));
    timers.CreateTimer(true, 200, Callback<>([&] { realEnded = true; }));
    // Set before any frame has run, so the game timer still has its full 200 ms when its table
    // stops.
    World().SetTimeScale(0.0f);
    // Ten times what the real timer needs, so the game timer's silence cannot be put down to too
    // short a wait.
    h.Advance(2.0);
    EXPECT_TRUE(realEnded);
    EXPECT_FALSE(gameEnded);
    World().SetTimeScale(1.0f);
    EXPECT_TRUE(StepUntil([&] { return gameEnded; }, 1.0));
}

TEST_F(TimerMgrTest, StopKeepsTheTimeLeftAndStartResumesFromIt) {
    const int probe = CreateProbe(false);
    bool ended = false;
    const int id = timers.CreateTimer(false, 1000, Callback<>([&] { ended = true; }));
    // The equality test needs frames that carry at most one tick; a frame with two could jump over
    // 3 and the wait would run out.
    ASSERT_TRUE(StepUntil([&] { return TicksOf(probe) == 3; }));
    timers.StopTimer(id);
    h.Advance(1.0);
    // Three ticks took 300 of the 1000 ms. The second spent stopped would have cost ten more ticks
    // had the timer kept running.
    EXPECT_EQ(timers.FindTimer(id)->allTime, 700);
    EXPECT_FALSE(ended);
    timers.StartTimer(id);
    // The probe was not stopped and has moved on, so the remaining 700 ms are counted from its
    // present reading: 7 ticks.
    const int resumedAt = TicksOf(probe);
    ASSERT_TRUE(StepUntil([&] { return ended; }));
    EXPECT_EQ(TicksOf(probe) - resumedAt, 7);
}

TEST_F(TimerMgrTest, ResetRestartsFromTheFullTime) {
    const int probe = CreateProbe(true);
    bool ended = false;
    const int id = timers.CreateTimer(true, 1000, Callback<>([&] { ended = true; }));
    ASSERT_TRUE(StepUntil([&] { return TicksOf(probe) == 5; }));
    timers.StopTimer(id);
    timers.ResetTimer(id);  // also sets it running
    EXPECT_EQ(timers.FindTimer(id)->allTime, 1000);
    ASSERT_TRUE(StepUntil([&] { return ended; }));
    // Five ticks before the reset plus ten for the full 1000 ms. Stopping and resetting happen
    // between frames, so no tick is lost.
    EXPECT_EQ(TicksOf(probe), 15);
}

TEST_F(TimerMgrTest, RemovedTimerNeverEndsAndUnknownIdsAreIgnored) {
    bool removedEnded = false;
    int otherEnds = 0;
    const int removed = timers.CreateTimer(false, 200, Callback<>([&] { removedEnded = true; }));
    // Half as long as the removed timer, so its id is already a finished one when the loop below
    // uses it.
    const int ended = timers.CreateTimer(false, 100, Callback<>([&] { ++otherEnds; }));
    timers.RemoveTimer(removed);
    ASSERT_TRUE(StepUntil([&] { return otherEnds == 1; }));
    // Starting or resetting a finished or removed id must not bring the timer back; if it did, the
    // second of waiting below would let it end and change the flag or the count.
    for (int id : {ended, removed, 99}) {  // ended, already removed, never given out
        timers.RemoveTimer(id);
        timers.StopTimer(id);
        timers.StartTimer(id);
        timers.ResetTimer(id);
    }
    h.Advance(1.0);
    EXPECT_FALSE(removedEnded);
    EXPECT_EQ(otherEnds, 1);
}

TEST_F(TimerMgrTest, IntervalCallbackRunsBeforeTheEndWithinATick) {
    struct Case {
        int intervalMs;
        std::vector<std::string> expected;
    } cases[] = {
        {300, {"interval@3", "interval@6", "interval@9", "end@10"}},
        {500, {"interval@5", "interval@10", "end@10"}},
    };
    // With an interval of 300 the timer ends at tick 10, before a fourth interval could fall at
    // 12. With 500 both callbacks are due at tick 10, which shows their order.
    for (const Case& c : cases) {
        // A new probe for each case, so the tick numbers in the log count from the creation of
        // that case's timer.
        const int probe = CreateProbe(false);
        std::vector<std::string> log;
        bool ended = false;
        // The probe has the lower id, so it has already ticked when these callbacks run.
        timers.CreateTimer(false, 1000, Callback<>([&] {
                               log.push_back("end@" + std::to_string(TicksOf(probe)));
                               ended = true;
                           }),
                           c.intervalMs, Callback<>([&] {
                               log.push_back("interval@" + std::to_string(TicksOf(probe)));
                           }));
        // The callbacks refer to variables of this loop pass, so the timer has to be finished
        // before the next pass begins.
        ASSERT_TRUE(StepUntil([&] { return ended; }));
        EXPECT_EQ(log, c.expected) << "interval " << c.intervalMs;
        timers.RemoveTimer(probe);
    }
}

TEST_F(TimerMgrTest, CallbacksMayCreateAndRemoveTimersDuringATick) {
    const int probe = CreateProbe(false);
    bool victimEnded = false;
    int chainedEndTick = -1;
    int victim = 0;
    // Ends in the same tick as the victim and is visited first (lower id).
    timers.CreateTimer(false, 300, Callback<>([&] {
                           // victim is captured by reference because its id is assigned only
                           // below, after this timer exists. By tick 3 it holds the real id, and
                           // the removal hits a timer due in the very tick being processed.
                           timers.RemoveTimer(victim);
                           timers.CreateTimer(false, 100,
                                              Callback<>([&] { chainedEndTick = TicksOf(probe); }));
                       }));
    victim = timers.CreateTimer(false, 300, Callback<>([&] { victimEnded = true; }));
    ASSERT_TRUE(StepUntil([&] { return chainedEndTick >= 0; }));
    EXPECT_FALSE(victimEnded);
    EXPECT_EQ(chainedEndTick, 4);  // created during tick 3: its first tick is the next one
    EXPECT_EQ(timers.FindTimer(victim), nullptr);
}

TEST_F(TimerMgrTest, EndedTimersGoBackToTheDataPoolWithoutTheirCallbacks) {
    // A witness for the callback's lifetime: the copy captured by the lambda keeps the count above
    // 1 until the callback itself is destroyed.
    auto owner = std::make_shared<int>(0);
    bool ended = false;
    const int id = timers.CreateTimer(true, 100, Callback<>([owner, &ended] { ended = true; }));
    const game::TimerItem* item = timers.FindTimer(id);
    ASSERT_TRUE(StepUntil([&] { return ended; }));
    EXPECT_EQ(owner.use_count(), 1);  // the pooled item let go of its callback
    // Created in the other table on purpose: getting the same item back shows that both tables
    // draw on one pool.
    const int next = timers.CreateTimer(false, 500, Callback<>([] {}));
    EXPECT_EQ(timers.FindTimer(next), item);  // the same item, recycled
    EXPECT_EQ(item->keyID, next);
    // The recycled item ended with no time left, so its time and running flag have to be filled in
    // anew.
    EXPECT_EQ(item->allTime, 500);
    EXPECT_TRUE(item->isRuning);
}

TEST_F(TimerMgrTest, TimerWithoutEndCallbackIsRefused) {
    EXPECT_THROW(timers.CreateTimer(false, 100, Callback<>()), std::invalid_argument);
}

TEST_F(TimerMgrTest, FailingCallbackIsLoggedAndTimingGoesOn) {
    engine::LogCapture cap;
    // Keeps the expected error off the console. The result of the wait is kept in a variable, so
    // the console is switched on again before any check is made.
    engine::Log::SetConsoleEnabled(false);
    bool laterEnded = false;
    const int failing =
        timers.CreateTimer(false, 100, Callback<>([] { throw std::runtime_error("wave broke"); }));
    // Due four ticks after the failing timer, so it can end only if the table keeps ticking after
    // the exception.
    timers.CreateTimer(false, 500, Callback<>([&] { laterEnded = true; }));
    const bool done = StepUntil([&] { return laterEnded; });
    engine::Log::SetConsoleEnabled(true);
    EXPECT_TRUE(done);
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "wave broke"));
    EXPECT_EQ(timers.FindTimer(failing), nullptr);  // it still ended
}

}  // namespace
