/*
 * Carries a window's size, position and display state between the settings store and the current
 * set of displays. Loading starts from the defaults and replaces them only with values that pass
 * the checks, and saving writes the same keys back. Fitting then adjusts the loaded values to the
 * displays: it picks a home display, limits the size to it, and last moves the position.
 */
#include "engine/backends/WindowPlacement.h"

#include <algorithm>
#include <cstdlib>

#include "engine/settings/SettingsStore.h"

namespace engine {
namespace {

constexpr const char* kX = "WindowX";
constexpr const char* kY = "WindowY";
constexpr const char* kWidth = "WindowWidth";
constexpr const char* kHeight = "WindowHeight";
constexpr const char* kMaximized = "WindowMaximized";
constexpr const char* kFullscreen = "WindowFullscreen";

std::optional<int> StoredInt(const SettingsStore& store, const char* key) {
    if (store.TypeOf(key) != SettingsValueType::Int) return std::nullopt;
    return store.GetInt(key);
}

// Strict comparisons: rectangles that only share an edge do not overlap.
bool Overlaps(const WindowPlacement::Rect& a, const WindowPlacement::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace

WindowPlacement WindowPlacement::Load(const SettingsStore& store) {
    WindowPlacement p;
    const std::optional<int> w = StoredInt(store, kWidth), h = StoredInt(store, kHeight);
    // Width and height stand or fall together: a stored 1600 × 100 gives 1280 × 720, because 100
    // is below the minimum height.
    if (w && h && *w >= kMinWidth && *h >= kMinHeight && *w <= kMaxSide && *h <= kMaxSide) {
        p.width = *w;
        p.height = *h;
    }
    const std::optional<int> x = StoredInt(store, kX), y = StoredInt(store, kY);
    // Far beyond any desktop is not a position but a damaged value.
    if (x && y && std::abs(*x) <= kMaxSide * 4 && std::abs(*y) <= kMaxSide * 4) {
        p.x = x;
        p.y = y;
    }
    p.maximized = StoredInt(store, kMaximized).value_or(0) != 0;
    p.fullscreen = StoredInt(store, kFullscreen).value_or(0) != 0;
    return p;
}

bool WindowPlacement::Save(SettingsStore& store) const {
    bool ok = store.SetInt(kWidth, width) && store.SetInt(kHeight, height);
    if (x && y) {
        // The earlier result comes last in the &&, so a failure before this does not stop these
        // writes from being tried.
        ok = store.SetInt(kX, *x) && store.SetInt(kY, *y) && ok;
    } else {
        // Removing the old position keeps the next Load from bringing it back.
        ok = store.DeleteKey(kX) && store.DeleteKey(kY) && ok;
    }
    ok = store.SetInt(kMaximized, maximized ? 1 : 0) && ok;
    return store.SetInt(kFullscreen, fullscreen ? 1 : 0) && ok;
}

void WindowPlacement::FitTo(const std::vector<Rect>& displays) {
    if (displays.empty()) return;
    // The first display is used when there is no position or it is dropped below.
    const Rect* home = &displays.front();
    if (x && y) {
        const Rect titleBar{*x, *y, 64, 32};
        const auto shown = std::find_if(displays.begin(), displays.end(),
                                        [&](const Rect& d) { return Overlaps(titleBar, d); });
        if (shown == displays.end()) {
            x.reset();
            y.reset();
        } else {
            home = &*shown;
        }
    }
    // The lower bound drops to the display's own width when that is under kMinWidth, because
    // std::clamp needs its low bound not above its high one.
    width = std::clamp(width, std::min(kMinWidth, home->w), std::max(home->w, 1));
    height = std::clamp(height, std::min(kMinHeight, home->h), std::max(home->h, 1));
    // A window that would run past its display's right or bottom edge moves back onto it.
    if (x && y) {
        // Uses the width already limited above. On a display from 0 to 1920, a window 1280 wide at
        // x = 1000 moves to 640; the outer max brings one at -30 to 0.
        x = std::max(home->x, std::min(*x, home->x + home->w - width));
        y = std::max(home->y, std::min(*y, home->y + home->h - height));
    }
}

}  // namespace engine
