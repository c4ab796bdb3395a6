// The window's manners, on SDL's dummy video driver: the place, size and fullscreen a run leaves
// are where the next run opens (and a damaged or out-of-reach placement is not); a resize asked
// for by a script resizes the real window; a minimised or hidden window draws nothing; the audio
// device's notices reach the audio system.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <utility>

#include "engine/app/AppOptions.h"
#include "engine/app/Device.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backends/SdlVideoModule.h"
#include "engine/backends/WindowPlacement.h"
#include "engine/input/Input.h"
#include "engine/render/ScreenView.h"
#include "engine/settings/SettingsStore.h"
#include "tests/common/Harness.h"

namespace {

using engine::WindowPlacement;

TEST(WindowPlacement, StoredValuesAreCheckedAndKeptOnTheDisplaysThereAre) {
    engine::SettingsStore store;
    // Nothing stored: the default size, centred.
    WindowPlacement p = WindowPlacement::Load(store);
    EXPECT_EQ(p.width, WindowPlacement::kDefaultWidth);
    EXPECT_FALSE(p.x.has_value());

    WindowPlacement saved;
    saved.width = 900;
    saved.height = 500;
    saved.x = 40;
    saved.y = 30;
    saved.maximized = true;
    saved.fullscreen = true;
    ASSERT_TRUE(saved.Save(store));
    p = WindowPlacement::Load(store);
    EXPECT_EQ(p.width, 900);
    EXPECT_EQ(p.height, 500);
    EXPECT_EQ(p.x, 40);
    EXPECT_EQ(p.y, 30);
    EXPECT_TRUE(p.maximized);
    EXPECT_TRUE(p.fullscreen);

    // Damaged values: too small, too large, of another type.
    for (int width : {10, 100000}) {
        store.SetInt("WindowWidth", width);
        EXPECT_EQ(WindowPlacement::Load(store).width, WindowPlacement::kDefaultWidth) << width;
    }
    store.SetString("WindowWidth", "wide");
    EXPECT_EQ(WindowPlacement::Load(store).width, WindowPlacement::kDefaultWidth);
    store.SetInt("WindowX", 2000000000);
    EXPECT_FALSE(WindowPlacement::Load(store).x.has_value());

    const std::vector<WindowPlacement::Rect> displays = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    struct Case {
        int x, y, w, h;
        bool centred;
        int fitX, fitY, fitW, fitH;
    };
    const Case cases[] = {
        {100, 100, 800, 600, false, 100, 100, 800, 600},     // fits as it is
        {2000, 50, 800, 600, false, 2000, 50, 800, 600},     // on the second display
        {5000, 50, 800, 600, true, 0, 0, 800, 600},          // that display is gone
        {2000, 50, 3000, 2000, false, 1920, 0, 1280, 1024},  // larger than its display
        {1500, 900, 800, 600, false, 1120, 480, 800, 600},   // runs past the edges
    };
    for (const Case& c : cases) {
        WindowPlacement fit;
        fit.x = c.x;
        fit.y = c.y;
        fit.width = c.w;
        fit.height = c.h;
        fit.FitTo(displays);
        EXPECT_EQ(!fit.x.has_value(), c.centred) << c.x;
        if (!c.centred) {
            EXPECT_EQ(*fit.x, c.fitX) << c.x;
            EXPECT_EQ(*fit.y, c.fitY) << c.x;
        }
        EXPECT_EQ(fit.width, c.fitW) << c.x;
        EXPECT_EQ(fit.height, c.fitH) << c.x;
    }
}

class WindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "dummy", 1); }

    // One run of the window module on the harness's per-user folder.
    std::unique_ptr<engine::SdlVideoModule> OpenWindow() {
        auto module = std::make_unique<engine::SdlVideoModule>();
        EXPECT_TRUE(module->Open(h.World(), options));
        return module;
    }
    // A frame as the main loop runs it.
    bool Frame(engine::SdlVideoModule& module) {
        module.BeginFrame(h.World());
        h.Step();
        return module.EndFrame(h.World());
    }
    void Push(Uint32 type, Uint8 windowEvent, SDL_Window* window) {
        SDL_Event e{};
        e.type = type;
        e.window.event = windowEvent;
        e.window.windowID = SDL_GetWindowID(window);
        SDL_PushEvent(&e);
    }

    testing_support::Harness h;
    engine::AppOptions options;
};

