#include "engine/backends/SdlVideoModule.h"

#include <SDL.h>
#include <SDL_image.h>

#include <thread>
#include <vector>

#include "engine/app/AppOptions.h"
#include "engine/app/Device.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backends/OffscreenRenderer.h"
#include "engine/backends/SdlEventTranslator.h"
#include "engine/backends/SdlMessageScreen.h"
#include "engine/backends/SdlRenderBackend.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/TextInputService.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderService.h"
#include "engine/render/RenderStats.h"
#include "engine/render/ScreenView.h"
#include "engine/render/TextRenderer.h"
#include "engine/settings/SettingsStore.h"

namespace engine {
namespace {

TargetView ViewOf(const ScreenView& view) {
    return {view.ViewportX(), view.ViewportY(), view.Scale(), view.WindowWidth(),
            view.WindowHeight()};
}

// The usable bounds of every display, in points.
std::vector<WindowPlacement::Rect> Displays() {
    std::vector<WindowPlacement::Rect> out;
    const int n = SDL_GetNumVideoDisplays();
    for (int i = 0; i < n; ++i) {
        SDL_Rect r{};
        if (SDL_GetDisplayUsableBounds(i, &r) == 0 && r.w > 0 && r.h > 0) {
            out.push_back({r.x, r.y, r.w, r.h});
        }
    }
    return out;
}

std::chrono::steady_clock::duration Seconds(double s) {
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(s));
}

}  // namespace

SdlVideoModule::SdlVideoModule() : list_(std::make_unique<DrawList>()) {}
SdlVideoModule::~SdlVideoModule() {
    Close();
}

bool SdlVideoModule::StartVideo() {
    if (videoStarted_) return true;
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("Video could not start: ") + SDL_GetError());
        return false;
    }
    videoStarted_ = true;
    return true;
}

