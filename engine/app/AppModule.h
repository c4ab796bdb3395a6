#pragma once
// A back end or service plugged into the program's main loop (video and input, audio, ...).

#include <string>

namespace engine {

class World;
struct AppOptions;

class AppModule {
public:
    virtual ~AppModule() = default;
    // Runs for every module, in order, before any module's Init: starts the platform's
    // subsystems, and work that may run in the background meanwhile (opening the sound device
    // while the window and its renderer are made). Once every module is prepared, the main thread
    // starts and stops no further SDL subsystem until Shutdown.
    virtual void Prepare(World& /*world*/, const AppOptions& /*options*/) {}
    virtual void Init(World& /*world*/, const AppOptions& /*options*/) {}
    // Before each frame's World::Step (poll platform events, play scripted input).
    virtual void BeginFrame(World& /*world*/) {}
    // After each frame (present; true when a frame reached the screen or off-screen target).
    virtual bool EndFrame(World& /*world*/) { return false; }
    // Before the world goes away (save a screenshot, close devices).
    virtual void Shutdown(World& /*world*/) {}
    // The platform asked to quit (window closed).
    virtual bool WantsQuit() const { return false; }
    // True when presenting waits for the display (no extra frame pacing needed).
    virtual bool PacesFrames() const { return false; }
    // What the log calls the module ("Video start failed: ...").
    virtual const char* Name() const { return "Module"; }
    // Shows the player an error message in the module's window, with one button to close it,
    // and returns once it is closed; false when the module has no window to show it in.
    virtual bool ShowMessage(const std::string& /*title*/, const std::string& /*text*/,
                             const std::string& /*button*/) {
        return false;
    }

protected:
    // Something the user asked for failed (the process then exits with status 1).
    static void FailRun();
};

}  // namespace engine