TEST_F(WindowTest, TheNextRunOpensWhereAndHowTheLastOneLeftTheWindow) {
    {
        auto run = OpenWindow();
        SDL_SetWindowSize(run->Window(), 1000, 600);
        SDL_SetWindowPosition(run->Window(), 20, 30);
        Frame(*run);
        run->Shutdown(h.World());
    }
    {
        auto run = OpenWindow();
        int w = 0, h2 = 0, x = 0, y = 0;
        SDL_GetWindowSize(run->Window(), &w, &h2);
        SDL_GetWindowPosition(run->Window(), &x, &y);
        EXPECT_EQ(w, 1000);
        EXPECT_EQ(h2, 600);
        EXPECT_EQ(x, 20);
        EXPECT_EQ(y, 30);
        EXPECT_FALSE(engine::Device::Of(h.World()).Fullscreen());
        // Fullscreen through the device service (the settings panel's way), as F11 does it.
        engine::Device::Of(h.World()).SetFullscreen(true);
        EXPECT_TRUE(SDL_GetWindowFlags(run->Window()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
        EXPECT_TRUE(engine::Device::Of(h.World()).Fullscreen());
        run->Shutdown(h.World());
    }
    {
        auto run = OpenWindow();
        EXPECT_TRUE(SDL_GetWindowFlags(run->Window()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
        EXPECT_TRUE(engine::Device::Of(h.World()).Fullscreen());
        // F11 leaves fullscreen for the windowed size of before.
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.sym = SDLK_F11;
        SDL_PushEvent(&key);
        Frame(*run);
        EXPECT_FALSE(engine::Device::Of(h.World()).Fullscreen());
        int w = 0, h2 = 0;
        SDL_GetWindowSize(run->Window(), &w, &h2);
        EXPECT_EQ(w, 1000);
        EXPECT_EQ(h2, 600);
        run->Shutdown(h.World());
    }
    engine::SettingsStore store(h.UserDir());
    EXPECT_EQ(store.GetInt("WindowFullscreen", -1), 0);
}

TEST_F(WindowTest, AScriptedResizeResizesTheWindowAndTheLetterboxFollows) {
    auto run = OpenWindow();
    engine::Input::Of(h.World()).FeedResize(800, 800);
    Frame(*run);
    int w = 0, h2 = 0;
    SDL_GetWindowSize(run->Window(), &w, &h2);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h2, 800);
    const engine::ScreenView& view = engine::ScreenView::Of(h.World());
    EXPECT_EQ(view.WindowWidth(), 800);
    EXPECT_FLOAT_EQ(view.ViewportY(), (800 - 450) / 2.0f);
    // The platform's own resize takes the same path.
    SDL_SetWindowSize(run->Window(), 1600, 900);
    Frame(*run);
    EXPECT_EQ(view.WindowWidth(), 1600);
    EXPECT_FLOAT_EQ(view.ViewportY(), 0.0f);
    run->Shutdown(h.World());
}

TEST_F(WindowTest, AMinimisedOrHiddenWindowDrawsNothingUntilItIsBack) {
    auto run = OpenWindow();
    const std::pair<Uint8, Uint8> awayAndBack[] = {
        {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
        {SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN},
    };
    for (const auto& [away, back] : awayAndBack) {
        EXPECT_TRUE(Frame(*run)) << int(away);
        Push(SDL_WINDOWEVENT, away, run->Window());
        EXPECT_FALSE(Frame(*run)) << int(away);
        EXPECT_FALSE(Frame(*run)) << int(away);
        Push(SDL_WINDOWEVENT, back, run->Window());
        EXPECT_TRUE(Frame(*run)) << int(back);
    }
    run->Shutdown(h.World());
}

TEST_F(WindowTest, AnAudioDeviceFoundMidGameIsHandedToTheAudioSystem) {
    auto run = OpenWindow();
    int opened = 0;
    engine::AudioSystem& audio = engine::AudioSystem::Of(h.World());
    audio.SetDeviceHandlers(
        [&]() -> std::unique_ptr<engine::AudioBackend> {
            ++opened;
            return engine::CreateNullAudioBackend();
        },
        [] {});
    SDL_Event e{};
    e.type = SDL_AUDIODEVICEADDED;
    SDL_PushEvent(&e);
    e.adevice.iscapture = 1;  // a microphone: not ours
    SDL_PushEvent(&e);
    Frame(*run);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(audio.OnDevice());
    run->Shutdown(h.World());
}

}  // namespace
