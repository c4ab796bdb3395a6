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

namespace CLI {
class App;
}

namespace game {

struct GameOptions {
    static constexpr const char* kGroup = "Game options";

    // --stage N: open stage N's battle on the current profile at start-up, as a tap on its entry
    // in the stage list would (refused with status 2 when the list would not show it: GameApp).
    std::optional<int> stage;

    // Declares the options on `cli`, each bound to its field of this object.
    void Declare(CLI::App& cli);

    // The running program's options: the defaults until RunLawnguard has read the command line.
    static GameOptions& Current();
};

}  // namespace game
