#include "game/GameOptions.h"

#include "engine/app/CommandLine.h"

namespace game {

void GameOptions::Declare(CLI::App& cli) {
    // Not with --scene (RunLawnguard refuses the pair: CLI11's own "excludes" would crowd the
    // help line).
    cli.add_option("--stage", stage,
                   "open stage N's battle on the current profile, as a tap on its entry in\n"
                   "the stage list would; refused (exit status 2) when the profile has not\n"
                   "reached stage N or there is no such stage; not with --scene")
        ->type_name("N")
        ->group(kGroup)
        ->check(engine::CommandLine::NumberFrom<int>(1, 9999, "a stage number from 1 to 9999"));
}

GameOptions& GameOptions::Current() {
    static GameOptions current;
    return current;
}

}  // namespace game
