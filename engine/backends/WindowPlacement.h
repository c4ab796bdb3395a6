#pragma once
// Where the window was and how it was shown, kept between runs in the settings store of the
// per-user folder (engine/settings/SettingsStore.h) under the keys "WindowX", "WindowY",
// "WindowWidth", "WindowHeight" (window points), "WindowMaximized" and "WindowFullscreen"
// (0 or 1). The size and position are the window's own as last shown windowed, so leaving
// fullscreen or a maximised state after a restart comes back to them.
//
// Stored values are checked before use: a size outside kMinWidth × kMinHeight .. 16384 points,
// or a key of another type, is ignored (the default size), and FitTo keeps the window on the
// displays there are now (a display unplugged since the last run leaves no window out of reach).

#include <optional>
#include <vector>

namespace engine {

class SettingsStore;

struct WindowPlacement {
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;
    static constexpr int kMinWidth = 320;
    static constexpr int kMinHeight = 180;
    static constexpr int kMaxSide = 16384;

    struct Rect {
        int x = 0, y = 0, w = 0, h = 0;
    };

    int width = kDefaultWidth;
    int height = kDefaultHeight;
    std::optional<int> x, y;  // none: centred on the first display
    bool maximized = false;
    bool fullscreen = false;

    // What the store holds (defaults for what it lacks or holds damaged).
    static WindowPlacement Load(const SettingsStore& store);
    // Writes every key; false when the store did not keep them all.
    bool Save(SettingsStore& store) const;
    // Keeps the window on `displays` (their usable bounds, in points): a window larger than the
    // display it would open on shrinks to fit it, a position from which no display would show
    // the window's top-left 64 × 32 points (its title bar) is dropped, so it opens centred, and a
    // window running past its display's right or bottom edge moves back onto it.
    void FitTo(const std::vector<Rect>& displays);
};

}  // namespace engine
