/*
 * Binds the engine's command-line options to the fields of an AppOptions, so that parsing writes
 * straight into them. An option that is not given leaves its field at the default, which is how
 * later code tells "absent" from a real value. Numeric options also carry a range check.
 */
#include "engine/app/AppOptions.h"

#include <limits>

#include "engine/app/CommandLine.h"

namespace engine {

void AppOptions::Declare(CLI::App& cli) {
    using Check = CommandLine;
    cli.add_flag("--headless", headless, "run without a window or audio device");
    cli.add_option("--data", dataDir, "packaged data folder (default: \"data\" beside the program)")
        ->type_name("DIR");
    cli.add_option("--user-dir", userDir,
                   "per-user folder for saved progress (default: the platform's\n"
                   "preference folder)")
        ->type_name("DIR");
    cli.add_option("--scene", scene,
                   "start in scene NAME (a file scenes/NAME.xml of the data folder)")
        ->type_name("NAME");
    // Zero is accepted and ends the main loop before its first frame, since 0 >= 0 already holds
    // there. The default of -1, meaning no limit, lies outside the checked range.
    cli.add_option("--frames", frames, "quit after N frames")
        ->type_name("N")
        ->check(Check::NumberFrom<int64_t>(0, std::numeric_limits<int64_t>::max(),
                                           "a whole number of frames"));
    // The lower bound is above zero, so a given step can't be mistaken for the default 0, which
    // selects real time.
    cli.add_option("--fixed-dt", fixedDt,
                   "every frame advances exactly S seconds, from 0.0001 to 1 (deterministic\n"
                   "runs; with --headless, frames run as fast as the machine allows)")
        ->type_name("S")
        ->check(Check::NumberFrom<double>(kMinFixedDt, kMaxFixedDt,
                                          "seconds per frame from 0.0001 to 1"));
    // The field is optional, so seed 0 counts as given and still seeds the generator.
    cli.add_option("--seed", seed, "seed of the shared random generator")
        ->type_name("N")
        ->check(
            Check::NumberFrom<uint64_t>(0, std::numeric_limits<uint64_t>::max(), "a whole number"));
    cli.add_option("--time-scale", timeScale, "game-time speed (1 normal, 0 paused, at most 100)")
        ->type_name("X")
        ->check(Check::NumberFrom<double>(0.0, kMaxTimeScale, "a number from 0 to 100"));
    cli.add_option("--input", inputScript, "play a script of timed input events (see README.md)")
        ->type_name("FILE");
    cli.add_option("--screenshot", screenshot, "save the last frame as PNG before quitting")
        ->type_name("FILE");
    cli.add_flag("--quit-after-first-frame", quitAfterFirstFrame,
                 "print \"first frame: N ms\" (process start to the first presented\n"
                 "frame of the first screen, once nothing is loading) and quit");
}

}  // namespace engine
