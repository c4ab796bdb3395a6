#include "engine/physics/BoxCollider2D.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics2D.h"

namespace engine {

Aabb BoxCollider2D::WorldBounds() const {
    const Affine2 m = Object().LocalToWorld();
    const float hx = size.x * 0.5f, hy = size.y * 0.5f;
    const Vec3 corners[4] = {
        m.Apply({offset.x - hx, offset.y - hy, 0}), m.Apply({offset.x + hx, offset.y - hy, 0}),
        m.Apply({offset.x - hx, offset.y + hy, 0}), m.Apply({offset.x + hx, offset.y + hy, 0})};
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
    if (Physics2D* physics = GetWorld().GetService<Physics2D>()) physics->Remove(*this);
}

}  // namespace engine
