#include "engine/app/Application.h"

#include <SDL.h>

#include <cstdio>
#include <thread>
#include <utility>

#include "engine/app/EngineTypes.h"
#include "engine/assets/Assets.h"
#include "engine/core/FatalError.h"
#include "engine/core/Log.h"
#include "engine/render/RasterCache.h"

namespace engine {
namespace {

// The earliest time we can take: static initialisation of this translation unit, before main().
const std::chrono::steady_clock::time_point kProcessStart = std::chrono::steady_clock::now();

std::filesystem::path DefaultDataDir() {
    if (char* base = SDL_GetBasePath()) {
        std::filesystem::path p = std::filesystem::path(base) / "data";
        SDL_free(base);
        return p;
    }
    return std::filesystem::current_path() / "data";
}

std::filesystem::path DefaultUserDir() {
    if (char* pref = SDL_GetPrefPath("Lawnguard", "Lawnguard")) {
        std::filesystem::path p(pref);
        SDL_free(pref);
        return p;
    }
    return std::filesystem::current_path() / "user";
}

}  // namespace

Application::Application(AppOptions options, FailureNotice notice) try
    : options_(std::move(options)), notice_(std::move(notice)) {
    current_ = this;
    RegisterEngineTypes();
    world_ = std::make_unique<World>();
    world_->SetDataDir(options_.dataDir.empty() ? DefaultDataDir() : options_.dataDir);
    world_->SetUserDir(options_.userDir.empty() ? DefaultUserDir() : options_.userDir);
    // Fixed-step runs are repeatable only if every asynchronous load lands in a known frame.
    AssetsConfig assets;
    assets.completeNextFrame = options_.fixedDt > 0.0;
    world_->AddService<Assets>(*world_, std::move(assets));
    std::error_code ec;
    std::filesystem::create_directories(world_->UserDir(), ec);
    RasterCache::SetFolder(world_->UserDir() / "cache" / "raster");
    if (options_.seed) world_->Rng().Seed(*options_.seed);
    world_->SetTimeScale(options_.timeScale);
} catch (...) {
    if (current_ == this) current_ = nullptr;  // the members are gone; nothing may reach them
}

Application::~Application() {
    ShutdownModules();
    world_.reset();
    modules_.clear();
    if (current_ == this) current_ = nullptr;
}

void AppModule::FailRun() {
    if (Application* app = Application::Current()) app->SetExitCode(1);
}

int Application::Main(AppOptions options, const FailureNotice& notice,
                      const std::function<void(World&)>& start) {
    std::unique_ptr<Application> app;
    try {
        app = std::make_unique<Application>(options, notice);
    } catch (...) {
        bool logged = false;
        const std::string message = Escaped("Application start-up", notice, logged);
        TellPlayer(options, notice, message, logged, {});
        return 1;
    }
    return app->Run(start);
}

bool Application::Interactive(const AppOptions& options) {
    return !options.headless && options.frames < 0 && !options.quitAfterFirstFrame;
}

std::string Application::Escaped(const std::string& what, const FailureNotice& notice,
                                 bool& logged) {
    std::string line;
    try {
        throw;
    } catch (const FatalError& e) {
        logged = false;  // its thrower logged the detail; the player message is still to be said
        return e.PlayerMessage();
    } catch (const std::exception& e) {
        line = what + " failed: " + e.what();
    } catch (...) {
        line = what + " failed with a non-standard exception";
    }
    Log::Error(line);
    logged = true;
    return notice.unexpected + "\n\n" + line;
}

void Application::TellPlayer(const AppOptions& options, const FailureNotice& notice,
                             const std::string& message, bool logged,
                             const std::vector<std::unique_ptr<AppModule>>& modules) {
    if (Interactive(options)) {
        // No window (it never opened, or the failure came before it): the log says it.
        for (auto it = modules.rbegin(); it != modules.rend(); ++it) {
            if ((*it)->ShowMessage(notice.title, message, notice.button)) return;
        }
    }
    if (!logged) Log::Error(message);
}

void Application::ShutdownModules() {
    if (shutDown_) return;
    shutDown_ = true;
    for (auto it = modules_.rbegin(); it != modules_.rend(); ++it) {
        try {
            (*it)->Shutdown(*world_);
        } catch (...) {
            bool logged = false;
            Escaped(std::string((*it)->Name()) + " shutdown", notice_, logged);
            exitCode_ = 1;
        }
    }
}

std::string Application::Version() {
    return LAWNGUARD_VERSION;
}

double Application::SecondsSinceProcessStart() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - kProcessStart).count();
}

