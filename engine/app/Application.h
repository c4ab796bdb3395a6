#pragma once
// The program's main loop: builds the world and its back-end modules from the options, then runs
// frames until a quit (window closed, World::RequestQuit, --frames, --quit-after-first-frame).
// Time per frame: the fixed --fixed-dt, or the real time since the last frame.
//
// Failures. Nothing escapes Main: an exception thrown by the application's construction, a
// module's start (AppModule::Init), the start function, a frame or the shutdown is logged with
// what failed ("Video start failed: ...") and ends the run; so does a failure reported inside a
// frame that the run cannot go on from (World::Fail, World::ReportFailure). A failed run tells
// the player why (a message in the window in an interactive run, drawn by the video module; the
// log otherwise, where the line that says what failed is often the whole story) and exits with
// status 1.
// An interactive run is one in a window without --frames or --quit-after-first-frame: a scripted
// or measured run never waits for somebody to close a box.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/AppModule.h"
#include "engine/app/AppOptions.h"
#include "engine/core/World.h"

namespace engine {

// What the player is told when a run fails, in the program's own words.
struct FailureNotice {
    std::string title = "Lawnguard";  // the message box's title
    // Said for a failure that has no message of its own (an exception the code did not expect);
    // the box adds the line that says what failed.
    std::string unexpected = "The program failed and has to close.";
    std::string button = "OK";  // the one button of the message
};

class Application {
public:
    // Constructs the application and runs it (Run); returns the exit status. Nothing escapes.
    static int Main(AppOptions options, const FailureNotice& notice,
                    const std::function<void(World&)>& start);

    explicit Application(AppOptions options, FailureNotice notice = {});
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* Current() { return current_; }
    // The version string, from the build ("1.0").
    static std::string Version();
    // Time since the process started (for start-up measurements).
    static double SecondsSinceProcessStart();

    World& GetWorld() { return *world_; }
    // A module that failed at something the user asked for (say, saving --screenshot) sets a
    // non-zero exit code; Run() returns it.
    void SetExitCode(int code) { exitCode_ = code; }
    const AppOptions& Options() const { return options_; }
    // A module of the program's own; it starts in Run, after the platform's (one added by Run's
    // start function starts right after that function, before the first frame). Modules hear
    // BeginFrame and EndFrame in the order they started.
    void AddModule(std::unique_ptr<AppModule> module);

    // Starts the platform's modules (video/input and audio: SDL, or null ones when headless),
    // then those added, runs `start` once they are there, then the loop. Returns the process
    // exit status (1 for a failed run, see above). Nothing escapes.
    int Run(const std::function<void(World&)>& start);

    // Whether a failure is told in a message box (an interactive run, see above).
    static bool Interactive(const AppOptions& options);

private:
    void StartModule(std::unique_ptr<AppModule> module, std::string& stage);
    void Loop();
    void ShutdownModules();
    // Logs the exception being handled, which ends the run, as the failure of `what`, and
    // returns what the player is told about it; `logged`: whether the log already says it.
    static std::string Escaped(const std::string& what, const FailureNotice& notice, bool& logged);
    // Tells the player `message` (a box over a module's window, any window, or the log), once the
    // loop is over and before the modules shut down. `logged`: the log already says it all.
    static void TellPlayer(const AppOptions& options, const FailureNotice& notice,
                           const std::string& message, bool logged,
                           const std::vector<std::unique_ptr<AppModule>>& modules);

    static inline Application* current_ = nullptr;
    AppOptions options_;
    FailureNotice notice_;
    std::unique_ptr<World> world_;
    std::vector<std::unique_ptr<AppModule>> added_;  // waiting for Run to start them
    std::vector<std::unique_ptr<AppModule>> modules_;
    int exitCode_ = 0;
    bool shutDown_ = false;
};

// Implemented by the back ends: the modules the options ask for.
std::unique_ptr<AppModule> CreateVideoModule(const AppOptions& options);
std::unique_ptr<AppModule> CreateAudioModule(const AppOptions& options);
// Plays --input FILE: timed input events fed through the same path as the platform's.
std::unique_ptr<AppModule> CreateInputScriptModule(const AppOptions& options);

}  // namespace engine
