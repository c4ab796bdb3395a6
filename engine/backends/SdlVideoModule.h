#pragma once
// The windowed video module: a resizable, high-DPI aware SDL window with an accelerated,
// vsynced SDL_Renderer (software when no accelerated one exists; SDL_RENDER_DRIVER picks one).
// It owns the SDL event loop: every event goes to FeedSdlEvent, and the module itself handles
// quit, resizes (the letterboxed view follows the drawable size, fed through Input::FeedResize),
// F11 and Alt+Enter (desktop fullscreen on and off; Device::SetFullscreen asks the same), device
// resets (textures are made again), text input on request (TextInputService), and the audio
// device coming and going (AudioSystem::DeviceRemoved / DeviceAdded).
//
// Window manners:
// - The window opens where it was last closed, at that size, maximised or fullscreen as it was
//   (WindowPlacement.h: kept in the per-user folder's settings store, saved when fullscreen
//   changes and when the run ends).
// - A move to another display, a display's change (resolution, orientation, density) and a
//   resize all re-read the drawable size, so the letterbox stays right; the frame pacing follows
//   the display's refresh rate.
// - A minimised or hidden window draws nothing; frames go on at a low rate (kHiddenFrameSeconds)
//   so the game keeps time without spinning the CPU.
// - A resize asked for by an input script (Input::FeedResize with a size the window does not
//   have) resizes the real window.
// Each frame is drawn and presented after the world's step; --screenshot renders the last frame
// into a 1920×1080 target when the run ends.

#include <chrono>
#include <memory>
#include <string>
#include <utility>

#include "engine/app/AppModule.h"
#include "engine/backends/WindowPlacement.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace engine {

class SdlRenderBackend;
class DrawList;
class SettingsStore;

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

    // Frames of a minimised or hidden window come this far apart.
    static constexpr double kHiddenFrameSeconds = 0.05;

    SDL_Window* Window() const { return window_; }
    // The placement that would be saved now.
    const WindowPlacement& Placement() const { return placement_; }

private:
    void HandleWindowEvent(World& world, const SDL_Event& e);
    void UpdateViewSize(World& world);
    void UpdatePacing();
    void RememberPlacement();
    void SavePlacement();
    bool SetFullscreen(bool on);
    void ToggleFullscreen();
    void FollowScriptedResize(World& world);
    bool WindowShown(World& world) const;
    bool SaveScreenshot(World& world);
    void CloseWindow();
    void Close();

    World* world_ = nullptr;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRenderBackend> backend_;
    std::unique_ptr<DrawList> list_;
    std::string screenshot_;
    std::unique_ptr<SettingsStore> store_;  // where the placement is kept (none: not kept)
    WindowPlacement placement_;
    std::pair<int, int> fedSize_{0, 0};  // the drawable size this module fed last (pixels)
    // Some drivers report vsync and still return from present at once (Xvfb's GL does): frames
    // are also held to the display's refresh rate, so such a driver cannot spin the CPU.
    std::chrono::steady_clock::duration minFrame_{};
    std::chrono::steady_clock::time_point lastPresent_{};
    bool videoStarted_ = false;
    bool wantsQuit_ = false;
    bool vsync_ = false;
};

}  // namespace engine
