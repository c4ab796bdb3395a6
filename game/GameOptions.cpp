#include "game/GameOptions.h"

#include "engine/app/CommandLine.h"

namespace game {

void GameOptions::Declare(CLI::App& /*cli*/) {
    // No option of the game's own yet: the engine's options cover what the program offers today.
}

GameOptions& GameOptions::Current() {
    static GameOptions current;
    return current;
}

}  // namespace game
