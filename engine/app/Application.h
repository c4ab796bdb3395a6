#pragma once
// The program's main loop: builds the world and its back-end modules from the options, then runs
// frames until a quit (window closed, World::RequestQuit, --frames, --quit-after-first-frame).
// Time per frame: the fixed --fixed-dt, or the real time since the last frame.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/AppModule.h"
#include "engine/app/AppOptions.h"
#include "engine/core/World.h"

namespace engine {

class Application {
public:
    explicit Application(AppOptions options);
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
    void AddModule(std::unique_ptr<AppModule> module);

    // Adds the platform's modules (video/input and audio: SDL, or null ones when headless) and
    // runs `start` once the world exists, then the loop. Returns the process exit code.
    int Run(const std::function<void(World&)>& start);

private:
    static inline Application* current_ = nullptr;
    AppOptions options_;
    std::unique_ptr<World> world_;
    std::vector<std::unique_ptr<AppModule>> modules_;
    int exitCode_ = 0;
    bool shutDown_ = false;
    void ShutdownModules();
};

// Implemented by the back ends: the modules the options ask for.
std::unique_ptr<AppModule> CreateVideoModule(const AppOptions& options);
std::unique_ptr<AppModule> CreateAudioModule(const AppOptions& options);
// Plays --input FILE: timed input events fed through the same path as the platform's.
std::unique_ptr<AppModule> CreateInputScriptModule(const AppOptions& options);

}  // namespace engine
