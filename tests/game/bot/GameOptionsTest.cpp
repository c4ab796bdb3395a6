// The game's run options of autoplay: the stages' span in its two forms and its refusals, and the
// strategy by name, read through the program's own parser.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/CommandLine.h"
#include "game/GameOptions.h"

namespace {

using game::GameOptions;

// Each text goes straight to ParseStageSpan without a command line, so an empty result here means
// the text itself was refused. The accepted rows show that one number fills both ends of the span
// and that 9999 is still allowed; the refused ones cover a zero start, an end of 10000, a missing
// end, extra dashes and a leading space.
TEST(GameOptions, StageSpansReadAsARangeOrOneStage) {
    struct Case {
        const char* text;
        std::optional<GameOptions::StageSpan> span;
    };
    const Case cases[] = {
        {"1-12", GameOptions::StageSpan{1, 12}},
        {"5", GameOptions::StageSpan{5, 5}},
        {"7-7", GameOptions::StageSpan{7, 7}},
        {"9999-9999", GameOptions::StageSpan{9999, 9999}},
        {"3-1", std::nullopt},  // backwards
        {"0-4", std::nullopt},
        {"1-10000", std::nullopt},
        {"-3", std::nullopt},
        {"1-", std::nullopt},
        {"1--2", std::nullopt},
        {"1-2-3", std::nullopt},
        {" 1-2", std::nullopt},
        {"a-b", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        // The quotes make the empty text and the leading space visible in a failure message.
        EXPECT_EQ(GameOptions::ParseStageSpan(c.text), c.span) << "'" << c.text << "'";
    }
}

// What one run of the parser left behind. An empty status means the options were accepted; a
// refusal gives 2, with its message in err.
struct Parsed {
    std::optional<int> status;
    GameOptions game;
    std::string err;
};

// Builds a fresh parser for each call, so no option carries over from one case to the next. The
// game's options must be declared before the parse, or the parser would not know them.
Parsed Parse(std::vector<std::string> args) {
    engine::AppOptions options;
    Parsed p;
    engine::CommandLine cli(options, {.program = "lawnguard", .about = "", .version = "1"});
    p.game.Declare(cli.Parser());
    args.insert(args.begin(), "lawnguard");
    std::vector<const char*> argv;
    // The pointers are taken only after the program name is inserted, since the insertion moves
    // the strings; args must then stay unchanged until the parse is over.
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    std::ostringstream out, err;
    p.status = cli.Parse(static_cast<int>(argv.size()), argv.data(), out, err);
    p.err = err.str();
    return p;
}

TEST(GameOptions, AutoplayOptionsAreReadAndBadValuesRefused) {
    const Parsed ok = Parse({"--autoplay", "--strategy", "idle", "--stages", "2-4", "--record",
                             "run.txt"});
    EXPECT_FALSE(ok.status.has_value()) << ok.err;
    EXPECT_TRUE(ok.game.autoplay);
    EXPECT_EQ(ok.game.strategy, GameOptions::Strategy::Idle);
    EXPECT_EQ(ok.game.stages, (GameOptions::StageSpan{2, 4}));
    EXPECT_EQ(ok.game.record, "run.txt");

    const Parsed defaults = Parse({});
    EXPECT_FALSE(defaults.game.autoplay);
    EXPECT_EQ(defaults.game.strategy, GameOptions::Strategy::Default);
    EXPECT_FALSE(defaults.game.stages.has_value());

    // The last case gives an option without its value, hence the size check before bad[1] is
    // printed.
    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"--strategy", "clever"}, {"--stages", "4-2"},
          {"--stages", "x"}, {"--stages"}}) {
        const Parsed p = Parse(bad);
        EXPECT_EQ(p.status, 2) << bad.front() << " " << (bad.size() > 1 ? bad[1] : "");
        EXPECT_NE(p.err.find(bad.front()), std::string::npos) << p.err;
    }
}

}  // namespace
