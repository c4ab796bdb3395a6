#pragma once
// An axis-aligned box that takes part in 2D contacts and pointer hit tests while it is enabled
// and its object is active. The box is `size` (local units) centred on `offset` from the object's
// origin; the object's scale and position apply, and a rotated object uses the axis-aligned
// bounds of its rotated box. A trigger reports trigger contacts; two non-triggers report
// collision contacts (there is no collision response: boxes never push each other).
//
// In files: <component type="BoxCollider2D" offset="0 0.1" size="0.6 0.8" isTrigger="false"/>.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/BroadPhase.h"

namespace engine {

class BoxCollider2D : public Component {
public:
    BoxCollider2D() = default;
    // Copies the values; the copy joins the physics world on its own when it is enabled.
    BoxCollider2D(const BoxCollider2D& other)
        : Component(other), offset(other.offset), size(other.size), isTrigger(other.isTrigger) {}

    Vec2 offset;      // centre of the box from the object's origin, local units
    Vec2 size{1, 1};  // local units
    bool isTrigger = false;

    // The box in world units as it stands now.
    Aabb WorldBounds() const;
    bool OverlapPoint(Vec2 world) const { return WorldBounds().Contains(world.x, world.y); }
    // Registered with the physics world (enabled, on an active object).
    bool InPhysics() const { return proxy_ != kNoProxy; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics2D;
    static constexpr uint32_t kNoProxy = ~0u;
    uint32_t proxy_ = kNoProxy;
};

}  // namespace engine
