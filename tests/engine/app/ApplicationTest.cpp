// The program's failures, headless: whatever throws out of a module's start, the start function
// or a frame is logged once with what failed and the run exits with status 1; a fatal error is
// told to the player (the log, headless) and logged nowhere else; a std::exception inside a
// frame is logged and the run goes on; one throwing hook does not stop the rest of its list.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/FatalError.h"
#include "engine/core/Log.h"
#include "tests/common/TempDir.h"

namespace {

using engine::LogLevel;

// A module of the test's own whose start does what the case asks.
class ProbeModule : public engine::AppModule {
public:
    explicit ProbeModule(std::function<void()> init) : init_(std::move(init)) {}
    void Init(engine::World&, const engine::AppOptions&) override { init_(); }
    const char* Name() const override { return "Probe"; }

private:
    std::function<void()> init_;
};

struct RunResult {
    int status = -1;
    std::vector<std::string> errors;  // the error lines logged, in order
    int frames = 0;                   // frames whose render phase ran
};

// Runs a headless program of 10 fixed frames: `module` (if any) is added before Run, `start`
// gets the world once the modules are there.
RunResult RunProgram(std::function<void()> module, std::function<void(engine::World&)> start) {
    testing_support::TempDir user("lawnguard-app");
    engine::AppOptions options;
    options.headless = true;
    options.fixedDt = 0.02;
    options.frames = 10;
    options.userDir = user.Path();
    engine::Log::SetConsoleEnabled(false);
    engine::LogCapture log;
    RunResult run;
    {
        engine::Application app(options, {.title = "Test", .unexpected = "Unexpected."});
        if (module) app.AddModule(std::make_unique<ProbeModule>(std::move(module)));
        run.status = app.Run([&](engine::World& world) {
            world.AddPhaseHook(engine::FramePhase::Render, [&run] { ++run.frames; });
            if (start) start(world);
        });
    }
    engine::Log::SetConsoleEnabled(true);
    for (const engine::LogLine& line : log.Lines()) {
        if (line.level == LogLevel::Error) run.errors.push_back(line.text);
    }
    return run;
}

TEST(ApplicationFailures, AnExceptionOutOfAModulesStartOrTheStartEndsTheRunWithOneLine) {
    const struct {
        const char* what;
        std::function<void()> module;
        std::function<void(engine::World&)> start;
        const char* line;
    } cases[] = {
        {"module, std::exception", [] { throw std::runtime_error("no device"); }, nullptr,
         "Probe start failed: no device"},
        {"module, not an exception", [] { throw 7; }, nullptr,
         "Probe start failed with a non-standard exception"},
        {"start", nullptr, [](engine::World&) { throw std::logic_error("no scene"); },
         "Start-up failed: no scene"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const RunResult run = RunProgram(c.module, c.start);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.errors, std::vector<std::string>{c.line});
        EXPECT_EQ(run.frames, 0);
    }
}

// A throw of something that is no exception: the rest of the list still runs that frame, the
// line says what failed, and the run ends after that frame with status 1.
TEST(ApplicationFailures, ANonStandardThrowInAFrameEndsTheRunAfterThatFrame) {
    int later = 0;
    const RunResult run = RunProgram(nullptr, [&later](engine::World& world) {
        world.AddPhaseHook(engine::FramePhase::Animation, [&world] {
            if (world.Time().frameCount == 3) throw 42;
        });
        world.AddPhaseHook(engine::FramePhase::Animation, [&later] { ++later; });
    });
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors,
              std::vector<std::string>{"Frame phase hook failed with a non-standard exception"});
    EXPECT_EQ(later, 3);
    EXPECT_EQ(run.frames, 3);
}

// A fatal error was logged by its thrower: the guard adds nothing, the player is told (headless:
// the log) and the run ends with status 1.
TEST(ApplicationFailures, AFatalErrorIsToldToThePlayerAndLoggedNowhereElse) {
    const RunResult run = RunProgram(nullptr, [](engine::World& world) {
        world.AddPhaseHook(engine::FramePhase::Animation, [&world] {
            if (world.Time().frameCount == 2) {
                engine::Log::Error("table broken at line 4");
                throw engine::FatalError("table broken at line 4", "数据坏了。");
            }
        });
    });
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, (std::vector<std::string>{"table broken at line 4", "数据坏了。"}));
    EXPECT_EQ(run.frames, 2);

    const RunResult failed =
        RunProgram(nullptr, [](engine::World& world) { world.Fail("无法继续。"); });
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.errors, std::vector<std::string>{"无法继续。"});
}

TEST(ApplicationFailures, AStdExceptionInAFrameIsLoggedAndTheRunGoesOn) {
    const RunResult run = RunProgram(nullptr, [](engine::World& world) {
        world.AddPhaseHook(engine::FramePhase::Animation,
                           [] { throw std::runtime_error("one bad frame"); });
    });
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.frames, 10);
    ASSERT_EQ(run.errors.size(), 10u);
    EXPECT_EQ(run.errors.front(), "Frame phase hook failed: one bad frame");
}

}  // namespace
