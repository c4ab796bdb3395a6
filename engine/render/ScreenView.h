#pragma once
// The letterboxed 16:9 view inside the window. Everything the player sees is laid out in a
// 1920×1080 design space (origin top-left, y down) that is scaled uniformly into the window and
// centred, with bars on the sides that do not fit. Window coordinates are drawable pixels,
// origin top-left, y down. Headless runs use a 1920×1080 "window".

#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace engine {

class ScreenView : public WorldService {
public:
    static constexpr float kDesignWidth = 1920.0f;
    static constexpr float kDesignHeight = 1080.0f;

    static ScreenView& Of(World& world);

    void SetWindowSize(int widthPixels, int heightPixels);
    // Drawable pixels per window point (2 on a high-density display); platform events that
    // report points are converted with PointsToWindow.
    void SetPixelsPerPoint(float ratio) { pixelsPerPoint_ = ratio > 0.0f ? ratio : 1.0f; }
    float PixelsPerPoint() const { return pixelsPerPoint_; }
    Vec2 PointsToWindow(Vec2 points) const { return points * pixelsPerPoint_; }
    int WindowWidth() const { return width_; }
    int WindowHeight() const { return height_; }

    // The view's rectangle in window pixels.
    float ViewportX() const { return vx_; }
    float ViewportY() const { return vy_; }
    float ViewportWidth() const { return vw_; }
    float ViewportHeight() const { return vh_; }
    float Scale() const { return vw_ / kDesignWidth; }  // window pixels per design unit

    Vec2 DesignToWindow(Vec2 design) const {
        return {vx_ + design.x * Scale(), vy_ + design.y * Scale()};
    }
    Vec2 WindowToDesign(Vec2 window) const {
        const float s = Scale();
        return {(window.x - vx_) / s, (window.y - vy_) / s};
    }
    bool InsideView(Vec2 window) const {
        return window.x >= vx_ && window.y >= vy_ && window.x < vx_ + vw_ && window.y < vy_ + vh_;
    }

private:
    int width_ = 1920;
    int height_ = 1080;
    float vx_ = 0, vy_ = 0, vw_ = kDesignWidth, vh_ = kDesignHeight;
    float pixelsPerPoint_ = 1.0f;
};

}  // namespace engine
