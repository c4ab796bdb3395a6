#pragma once
// Command-line options of the program (`lawnguard --help` prints UsageText()).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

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
    bool showHelp = false;
    bool showVersion = false;

    // Parses argv; on failure returns false and sets `error`.
    static bool Parse(int argc, char** argv, AppOptions& out, std::string& error);
    static std::string UsageText(const std::string& program);
};

}  // namespace engine
