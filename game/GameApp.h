#pragma once
// The program: registers the game's components with the engine and runs the main loop with the
// command-line options. main() only calls this, so tests can run the whole program in-process.

namespace game {

int RunLawnguard(int argc, char** argv);

}  // namespace game
