#pragma once
// The root of a UI: a rectangle of `referenceResolution` UI units (1920×1080 by default) that is
// scaled uniformly into the letterboxed view of the window (engine/render/ScreenView.h) and drawn
// over the world, after it, by the UI pass. The canvas object should be a root object; its own
// transform is not used (UI space starts at the canvas: origin at its centre, y up).
//
// Named layers are direct children of the canvas stretched over it; their order is the drawing
// order (later children on top), e.g. "Bottom", "Middle", "Top", "System". They are ordinary
// objects: a canvas template may bring them, or CreateLayer adds one.
//
// Several canvases may exist; the one with the greater sortOrder is drawn later and tested first
// for pointer hits (equal orders: the one enabled later is on top).

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Camera;
class RectTransform;

class Canvas : public Component {
public:
    static void Register();

    Vec2 referenceResolution{1920.0f, 1080.0f};
    int sortOrder = 0;
    // The camera that renders this canvas (the UI camera). Drawing does not depend on it: the UI
    // pass always covers the letterboxed view, after the world.
    Ref<Camera> renderCamera;

    // Window pixels per UI unit.
    float ScaleFactor() const;
    // Canvas space (UI units, origin at the centre, y up) ↔ window pixels (origin top-left, y
    // down) and ↔ the 1920×1080 design space of the view (origin top-left, y down).
    Vec2 CanvasToWindow(Vec2 canvas) const;
    Vec2 WindowToCanvas(Vec2 windowPixels) const;
    Vec2 CanvasToDesign(Vec2 canvas) const;
    Vec2 DesignToCanvas(Vec2 design) const;

    // A direct child by name (the layers), or nullptr.
    GameObject* Layer(std::string_view name) const;
    // Appends a layer stretched over the canvas (drawn above the existing children).
    GameObject* CreateLayer(std::string name);

    RectTransform& Rect() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    float DesignPerUnit() const;
};

}  // namespace engine
