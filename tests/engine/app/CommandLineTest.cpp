// The command line: the engine's options and their values, refusals with exit status 2 and a
// message, help and version, and options declared by the layer above on the same parser.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/CommandLine.h"

namespace {

using engine::AppOptions;
using engine::CommandLine;

// An empty status means the program may go on and start; a number is the exit status to end with,
// 0 after help or version and 2 after a refusal. Both streams are kept apart so that a test can
// tell where a text went.
struct Outcome {
    std::optional<int> status;
    std::string out;
    std::string err;
};

// Parses `args` (without the program name) into `options`; `declare` adds options of a layer above.
Outcome Parse(std::vector<std::string> args, AppOptions& options,
              const std::function<void(CLI::App&)>& declare = {}) {
    // The parser is new on each call, but the options belong to the caller, so values read by an
    // earlier call stay in them unless this one overwrites them.
    CommandLine cli(options,
                    {.program = "lawnguard", .about = "About.", .version = "Lawnguard 9.9"});
    // Further options have to be declared before the parse below, or the parser would refuse them
    // as unknown.
    if (declare) declare(cli.Parser());
    // By convention the first argument is the program's own name. It goes in before the pointers
    // are taken, because inserting can move the strings and leave earlier pointers dangling.
    args.insert(args.begin(), "lawnguard");
    // These pointers borrow the text of `args`, which must stay unchanged until the parse returns.
    std::vector<const char*> argv;
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    // String streams stand in for standard output and standard error, so that nothing is printed
    // and both texts can be compared.
    std::ostringstream out, err;
    Outcome o;
    o.status = cli.Parse(static_cast<int>(argv.size()), argv.data(), out, err);
    o.out = out.str();
    o.err = err.str();
    return o;
}

TEST(CommandLine, ReadsEveryEngineOption) {
    AppOptions o;
    const Outcome r = Parse({"--headless",
                             "--data",
                             "d",
                             "--user-dir",
                             "u",
                             "--scene",
                             "Demo",
                             "--frames",
                             "600",
                             "--fixed-dt",
                             "0.02",
                             "--seed",
                             "18446744073709551615",
                             "--time-scale",
                             "2.5",
                             "--input",
                             "in.txt",
                             "--screenshot",
                             "s.png",
                             "--quit-after-first-frame"},
                            o);
    // No status means that parsing neither failed nor answered a request for help or the version.
    EXPECT_EQ(r.status, std::nullopt);
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.dataDir, "d");
    EXPECT_EQ(o.userDir, "u");
    EXPECT_EQ(o.scene, "Demo");
    EXPECT_EQ(o.frames, 600);
    EXPECT_DOUBLE_EQ(o.fixedDt, 0.02);
    // This is 2^64 - 1, the largest unsigned 64-bit value. A detour through a signed integer or a
    // double would not bring it back unchanged.
    EXPECT_EQ(o.seed, 18446744073709551615ull);
    EXPECT_FLOAT_EQ(o.timeScale, 2.5f);
    EXPECT_EQ(o.inputScript, "in.txt");
    EXPECT_EQ(o.screenshot, "s.png");
    EXPECT_TRUE(o.quitAfterFirstFrame);

    // An empty command line must leave the defaults alone. The defaults -1 for frames and 0.0 for
    // the fixed step are values the options themselves refuse, so they cannot be confused with a
    // given value; an unset seed likewise differs from a seed of 0.
    AppOptions defaults;
    EXPECT_EQ(Parse({}, defaults).status, std::nullopt);
    EXPECT_FALSE(defaults.headless);
    EXPECT_EQ(defaults.frames, -1);
    EXPECT_EQ(defaults.fixedDt, 0.0);
    EXPECT_EQ(defaults.seed, std::nullopt);
    EXPECT_EQ(defaults.timeScale, 1.0f);
}

