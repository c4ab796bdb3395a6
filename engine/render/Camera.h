#pragma once
// An orthographic camera looking down the z axis at its object's position. The main camera (the
// first enabled one on an object tagged "MainCamera") draws the world. `orthographicSize` is half
// the view's height in world units: with the default 3 the 16:9 view spans 10.67 × 6 units, and
// one world unit is 180 design pixels. Camera rotation is not applied. Move the camera with the
// object's position (tweens included).
//
// Coordinates:
//   world    x right, y up, in world units
//   design   the 1920×1080 letterboxed design space, origin top-left, y down (ScreenView.h)
//   screen   window pixels, origin top-left, y down (what Input reports); outside the
//            letterboxed view these map beyond the design space's edges.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/RegistrySlot.h"

namespace engine {

class World;

class Camera : public Component {
public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    float orthographicSize = 3.0f;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};

    // The main camera of `world`, or nullptr when none is enabled.
    static Camera* Main(World& world);
    static Camera* Main();  // of World::Current()

    float DesignPixelsPerUnit() const;
    Vec2 ViewSize() const;  // world units: (orthographicSize × 2 × 16/9, orthographicSize × 2)

    Vec2 WorldToDesign(Vec3 world) const;
    Vec3 DesignToWorld(Vec2 design) const;  // z = 0
    Vec2 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec2 screenPixels) const;  // z = 0

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderService;
    RegistrySlot slot_;
};

}  // namespace engine
