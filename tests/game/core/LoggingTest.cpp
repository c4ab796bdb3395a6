// Logging: the always-on force logs, the development-only calls (compiled out of release
// builds), the levelled pipeline with its optional file, and the static facade.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "game/core/ILDebug.h"
#include "game/core/Log.h"
#include "game/core/LogPipeline.h"
#include "tests/game/core/CoreTest.h"

namespace {

using Level = game::LogPipeline::ELogLevel;

// Checks where log messages end up: LogCapture collects what reaches the engine log, and FileLines
// reads back files written below the per-user folder. Some tests build their own LogPipeline,
// while others go through the static facade, whose shared pipeline outlives a single test.
// Teardown therefore resets that pipeline's path and level before the harness is taken down.
class LoggingTest : public core_test::CoreTest {
protected:
    void TearDown() override {
        // The facade test expects an empty path at its start, so a path left here would break it,
        // depending on the order in which tests run.
        game::Log::SetFilePath("");
        game::Log::Pipeline().logLevel = Level::INFO;
        CoreTest::TearDown();
    }
    // A file that does not exist yields an empty list, because the first getline fails. The NONE
    // case can thus compare against no lines whether or not a file was created.
    std::vector<std::string> FileLines(const std::string& relative) const {
        std::ifstream in(h.UserDir() / relative);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
};

TEST_F(LoggingTest, ForceLogsArePrefixedAndActiveInEveryBuild) {
    engine::LogCapture cap;
    game::ILDebug::ForceLogError("abc");
    game::ILDebug::ForceLog(42);
    game::ILDebug::ForceLog(engine::Vec3{1.5f, -2.0f, 0.0f});
    game::ILDebug::ForceLog(true);
    ASSERT_EQ(cap.Lines().size(), 4u);
    EXPECT_EQ(cap.Lines()[0].level, engine::LogLevel::Error);
    EXPECT_EQ(cap.Lines()[0].text, "[Force Log] abc");
    EXPECT_EQ(cap.Lines()[1].level, engine::LogLevel::Info);
    EXPECT_EQ(cap.Lines()[1].text, "[Force Log] 42");
    EXPECT_EQ(cap.Lines()[2].text, "[Force Log] (1.5, -2, 0)");
    EXPECT_EQ(cap.Lines()[3].text, "[Force Log] true");
}

TEST_F(LoggingTest, DevelopmentCallsExistOnlyOutsideReleaseBuilds) {
    engine::LogCapture cap;
    int evaluated = 0;
    // Counts how often an argument is evaluated, which tells a call that was removed from one that
    // ran but printed nothing. With NDEBUG the macros drop their arguments, leaving the lambda
    // unused, hence the attribute.
    [[maybe_unused]] auto message = [&evaluated](const char* text) {
        ++evaluated;
        return std::string(text);
    };
    // Gives the state log a known frame and time: three frames of 1/60 s make frame 3 at 0.05 s,
    // which appears as the prefix "[3](0.05)".
    h.Step(3);
    IL_LOG(message("info"));
    IL_LOG_WARNING(message("careful"));
    IL_LOG_ERROR(message("broken"));
    IL_ELOG(message("state"));
#ifdef NDEBUG
    EXPECT_EQ(evaluated, 0);  // removed together with their arguments
    EXPECT_TRUE(cap.Lines().empty());
#else
    EXPECT_EQ(evaluated, 4);
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Info, "info"));
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Warning, "careful"));
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "broken"));
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "[3](0.05) state"));
#endif
}

struct LevelCase {
    Level level;
    std::vector<std::string> written;
};

TEST_F(LoggingTest, PipelineDropsMessagesAboveItsLevel) {
    const LevelCase cases[] = {
        {Level::INFO, {"[I] i", "[W] w", "[E] e"}},
        {Level::WARNING, {"[W] w", "[E] e"}},
        {Level::ERROR, {"[E] e"}},
        {Level::NONE, {}},
    };
    // Each level lets through its own kind and the more severe ones: WARNING drops "i" but writes
    // "w" and "e", and NONE writes nothing. Console and file must agree.
    for (const LevelCase& c : cases) {
        engine::LogCapture cap;
        game::LogPipeline pipeline("levels.log");
        pipeline.logLevel = c.level;
        pipeline.I("i");
        pipeline.W("w");
        pipeline.E("e");
        std::vector<std::string> console;
        for (const engine::LogLine& line : cap.Lines()) {
            EXPECT_EQ(line.level, engine::LogLevel::Info);  // every kind prints at info level
            console.push_back(line.text);
        }
        EXPECT_EQ(console, c.written) << static_cast<int>(c.level);
        EXPECT_EQ(FileLines("levels.log"), c.written) << static_cast<int>(c.level);
        // Pipelines append to an existing file, so without this removal the WARNING case would
        // also read back the three lines of the INFO case.
        std::filesystem::remove(h.UserDir() / "levels.log");
    }
}

TEST_F(LoggingTest, WithoutAFileMessagesReachOnlyTheConsole) {
    engine::LogCapture cap;
    game::LogPipeline pipeline;
    pipeline.W(3.5);
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Info, "[W] 3.5"));
    EXPECT_TRUE(std::filesystem::is_empty(h.UserDir()));
}

TEST_F(LoggingTest, FacadeWritesThroughTheSharedPipelineAndAppendsToItsFile) {
    engine::LogCapture cap;
    EXPECT_EQ(game::Log::FilePath(), "");
    game::Log::SetFilePath("logs/game.log");
    game::Log::I("first");
    game::Log::E("second");
    // The file is read while the pipeline is still in use, so each message must have reached the
    // file by the time its call returns. The missing "logs" folder has to be created on the way.
    EXPECT_EQ(FileLines("logs/game.log"), (std::vector<std::string>{"[I] first", "[E] second"}));
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Info, "[E] second"));

    game::LogPipeline other = game::Log::CreatePipeline("other.log");
    other.I("elsewhere");
    EXPECT_EQ(game::Log::FilePath(), "logs/game.log");  // the shared pipeline is unchanged
    EXPECT_EQ(FileLines("other.log"), std::vector<std::string>{"[I] elsewhere"});
}

TEST_F(LoggingTest, FilePathsOutsideThePerUserFolderAreRefused) {
    // The second path climbs out from inside a subfolder, and the last one names a folder but no
    // file. Each is refused before it is stored, so the path is still empty afterwards.
    for (const char* path :
         {"../escape.log", "logs/../../escape.log", "/tmp/escape.log", "logs/"}) {
        EXPECT_THROW(game::Log::SetFilePath(path), std::invalid_argument) << path;
    }
    EXPECT_EQ(game::Log::FilePath(), "");
}

TEST_F(LoggingTest, UnwritableFileFailsInTheCaller) {
    std::filesystem::create_directory(h.UserDir() /
                                      "taken.log");  // a folder where the file would go
    // Construction accepts the name; the failure shows only at the first write, when the file
    // cannot be opened because a folder has its place.
    game::LogPipeline pipeline("taken.log");
    EXPECT_THROW(pipeline.E("lost"), std::runtime_error);
}

}  // namespace
