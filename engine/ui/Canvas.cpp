/*
 * Converts points between canvas units, the view's design space and window pixels, and keeps the
 * canvas listed with the UI system while it is enabled. Window conversions go through design
 * space, so DesignPerUnit is the one canvas scale they all share. Rect() also restores the
 * canvas's own rectangle, and both Awake and OnEnable call it before the canvas is added.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/ScreenView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {

void Canvas::Register() {
    RegisterComponent<Canvas>("Canvas")
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("sortOrder", &Canvas::sortOrder)
        .Field("renderCamera", &Canvas::renderCamera);
}

float Canvas::DesignPerUnit() const {
    // A zero or negative reference size falls back to the design size, which also keeps the
    // divisions below defined.
    const float w = referenceResolution.x > 0 ? referenceResolution.x : ScreenView::kDesignWidth;
    const float h = referenceResolution.y > 0 ? referenceResolution.y : ScreenView::kDesignHeight;
    // The smaller ratio lets the whole reference rectangle fit: 960×1080 gives min(2, 1) = 1, not
    // 2.
    return std::min(ScreenView::kDesignWidth / w, ScreenView::kDesignHeight / h);
}

float Canvas::ScaleFactor() const {
    return DesignPerUnit() * ScreenView::Of(GetWorld()).Scale();
}

Vec2 Canvas::CanvasToDesign(Vec2 canvas) const {
    const float s = DesignPerUnit();
    // Design y runs down and canvas y runs up, hence the minus; canvas (0, 0) lands on the design
    // centre.
    return {ScreenView::kDesignWidth * 0.5f + canvas.x * s,
            ScreenView::kDesignHeight * 0.5f - canvas.y * s};
}

Vec2 Canvas::DesignToCanvas(Vec2 design) const {
    const float s = DesignPerUnit();
    return {(design.x - ScreenView::kDesignWidth * 0.5f) / s,
            (ScreenView::kDesignHeight * 0.5f - design.y) / s};
}

Vec2 Canvas::CanvasToWindow(Vec2 canvas) const {
    return ScreenView::Of(GetWorld()).DesignToWindow(CanvasToDesign(canvas));
}

Vec2 Canvas::WindowToCanvas(Vec2 windowPixels) const {
    return DesignToCanvas(ScreenView::Of(GetWorld()).WindowToDesign(windowPixels));
}

GameObject* Canvas::Layer(std::string_view name) const {
    for (GameObject* child : Object().Children()) {
        if (child->Name() == name) return child;
    }
    return nullptr;
}

GameObject* Canvas::CreateLayer(std::string name) {
    GameObject* layer = GetWorld().CreateObject(std::move(name), &Object());
    RectTransform::Ensure(*layer).StretchToParent();
    return layer;
}

RectTransform& Canvas::Rect() const {
    // The canvas rectangle is the reference resolution, centred on the canvas origin.
    RectTransform& rt = RectTransform::Ensure(Object());
    const Vec2 centre{0.5f, 0.5f};
    // Writes only on a difference, so a changed referenceResolution is picked up by the next call
    // and repeated calls change nothing.
    if (rt.SizeDelta() != referenceResolution || rt.AnchorMin() != centre ||
        rt.AnchorMax() != centre || rt.Pivot() != centre) {
        rt.SetAnchors(centre, centre);
        rt.SetPivot(centre);
        rt.SetSizeDelta(referenceResolution);
    }
    return rt;
}

void Canvas::Awake() {
    Rect();
}

void Canvas::OnEnable() {
    Rect();
    UISystem::Of(GetWorld()).AddCanvas(*this);
}

void Canvas::OnDisable() {
    // The service can be null here, and then there is no list to leave.
    if (UISystem* ui = GetWorld().GetService<UISystem>()) ui->RemoveCanvas(*this);
}

}  // namespace engine
