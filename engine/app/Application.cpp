#include "engine/app/Application.h"

#include <SDL.h>

#include <cstdio>
#include <thread>

#include "engine/app/EngineTypes.h"
#include "engine/assets/Assets.h"
#include "engine/render/RasterCache.h"
#include "engine/core/Log.h"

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

Application::Application(AppOptions options) : options_(std::move(options)) {
    current_ = this;
    RegisterEngineTypes();
    world_ = std::make_unique<World>();
    world_->SetDataDir(options_.dataDir.empty() ? DefaultDataDir() : options_.dataDir);
    world_->SetUserDir(options_.userDir.empty() ? DefaultUserDir() : options_.userDir);
    std::error_code ec;
    std::filesystem::create_directories(world_->UserDir(), ec);
    RasterCache::SetFolder(world_->UserDir() / "cache" / "raster");
    if (options_.seed) world_->Rng().Seed(*options_.seed);
    world_->SetTimeScale(options_.timeScale);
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

void Application::ShutdownModules() {
    if (shutDown_) return;
    shutDown_ = true;
    for (auto it = modules_.rbegin(); it != modules_.rend(); ++it)
        (*it)->Shutdown(*world_);
}

std::string Application::Version() {
    return LAWNGUARD_VERSION;
}

double Application::SecondsSinceProcessStart() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - kProcessStart).count();
}

void Application::AddModule(std::unique_ptr<AppModule> module) {
    if (!module) return;
    module->Init(*world_, options_);
    modules_.push_back(std::move(module));
}

int Application::Run(const std::function<void(World&)>& start) {
    AddModule(CreateVideoModule(options_));
    AddModule(CreateAudioModule(options_));
    AddModule(CreateInputScriptModule(options_));
    if (start) World::Guarded("Start-up", [&] { start(*world_); });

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
        if (options_.quitAfterFirstFrame && presented && settled) {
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
    ShutdownModules();  // a module's last work (a screenshot) may still set the exit code
    return exitCode_;
}

}  // namespace engine
