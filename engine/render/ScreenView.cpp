/*
 * Fits the design rectangle into the window by the smaller axis ratio: 1600×1200 gives a 1600×900
 * view with 150-pixel bars above and below.
 */
#include "engine/render/ScreenView.h"

#include <algorithm>

namespace engine {

ScreenView& ScreenView::Of(World& world) {
    if (ScreenView* view = world.GetService<ScreenView>()) return *view;
    return world.AddService<ScreenView>();
}

void ScreenView::SetWindowSize(int widthPixels, int heightPixels) {
    // At least one pixel, so the scale that WindowToDesign divides by stays positive.
    width_ = std::max(1, widthPixels);
    height_ = std::max(1, heightPixels);
    const float scale = std::min(width_ / kDesignWidth, height_ / kDesignHeight);
    vw_ = kDesignWidth * scale;
    vh_ = kDesignHeight * scale;
    vx_ = (width_ - vw_) * 0.5f;
    vy_ = (height_ - vh_) * 0.5f;
}

}  // namespace engine
