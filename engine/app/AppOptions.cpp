#include "engine/app/AppOptions.h"

#include <charconv>
#include <cstring>
#include <string_view>

namespace engine {
namespace {
template <class T>
bool ParseValue(std::string_view text, T& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size() && !text.empty();
}
}  // namespace

bool AppOptions::Parse(int argc, char** argv, AppOptions& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        auto value = [&](std::string_view& v) {
            if (i + 1 >= argc) {
                error = std::string(arg) + " needs a value";
                return false;
            }
            v = argv[++i];
            return true;
        };
        std::string_view v;
        if (arg == "--headless") {
            out.headless = true;
        } else if (arg == "--help" || arg == "-h") {
            out.showHelp = true;
        } else if (arg == "--version") {
            out.showVersion = true;
        } else if (arg == "--quit-after-first-frame") {
            out.quitAfterFirstFrame = true;
        } else if (arg == "--data") {
            if (!value(v)) return false;
            out.dataDir = std::string(v);
        } else if (arg == "--user-dir") {
            if (!value(v)) return false;
            out.userDir = std::string(v);
        } else if (arg == "--scene") {
            if (!value(v)) return false;
            out.scene = std::string(v);
        } else if (arg == "--input") {
            if (!value(v)) return false;
            out.inputScript = std::string(v);
        } else if (arg == "--screenshot") {
            if (!value(v)) return false;
            out.screenshot = std::string(v);
        } else if (arg == "--frames") {
            if (!value(v)) return false;
            if (!ParseValue(v, out.frames) || out.frames < 0) {
                error = "--frames needs a whole number of frames, not '" + std::string(v) + "'";
                return false;
            }
        } else if (arg == "--fixed-dt") {
            if (!value(v)) return false;
            if (!ParseValue(v, out.fixedDt) || !(out.fixedDt > 0.0) || out.fixedDt > 1.0) {
                error =
                    "--fixed-dt needs seconds per frame in (0, 1], not '" + std::string(v) + "'";
                return false;
            }
        } else if (arg == "--seed") {
            if (!value(v)) return false;
            uint64_t seed = 0;
            if (!ParseValue(v, seed)) {
                error = "--seed needs a whole number, not '" + std::string(v) + "'";
                return false;
            }
            out.seed = seed;
        } else if (arg == "--time-scale") {
            if (!value(v)) return false;
            if (!ParseValue(v, out.timeScale) || out.timeScale < 0.0f) {
                error = "--time-scale needs a number >= 0, not '" + std::string(v) + "'";
                return false;
            }
        } else {
            error = "unknown option '" + std::string(arg) + "' (see --help)";
            return false;
        }
    }
    return true;
}

std::string AppOptions::UsageText(const std::string& program) {
    return "Usage: " + program + R"( [options]

Lawnguard: hold the lawn against waves of zombies.

Options:
  --headless             run without a window or audio device
  --data DIR             packaged data folder (default: "data" beside the program)
  --user-dir DIR         per-user folder for saved progress (default: the platform's
                         preference folder)
  --scene NAME           start in scene NAME (a file scenes/NAME.xml of the data folder)
  --frames N             quit after N frames
  --fixed-dt S           every frame advances exactly S seconds (deterministic runs; with
                         --headless, frames run as fast as the machine allows)
  --seed N               seed of the shared random generator
  --time-scale X         game-time speed (1 normal, 0 paused)
  --input FILE           play a script of timed input events (see README.md)
  --screenshot FILE      save the last frame as PNG before quitting
  --quit-after-first-frame
                         print "first frame: N ms" (process start to the first presented
                         frame of the first screen, once nothing is loading) and quit
  --version              print the version and quit
  --help                 print this text and quit
)";
}

}  // namespace engine
