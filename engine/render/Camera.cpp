/*
 * Converts points between world, design and window space, and keeps enabled cameras registered
 * with the world's render service, which supplies the main one. The world-design pair does the
 * scaling, while the window pair wraps it and leaves the letterbox to ScreenView. Nothing is
 * cached, so a moved object counts from the next call.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderService.h"
#include "engine/render/ScreenView.h"

namespace engine {

Camera* Camera::Main(World& world) {
    auto* r = world.GetService<RenderService>();
    return r ? r->MainCamera() : nullptr;
}

Camera* Camera::Main() {
    World* w = World::Current();
    return w ? Main(*w) : nullptr;
}

void Camera::OnEnable() {
    RenderService::Of(GetWorld()).Add(*this);
}

void Camera::OnDisable() {
    if (auto* r = GetWorld().GetService<RenderService>()) r->Remove(*this);
}

// The floor of 1e-6 keeps the divisor positive for a zero or negative size. A size of 5 gives 540
// / 5 = 108.
float Camera::DesignPixelsPerUnit() const {
    const float half = orthographicSize > 1e-6f ? orthographicSize : 1e-6f;
    return ScreenView::kDesignHeight * 0.5f / half;
}

Vec2 Camera::ViewSize() const {
    const float h = orthographicSize * 2.0f;
    return {h * ScreenView::kDesignWidth / ScreenView::kDesignHeight, h};
}

// y is subtracted because design y grows down: at 180 pixels per unit, a point one unit right of
// and above the eye lands at (1140, 360).
Vec2 Camera::WorldToDesign(Vec3 world) const {
    const Vec3 eye = Object().Position();
    const float k = DesignPixelsPerUnit();
    return {ScreenView::kDesignWidth * 0.5f + (world.x - eye.x) * k,
            ScreenView::kDesignHeight * 0.5f - (world.y - eye.y) * k};
}

Vec3 Camera::DesignToWorld(Vec2 design) const {
    const Vec3 eye = Object().Position();
    const float k = DesignPixelsPerUnit();
    return {eye.x + (design.x - ScreenView::kDesignWidth * 0.5f) / k,
            eye.y - (design.y - ScreenView::kDesignHeight * 0.5f) / k, 0.0f};
}

Vec2 Camera::WorldToScreenPoint(Vec3 world) const {
    return ScreenView::Of(GetWorld()).DesignToWindow(WorldToDesign(world));
}

Vec3 Camera::ScreenToWorldPoint(Vec2 screenPixels) const {
    return DesignToWorld(ScreenView::Of(GetWorld()).WindowToDesign(screenPixels));
}

}  // namespace engine
