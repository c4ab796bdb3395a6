#pragma once
// The game's own command-line options, declared on the engine's parser (engine/app/CommandLine.h)
// after the engine's options (engine/app/AppOptions.h), which the engine alone knows. Game code
// reads them through GameOptions::Current() once the program has read its command line.
//
// Adding a game option is one change here: a field below, and one line in Declare
// (GameOptions.cpp) that names the option, binds it to the field, describes it for --help and
// checks its value, e.g.
//
//   std::optional<int> stage;  // start in this stage's battle
//   cli.add_option("--stage", stage, "start in the battle of stage N")
//       ->type_name("N")->group(kGroup)
//       ->check(engine::CommandLine::NumberFrom<int>(1, 999, "a stage number from 1 to 999"));
//
// --help lists them under "Game options", after the engine's.

#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace game {

struct GameOptions {
    static constexpr const char* kGroup = "Game options";

    // --stage N: open stage N's battle on the current profile at start-up, as a tap on its entry
    // in the stage list would (refused with status 2 when the list would not show it: GameApp).
    std::optional<int> stage;

    // Stages first..last, both included, in order.
    struct StageSpan {
        int first = 1;
        int last = 1;
        bool operator==(const StageSpan&) const = default;
    };
    enum class Strategy { Default, Idle };

    // --autoplay: the bot plays (game/bot/AutoplayBot.h): from the launcher through the stage
    // list, each stage's card selection, battle and end panels, as a player's taps would.
    bool autoplay = false;
    // --strategy default|idle: how the bot plays a battle (idle: picks a hand, starts, waits).
    Strategy strategy = Strategy::Default;
    // --stages A-B (or N): the stages the run plays, one line each on standard output, then the
    // run ends (game/bot/StageRun.h). With --autoplay the default is every stage of the table.
    std::optional<StageSpan> stages;
    // --record FILE: what reaches the input, written as an --input script with the seed and
    // fixed step to replay it with in its first line.
    std::string record;

    // "A-B" or "N" with 1 <= A <= B <= 9999; nothing for any other text.
    static std::optional<StageSpan> ParseStageSpan(const std::string& text);

    // Declares the options on `cli`, each bound to its field of this object.
    void Declare(CLI::App& cli);

    // The running program's options: the defaults until RunLawnguard has read the command line.
    static GameOptions& Current();
};

}  // namespace game