bool SdlVideoModule::Open(World& world, const AppOptions& options) {
    RegisterRenderComponents();
    world_ = &world;
    screenshot_ = options.screenshot;
    if (!StartVideo()) return false;
    if (!world.UserDir().empty()) {
        store_ = std::make_unique<SettingsStore>(world.UserDir());
        placement_ = WindowPlacement::Load(*store_);
    }
    placement_.FitTo(Displays());
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (placement_.maximized) flags |= SDL_WINDOW_MAXIMIZED;
    if (placement_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const int centred = static_cast<int>(SDL_WINDOWPOS_CENTERED);
    window_ = SDL_CreateWindow("Lawnguard", placement_.x.value_or(centred),
                               placement_.y.value_or(centred), placement_.width, placement_.height,
                               flags);
    if (!window_) {
        Log::Error(std::string("The window could not be opened: ") + SDL_GetError());
        CloseWindow();
        return false;
    }
    renderer_ =
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) {
        Log::Error(std::string("No renderer for the window: ") + SDL_GetError());
        CloseWindow();
        return false;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        Log::Info(std::string("Renderer: ") + info.name + (vsync_ ? ", vsync" : ""));
    }
    UpdatePacing();
    backend_ = std::make_unique<SdlRenderBackend>(renderer_);
    Device& device = Device::Of(world);
    device.ReportFullscreen((SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0);
    device.SetFullscreenHandler([this](bool on) { return SetFullscreen(on); });
    SDL_StopTextInput();  // on only while a text field asks for it
    RenderService::Of(world);
    TextInputService::Of(world).SetPlatformListener([this](bool active, const DesignRect& area) {
        if (!window_) return;
        if (!active) {
            SDL_StopTextInput();
            return;
        }
        // The IME wants the field's place in window points.
        World* w = World::Current();
        if (w) {
            const ScreenView& view = ScreenView::Of(*w);
            const Vec2 p = view.DesignToWindow({area.x, area.y});
            const float toPoints = 1.0f / view.PixelsPerPoint();
            SDL_Rect r{static_cast<int>(p.x * toPoints), static_cast<int>(p.y * toPoints),
                       static_cast<int>(area.w * view.Scale() * toPoints),
                       static_cast<int>(area.h * view.Scale() * toPoints)};
            SDL_SetTextInputRect(&r);
        }
        SDL_StartTextInput();
    });
    UpdateViewSize(world);
    return true;
}

void SdlVideoModule::Init(World& world, const AppOptions& options) {
    Open(world, options);
}

void SdlVideoModule::CloseWindow() {
    // The world may be gone by the module's destruction: it is let go of here, where it lives.
    if (world_ && window_) {
        if (Device* device = world_->GetService<Device>()) device->SetFullscreenHandler(nullptr);
    }
    world_ = nullptr;
    backend_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    renderer_ = nullptr;
    window_ = nullptr;
}

void SdlVideoModule::Close() {
    CloseWindow();
    store_.reset();
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    videoStarted_ = false;
}

void SdlVideoModule::UpdateViewSize(World& world) {
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    SDL_GetWindowSize(window_, &ww, &wh);
    // The density first: pointer events fed after the resize are converted with it.
    if (ww > 0 && pw > 0) {
        ScreenView::Of(world).SetPixelsPerPoint(static_cast<float>(pw) / static_cast<float>(ww));
    }
    if (pw > 0 && ph > 0) fedSize_ = {pw, ph};
    Input::Of(world).FeedResize(pw, ph);
}

void SdlVideoModule::UpdatePacing() {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    const int hz =
        (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
            ? mode.refresh_rate
            : 60;
    minFrame_ = Seconds(1.0 / hz);
}

void SdlVideoModule::RememberPlacement() {
    if (!window_) return;
    const Uint32 flags = SDL_GetWindowFlags(window_);
    if (flags & SDL_WINDOW_MINIMIZED) return;  // neither its size nor its place means anything
    placement_.fullscreen = (flags & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (placement_.fullscreen) return;  // maximised or not, as it was before
    placement_.maximized = (flags & SDL_WINDOW_MAXIMIZED) != 0;
    if (placement_.maximized) return;
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    SDL_GetWindowSize(window_, &w, &h);
    if (w < WindowPlacement::kMinWidth || h < WindowPlacement::kMinHeight) return;
    placement_.x = x;
    placement_.y = y;
    placement_.width = w;
    placement_.height = h;
}

void SdlVideoModule::SavePlacement() {
    if (!store_ || !window_) return;
    RememberPlacement();
    if (!placement_.Save(*store_)) Log::Warning("The window's place and size were not saved");
}

bool SdlVideoModule::SetFullscreen(bool on) {
    if (!window_) return false;
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (full == on) return true;
    RememberPlacement();  // the windowed size and place to come back to
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("Fullscreen could not be toggled: ") + SDL_GetError());
        return false;
    }
    if (world_) Device::Of(*world_).ReportFullscreen(on);
    placement_.fullscreen = on;
    if (!on && !placement_.maximized) {
        // Back to the windowed size and place of before (not every driver restores them).
        SDL_SetWindowSize(window_, placement_.width, placement_.height);
        if (placement_.x && placement_.y) {
            SDL_SetWindowPosition(window_, *placement_.x, *placement_.y);
        }
    }
    if (store_ && !placement_.Save(*store_)) {
        Log::Warning("The window's place and size were not saved");
    }
    return true;
}

void SdlVideoModule::ToggleFullscreen() {
    SetFullscreen((SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == 0);
}

void SdlVideoModule::HandleWindowEvent(World& world, const SDL_Event& e) {
    switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            UpdateViewSize(world);
            RememberPlacement();
            break;
        case SDL_WINDOWEVENT_MOVED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            // Another display may have another density and refresh rate.
            UpdateViewSize(world);
            UpdatePacing();
            RememberPlacement();
            break;
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
            RememberPlacement();
            break;
        default:
            break;
    }
}

void SdlVideoModule::BeginFrame(World& world) {
    if (!window_) return;
    Input& input = Input::Of(world);
    ScreenView& view = ScreenView::Of(world);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                wantsQuit_ = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.windowID == SDL_GetWindowID(window_)) HandleWindowEvent(world, e);
                break;
            case SDL_DISPLAYEVENT:  // a display turned, or one plugged in or out
                UpdateViewSize(world);
                UpdatePacing();
                break;
            case SDL_KEYDOWN:
                if (!e.key.repeat &&
                    (e.key.keysym.sym == SDLK_F11 ||
                     (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)))) {
                    ToggleFullscreen();
                }
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                backend_->ReleaseTextures();
                break;
            case SDL_AUDIODEVICEADDED:
            case SDL_AUDIODEVICEREMOVED:
                if (e.adevice.iscapture == 0) {
                    AudioSystem& audio = AudioSystem::Of(world);
                    if (e.type == SDL_AUDIODEVICEADDED) {
                        audio.DeviceAdded();
                    } else if (AudioDevice::IsPlaybackDeviceId(e.adevice.which)) {
                        audio.DeviceRemoved();
                    }
                }
                break;
            default:
                break;
        }
        FeedSdlEvent(e, input, view);
    }
}

