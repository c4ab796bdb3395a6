#pragma once
// The device and application services of a world: the version string, opening a web page in the
// system browser, quitting, keeping the screen awake, the multi-touch switch, the shared random
// generator and a full collection of unreferenced memory.
//
//   engine::Device& device = engine::Device::Of(world);
//   device.KeepScreenAwake(true);
//   device.SetMultiTouchEnabled(false);

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Random.h"
#include "engine/core/World.h"

namespace engine {

class Device : public WorldService {
public:
    explicit Device(World& world) : world_(world) {}
    // The world's device service, created on first use.
    static Device& Of(World& world);

    // The build's version ("1.0": the CMake project version's major.minor).
    static std::string Version();

    // Opens an http:// or https:// address in the system browser through SDL (no shell, no
    // command line is built). Anything else (other schemes, spaces, control characters) is
    // refused with an error in the log. Headless runs log the address instead of opening it.
    // Returns whether the address was handed on.
    static bool OpenUrl(std::string_view url);
    // What OpenUrl hands valid addresses to (SDL_OpenURL by default); tests replace it. An empty
    // function restores the default.
    using UrlOpener = std::function<bool(const std::string&)>;
    static void SetUrlOpener(UrlOpener opener);
    static bool IsWebAddress(std::string_view url);
    // Opens a page shipped in the data folder (a relative path inside it, e.g.
    // "about/index.html", never one that leaves it) in the system browser as a file:// URL, with
    // an optional query ("v=1.0"). Same opener and headless rule as OpenUrl.
    bool OpenDataPage(std::string_view relativePath, std::string_view query = {});
    // The file:// URL of a file, percent-encoded.
    static std::string FileUrl(const std::filesystem::path& file);

    // Ends the main loop after the current frame.
    void Quit() { world_.RequestQuit(); }

    // Keeps the display from dimming or locking while the game runs (SDL's screen saver switch;
    // remembered for a video back end that starts later).
    void KeepScreenAwake(bool awake);
    bool ScreenKeptAwake() const { return keepAwake_; }

    // Desktop fullscreen: the window covers its display. The window's video module carries it
    // out and reports changes made another way (F11, Alt+Enter); headless runs only keep the
    // flag. The choice is remembered between runs with the window's place and size.
    bool Fullscreen() const { return fullscreen_; }
    void SetFullscreen(bool on);
    // For the video module: what applies a change (true when the window now shows it), and the
    // state the window is in.
    void SetFullscreenHandler(std::function<bool(bool)> handler) {
        fullscreenHandler_ = std::move(handler);
    }
    void ReportFullscreen(bool on) { fullscreen_ = on; }

    // Whether touches beyond the first finger should reach the game. Kept for a later input back
    // end with several pointers: today's input has one pointer, which follows the first finger
    // whatever this says, so further fingers are ignored (Input::FeedTouch), as with multi-touch
    // off (the default, and what the launcher sets).
    void SetMultiTouchEnabled(bool enabled) { multiTouch_ = enabled; }
    bool MultiTouchEnabled() const { return multiTouch_; }

    // The world's shared generator (seeded by --seed): Range(float, float) is uniform over the
    // closed range, Range(int, int) over the half-open one.
    Random& Rng() { return world_.Rng(); }

    // Gives free heap pages back to the system where the C library allows it. Loaded assets stay
    // cached for the run (Assets::ReleaseUnreferenced drops unused ones on request). Safe to call
    // at any time outside a pass; it may find nothing to do.
    void CollectMemory();

private:
    static bool OpenChecked(const std::string& address);
    World& world_;
    bool keepAwake_ = false;
    bool multiTouch_ = false;
    bool fullscreen_ = false;
    std::function<bool(bool)> fullscreenHandler_;
};

}  // namespace engine