void Application::AddModule(std::unique_ptr<AppModule> module) {
    if (module) added_.push_back(std::move(module));
}

void Application::StartModule(std::unique_ptr<AppModule> module, std::string& stage) {
    if (!module) return;
    stage = std::string(module->Name()) + " start";
    module->Init(*world_, options_);
    modules_.push_back(std::move(module));
}

int Application::Run(const std::function<void(World&)>& start) {
    std::string stage;
    bool escaped = false;
    bool logged = false;
    std::string message;
    try {
        // Every platform module is prepared before any starts (AppModule::Prepare): the sound
        // device opens in the background while the window is made.
        std::unique_ptr<AppModule> platform[] = {CreateVideoModule(options_),
                                                 CreateAudioModule(options_),
                                                 CreateInputScriptModule(options_)};
        for (auto& module : platform) {
            stage = std::string(module->Name()) + " start";
            module->Prepare(*world_, options_);
        }
        for (auto& module : platform)
            StartModule(std::move(module), stage);
        std::vector<std::unique_ptr<AppModule>> added = std::move(added_);
        for (auto& module : added)
            StartModule(std::move(module), stage);
        stage = "Start-up";
        if (start) start(*world_);
        // Modules the start function added (the program's own input producers, say) start now,
        // before the first frame.
        added = std::exchange(added_, {});
        for (auto& module : added)
            StartModule(std::move(module), stage);
        stage = "Frame";
        Loop();
    } catch (...) {
        escaped = true;
        message = Escaped(stage, notice_, logged);
    }
    if (!escaped && world_->Failed()) {
        // Failed inside a frame: with a message of its own (logged by whoever failed, said to
        // the player here), or an unexpected exception (already logged with what failed).
        message = world_->FailureMessage();
        logged = message.empty();
        if (message.empty()) message = notice_.unexpected;
    }
    if (escaped || world_->Failed()) {
        exitCode_ = 1;
        TellPlayer(options_, notice_, message, logged, modules_);
    }
    ShutdownModules();  // a module's last work (a screenshot) may still set the exit code
    return exitCode_;
}

void Application::Loop() {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    const bool paced = [this] {
        for (const auto& m : modules_) {
            if (m->PacesFrames()) return true;
        }
        return false;
    }();
    int64_t frame = 0;
    while (!world_->QuitRequested()) {
        if (options_.frames >= 0 && frame >= options_.frames) break;
        for (const auto& m : modules_)
            m->BeginFrame(*world_);
        bool quit = false;
        for (const auto& m : modules_)
            quit = quit || m->WantsQuit();
        if (quit) break;

        const auto now = Clock::now();
        const double real = std::chrono::duration<double>(now - last).count();
        last = now;
        world_->Step(options_.fixedDt > 0.0 ? options_.fixedDt : real);

        bool presented = false;
        for (const auto& m : modules_)
            presented = m->EndFrame(*world_) || presented;
        ++frame;
        // The first screen is the first presented frame with nothing left loading: a screen
        // whose panels arrive by asynchronous loads counts once they are all there.
        const Assets* assets = world_->GetService<Assets>();
        const bool settled = assets == nullptr || assets->PendingCount() == 0;
        if (options_.quitAfterFirstFrame && presented && settled && !world_->Failed()) {
            std::printf("first frame: %.0f ms\n", SecondsSinceProcessStart() * 1000.0);
            std::fflush(stdout);
            break;
        }
        // Without vsync and without a fixed headless step, keep to about 60 frames a second.
        if (!paced && !(options_.headless && options_.fixedDt > 0.0)) {
            const auto target = now + std::chrono::microseconds(16667);
            std::this_thread::sleep_until(target);
        }
    }
}

}  // namespace engine
