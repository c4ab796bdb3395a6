/*
 * Works out a collider's world box from the transforms of its object and parents, and enters it in
 * the world's Physics2D while enabled, which reads the box again each step.
 */
#include "engine/physics/BoxCollider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics2D.h"

namespace engine {

Aabb BoxCollider2D::WorldBounds() const {
    // Without rotation anywhere up the hierarchy the transform is a scale and a shift per axis:
    // composing those directly spares the sine and cosine of every level (the common case).
    float sx = 1, sy = 1, tx = 0, ty = 0;
    bool rotated = false;
    for (const GameObject* o = &Object(); o != nullptr; o = o->Parent()) {
        if (o->LocalRotation() != 0.0f) {
            rotated = true;
            break;
        }
        const Vec3 s = o->LocalScale(), p = o->LocalPosition();
        // Going from child to parent, each level scales the sum so far before adding its own
        // shift: position 1 under a parent with scale 2 and position 3 gives 1 * 2 + 3 = 5.
        sx *= s.x, tx = tx * s.x + p.x;
        sy *= s.y, ty = ty * s.y + p.y;
    }
    if (!rotated) {
        const float cx = sx * offset.x + tx, cy = sy * offset.y + ty;
        // A mirroring (negative) scale would otherwise swap min and max.
        const float hx = std::abs(sx * size.x) * 0.5f, hy = std::abs(sy * size.y) * 0.5f;
        return {cx - hx, cy - hy, cx + hx, cy + hy};
    }
    const Affine2 m = Object().LocalToWorld();
    const float hx = size.x * 0.5f, hy = size.y * 0.5f;
    const Vec3 corners[4] = {
        m.Apply({offset.x - hx, offset.y - hy, 0}), m.Apply({offset.x + hx, offset.y - hy, 0}),
        m.Apply({offset.x - hx, offset.y + hy, 0}), m.Apply({offset.x + hx, offset.y + hy, 0})};
    // Starts from a corner, since a zero box would stretch the bounds to the world origin.
    Aabb box{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const Vec3& p : corners) {
        box.minX = std::min(box.minX, p.x);
        box.minY = std::min(box.minY, p.y);
        box.maxX = std::max(box.maxX, p.x);
        box.maxY = std::max(box.maxY, p.y);
    }
    return box;
}

void BoxCollider2D::OnEnable() {
    Physics2D::Of(GetWorld()).Add(*this);
}

void BoxCollider2D::OnDisable() {
    // Unlike Of, GetService installs no new Physics2D when the world has none.
    if (Physics2D* physics = GetWorld().GetService<Physics2D>()) physics->Remove(*this);
}

}  // namespace engine
