#include "game/GameOptions.h"

#include "engine/app/CommandLine.h"

namespace game {

void GameOptions::Declare(CLI::App& cli) {
    cli.add_option("--stage", stage,
                   "open stage N's battle on the current profile, as a tap on its entry in the "
                   "stage list would; refused (exit status 2) when the profile has not reached "
                   "stage N or there is no such stage")
        ->type_name("N")
        ->group(kGroup)
        ->excludes("--scene")
        ->check(engine::CommandLine::NumberFrom<int>(1, 9999, "a stage number from 1 to 9999"));
}

GameOptions& GameOptions::Current() {
    static GameOptions current;
    return current;
}

}  // namespace game
