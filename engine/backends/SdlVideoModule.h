#pragma once
// The windowed video module: a resizable, high-DPI aware SDL window with an accelerated,
// vsynced SDL_Renderer (software when no accelerated one exists; SDL_RENDER_DRIVER picks one).
// It owns the SDL event loop: every event goes to FeedSdlEvent, and the module itself handles
// quit, resizes (the letterboxed view follows the drawable size), F11 and Alt+Enter (desktop
// fullscreen on and off), device resets (textures are made again) and text input on request
// (TextInputService). Each frame is drawn and presented after the world's step; --screenshot
// renders the last frame into a 1920×1080 target when the run ends.

#include <chrono>
#include <memory>
#include <string>

#include "engine/app/AppModule.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

class SdlRenderBackend;
class DrawList;

class SdlVideoModule : public AppModule {
public:
    SdlVideoModule();
    ~SdlVideoModule() override;

    // Starts SDL's video and events (Open does it too if this was not called); false when
    // they could not start (logged).
    bool StartVideo();
    // False when SDL's video could not start or no window or renderer could be made (logged);
    // SDL's video stays started until Shutdown or destruction even then.
    bool Open(World& world, const AppOptions& options);

    void Init(World& world, const AppOptions& options) override;
    void BeginFrame(World& world) override;
    bool EndFrame(World& world) override;
    void Shutdown(World& world) override;
    bool WantsQuit() const override { return wantsQuit_; }
    bool PacesFrames() const override { return vsync_; }
    const char* Name() const override { return "Video"; }
    // Drawn in the window over the last frame (SdlMessageScreen.h).
    bool ShowMessage(const std::string& title, const std::string& text,
                     const std::string& button) override;

private:
    void UpdateViewSize(World& world);
    void ToggleFullscreen();
    bool SaveScreenshot(World& world);
    void CloseWindow();
    void Close();

    World* world_ = nullptr;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRenderBackend> backend_;
    std::unique_ptr<DrawList> list_;
    std::string screenshot_;
    // Some drivers report vsync and still return from present at once (Xvfb's GL does): frames
    // are also held to the display's refresh rate, so such a driver cannot spin the CPU.
    std::chrono::steady_clock::duration minFrame_{};
    std::chrono::steady_clock::time_point lastPresent_{};
    bool videoStarted_ = false;
    bool wantsQuit_ = false;
    bool vsync_ = false;
};

}  // namespace engine
