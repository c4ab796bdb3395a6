/*
 * Maps an element's local points and rectangles through canvas space to design pixels, splitting
 * the transform into scale, centre and rotation.
 */
#include "engine/ui/UIDrawContext.h"

#include <cmath>

#include "engine/ui/Canvas.h"

namespace engine {

Vec2 UIDrawContext::ToDesign(Vec2 local) const {
    const Vec3 c = toCanvas.Apply({local.x, local.y, 0});
    return canvas.CanvasToDesign({c.x, c.y});
}

UIDrawContext::Placement UIDrawContext::Place(float x, float y, float width, float height) const {
    // Design pixels per canvas unit, from the canvas mapping itself.
    const Vec2 o = canvas.CanvasToDesign({0, 0});
    // Subtracting the mapped origin removes the canvas offset and leaves the scale.
    const float perUnit = canvas.CanvasToDesign({1, 0}).x - o.x;
    // The length of the (a, b) pair is unaffected by rotation: 0.6 and 0.8 still give a scale of
    // 1.
    const float sx = std::sqrt(toCanvas.a * toCanvas.a + toCanvas.b * toCanvas.b) * perUnit;
    const float sy = std::sqrt(toCanvas.c * toCanvas.c + toCanvas.d * toCanvas.d) * perUnit;
    const Vec2 centre = ToDesign({x + width * 0.5f, y + height * 0.5f});
    Placement p;
    p.rect = {centre.x - width * sx * 0.5f, centre.y - height * sy * 0.5f, width * sx, height * sy};
    p.rotation = std::atan2(toCanvas.b, toCanvas.a) * 180.0f / 3.14159265358979f;
    p.unitScale = sy;
    return p;
}

}  // namespace engine