void SdlVideoModule::FollowScriptedResize(World& world) {
    if (!Input::Of(world).ResizedThisFrame()) return;
    // A size this module did not feed came from somewhere else: a script.
    const ScreenView& view = ScreenView::Of(world);
    if (view.WindowWidth() == fedSize_.first && view.WindowHeight() == fedSize_.second) return;
    if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED)) {
        SDL_RestoreWindow(window_);
        SetFullscreen(false);
    }
    const float ppp = view.PixelsPerPoint();
    SDL_SetWindowSize(window_, static_cast<int>(static_cast<float>(view.WindowWidth()) / ppp),
                      static_cast<int>(static_cast<float>(view.WindowHeight()) / ppp));
    // Whatever size the window took (a window manager may refuse one), the view shows it.
    UpdateViewSize(world);
}

bool SdlVideoModule::WindowShown(World& world) const {
    const Uint32 flags = SDL_GetWindowFlags(window_);
    return (flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0 &&
           Input::Of(world).IsVisible();
}

bool SdlVideoModule::EndFrame(World& world) {
    if (!window_) return false;
    FollowScriptedResize(world);
    if (!WindowShown(world)) {
        // Nothing to see: nothing is drawn, and there is no vsync to wait for either.
        const auto due = lastPresent_ + Seconds(kHiddenFrameSeconds);
        if (std::chrono::steady_clock::now() < due) std::this_thread::sleep_until(due);
        lastPresent_ = std::chrono::steady_clock::now();
        return false;
    }
    RenderService::Of(world).BuildFrame(*list_);
    RenderStats* stats = world.GetService<RenderStats>();
    backend_->MeasureFill(stats != nullptr);
    backend_->Draw(*list_, ViewOf(ScreenView::Of(world)), &TextRenderer::Of(world));
    if (stats) {
        stats->last = backend_->Fill();
        ++stats->frames;
    }
    SDL_RenderPresent(renderer_);
    if (vsync_) {
        const auto due = lastPresent_ + minFrame_;
        if (std::chrono::steady_clock::now() < due) std::this_thread::sleep_until(due);
        lastPresent_ = std::chrono::steady_clock::now();
    }
    return true;
}

bool SdlVideoModule::SaveScreenshot(World& world) {
    constexpr int kW = 1920, kH = 1080;
    SDL_Texture* target =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kW, kH);
    if (!target || SDL_SetRenderTarget(renderer_, target) != 0) {
        if (target) SDL_DestroyTexture(target);
        return engine::SaveScreenshot(world, screenshot_);  // no render targets: draw in software
    }
    RenderService::Of(world).BuildFrame(*list_);
    if (!backend_->Draw(*list_, TargetView{0.0f, 0.0f, 1.0f, kW, kH}, &TextRenderer::Of(world),
                        target)) {
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_DestroyTexture(target);
        Log::Error("Screenshot '" + screenshot_ + "' not saved: the frame could not be drawn");
        return false;
    }
    std::vector<uint8_t> pixels(static_cast<size_t>(kW) * kH * 4);
    const bool read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                           pixels.data(), kW * 4) == 0;
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_DestroyTexture(target);
    if (!read) {
        Log::Error(std::string("Screenshot could not be read back: ") + SDL_GetError());
        return false;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), kW, kH, 32, kW * 4,
                                                              SDL_PIXELFORMAT_ARGB8888);
    const bool saved = surface && IMG_SavePNG(surface, screenshot_.c_str()) == 0;
    if (surface) SDL_FreeSurface(surface);
    if (!saved) {
        Log::Error("Screenshot '" + screenshot_ + "' could not be saved: " + IMG_GetError());
        return false;
    }
    Log::Info("Screenshot saved to " + screenshot_);
    return true;
}

bool SdlVideoModule::ShowMessage(const std::string& title, const std::string& text,
                                 const std::string& button) {
    if (!window_ || !renderer_ || !world_) return false;
    World& world = *world_;
    SdlMessageScreen::Show(
        window_, renderer_, TextRenderer::Of(world), {title, text, button}, [this, &world] {
            RenderService::Of(world).BuildFrame(*list_);
            backend_->Draw(*list_, ViewOf(ScreenView::Of(world)), &TextRenderer::Of(world));
        });
    return true;
}

void SdlVideoModule::Shutdown(World& world) {
    SavePlacement();
    if (window_ && !screenshot_.empty() && !SaveScreenshot(world)) FailRun();
    if (auto* text = world.GetService<TextInputService>()) text->SetPlatformListener(nullptr);
    Close();
}

}  // namespace engine