// A value that would hang the loop (inf), freeze game time (nan) or take seconds a frame (1e8)
// is refused before anything runs, as are values of the wrong type and unknown options.
TEST(CommandLine, BadValuesAndOptionsExitWithStatusTwoAndSayWhy) {
    // `said` is a fragment that the message must contain. The first case of a numeric option
    // spells out the whole complaint, and the following ones check just the quoted value.
    const struct {
        std::vector<std::string> args;
        const char* said;
    } cases[] = {
        {{"--time-scale", "inf"}, "--time-scale: needs a number from 0 to 100, not 'inf'"},
        {{"--time-scale", "nan"}, "not 'nan'"},
        {{"--time-scale", "-inf"}, "not '-inf'"},
        {{"--time-scale", "1e8"}, "not '1e8'"},
        {{"--time-scale", "-1"}, "not '-1'"},
        {{"--time-scale", "2x"}, "not '2x'"},
        {{"--fixed-dt", "inf"}, "--fixed-dt: needs seconds per frame from 0.0001 to 1, not 'inf'"},
        {{"--fixed-dt", "nan"}, "not 'nan'"},
        {{"--fixed-dt", "0"}, "not '0'"},
        {{"--fixed-dt", "1e-300"}, "not '1e-300'"},
        {{"--fixed-dt", "2"}, "not '2'"},
        {{"--frames", "-1"}, "--frames: needs a whole number of frames, not '-1'"},
        {{"--frames", "1.5"}, "not '1.5'"},
        {{"--frames", "99999999999999999999"}, "not '99999999999999999999'"},
        {{"--seed", "-3"}, "--seed: needs a whole number, not '-3'"},
        {{"--frames"}, "--frames"},
        {{"--bogus"}, "--bogus"},
        {{"stray"}, "stray"},
    };
    for (const auto& c : cases) {
        // Names the failing case by its arguments, since all cases share the same checks; an
        // option without a value is shown alone.
        SCOPED_TRACE(c.args.front() + (c.args.size() > 1 ? " " + c.args[1] : ""));
        // Fresh options for each case, so that nothing read by one case can reach the next.
        AppOptions o;
        const Outcome r = Parse(c.args, o);
        EXPECT_EQ(r.status, 2);
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means that the message begins with the program's name.
        EXPECT_EQ(r.err.rfind("lawnguard: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
        // A refusal writes to the error stream alone.
        EXPECT_EQ(r.out, "");
    }
    // The edges of the ranges are values like any other.
    AppOptions edges;
    // Zero is accepted for the time scale and the frame count, while the fixed step has to be at
    // least 0.0001; its upper edge, 1, is tried here.
    EXPECT_EQ(Parse({"--time-scale", "0", "--fixed-dt", "1", "--frames", "0"}, edges).status,
              std::nullopt);
    EXPECT_EQ(edges.timeScale, 0.0f);
    // The same options are parsed into again, so the time scale goes from 0 to 100, which also
    // shows that a later parse replaces an earlier value.
    EXPECT_EQ(Parse({"--time-scale", "100", "--fixed-dt", "0.0001"}, edges).status, std::nullopt);
    EXPECT_EQ(edges.timeScale, 100.0f);
}

TEST(CommandLine, HelpListsEveryOptionAndVersionPrintsTheVersion) {
    AppOptions o;
    const Outcome help = Parse({"--help"}, o);
    // Help also ends the program, but as a success: status 0, with the text on the output stream.
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    EXPECT_EQ(help.out.rfind("Usage: lawnguard [options]\n\nAbout.\n", 0), 0u) << help.out;
    // The newline and two spaces put before each entry tie the match to the start of a listing
    // line, so a mention inside a description does not count. The character after the name or
    // placeholder shows that it ends there.
    for (const char* line :
         {"--headless ", "--data DIR ", "--user-dir DIR ", "--scene NAME ", "--frames N ",
          "--fixed-dt S ", "--seed N ", "--time-scale X ", "--input FILE ", "--screenshot FILE ",
          "--quit-after-first-frame\n", "--version ", "-h,--help "}) {
        EXPECT_NE(help.out.find(std::string("\n  ") + line), std::string::npos) << line;
    }
    // The engine's options come before the parser's own help entry.
    EXPECT_LT(help.out.find("--screenshot"), help.out.find("--help"));
    EXPECT_EQ(Parse({"-h"}, o).out, help.out);

    const Outcome version = Parse({"--version"}, o);
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "Lawnguard 9.9\n");
}

// The layer above declares its own options on the parser: they are read, checked and listed
// like the engine's, in their own group.
TEST(CommandLine, OptionsOfTheLayerAboveAreReadCheckedAndListed) {
    // Left empty until the option is given, so an absent stage can be told from a number.
    std::optional<int> stage;
    bool autoplay = false;
    // The parser writes straight into these locals through the captured references, so they must
    // outlive each parse. The declaration can be used three times because each call of `Parse`
    // builds a new parser.
    const auto declare = [&](CLI::App& cli) {
        // The text given with the range becomes part of the refusal: 0 lies below 1, so the
        // message reads "needs a stage from 1 to 99, not '0'".
        cli.add_option("--stage", stage, "start in stage N")
            ->type_name("N")
            ->group("Game options")
            ->check(CommandLine::NumberFrom<int>(1, 99, "a stage from 1 to 99"));
        cli.add_flag("--autoplay", autoplay, "let the bot play")->group("Game options");
    };
    AppOptions o;
    // Options of both layers are mixed in one command line, and each value reaches its own
    // variable.
    EXPECT_EQ(Parse({"--stage", "7", "--autoplay", "--headless"}, o, declare).status, std::nullopt);
    EXPECT_EQ(stage, 7);
    EXPECT_TRUE(autoplay);
    EXPECT_TRUE(o.headless);

    const Outcome bad = Parse({"--stage", "0"}, o, declare);
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("--stage: needs a stage from 1 to 99, not '0'"), std::string::npos);

    const Outcome help = Parse({"--help"}, o, declare);
    // The heading and its first option are searched for as one text, so the option has to stand
    // directly under its group.
    const size_t group = help.out.find("\nGame options:\n  --stage N ");
    ASSERT_NE(group, std::string::npos) << help.out;
    EXPECT_GT(group, help.out.find("--headless"));
    // The search starts at the group's position, so a match further up would not count.
    EXPECT_NE(help.out.find("  --autoplay ", group), std::string::npos);
    EXPECT_EQ(help.out.find("\n\n\n"), std::string::npos) << "one empty line between groups";
}

}  // namespace
