#pragma once
// The engine's command-line options (`lawnguard --help` lists them), read by CommandLine.h.
//
// Adding an engine option is one change here: a field below, and one line in Declare
// (AppOptions.cpp) that names the option, binds it to the field, describes it for --help and
// checks its value. Options of the game are declared by the game layer the same way, on the
// same parser (CommandLine::Parser, game/GameOptions.h); the engine never knows them.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/FrameTime.h"

namespace CLI {
class App;
}

namespace engine {

struct AppOptions {
    bool headless = false;          // no window, no audio device
    std::filesystem::path dataDir;  // packaged data folder; empty: "data" beside the binary
    std::filesystem::path userDir;  // per-user folder; empty: the platform's preference path
    int64_t frames = -1;            // quit after this many frames (-1: run until quit)
    double fixedDt = 0.0;           // seconds per frame; 0: real time
    std::optional<uint64_t> seed;   // the shared random generator's seed
    float timeScale = 1.0f;
    std::string scene;                 // start scene; empty: the program's default
    std::string inputScript;           // timed input events to play (see README)
    std::string screenshot;            // save the last frame as PNG before quitting
    bool quitAfterFirstFrame = false;  // print "first frame: N ms" and quit

    // The bounds a value must keep (finite, within them; anything else is refused as a bad
    // option). A time scale beyond kMaxTimeScale or a frame shorter than kMinFixedDt is a typing
    // slip, not a run anyone wants: the frame-advance cap would swallow the extra speed anyway.
    static constexpr double kMaxTimeScale = engine::kMaxTimeScale;  // what World accepts
    static constexpr double kMinFixedDt = 0.0001;
    static constexpr double kMaxFixedDt = 1.0;

    // Declares the options on `cli`, each bound to its field of this object (which must outlive
    // the parse), in the order --help lists them.
    void Declare(CLI::App& cli);
};

}  // namespace engine
