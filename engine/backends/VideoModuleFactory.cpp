// The video module the options ask for: a window, or the headless one. A run that asks for a
// window where none can be opened carries on headless (said once in the log).
#include "engine/app/Application.h"
#include "engine/backends/NullVideoModule.h"
#include "engine/backends/SdlVideoModule.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Starts SDL's video when prepared and opens the window when Init runs (the world exists only
// then), else stands in headless.
class WindowOrHeadless : public AppModule {
public:
    void Prepare(World&, const AppOptions&) override {
        window_ = std::make_unique<SdlVideoModule>();
        window_->StartVideo();
    }
    void Init(World& world, const AppOptions& options) override {
        std::unique_ptr<SdlVideoModule> window = std::move(window_);
        if (!window) window = std::make_unique<SdlVideoModule>();
        if (window->Open(world, options)) {
            active_ = std::move(window);
        } else {
            Log::Warning("No window: running headless");
            failed_ = std::move(window);  // keeps SDL's video started until Shutdown
            active_ = std::make_unique<NullVideoModule>();
            active_->Init(world, options);
        }
    }
    void BeginFrame(World& world) override { active_->BeginFrame(world); }
    bool EndFrame(World& world) override { return active_->EndFrame(world); }
    void Shutdown(World& world) override {
        active_->Shutdown(world);
        failed_.reset();
    }
    bool WantsQuit() const override { return active_->WantsQuit(); }
    bool PacesFrames() const override { return active_->PacesFrames(); }
    const char* Name() const override { return "Video"; }
    bool ShowMessage(const std::string& title, const std::string& text,
                     const std::string& button) override {
        return active_ && active_->ShowMessage(title, text, button);
    }

private:
    std::unique_ptr<SdlVideoModule> window_;  // between Prepare and Init
    std::unique_ptr<AppModule> active_;
    std::unique_ptr<SdlVideoModule> failed_;
};

}  // namespace

std::unique_ptr<AppModule> CreateVideoModule(const AppOptions& options) {
    if (options.headless) return std::make_unique<NullVideoModule>();
    return std::make_unique<WindowOrHeadless>();
}

}  // namespace engine
