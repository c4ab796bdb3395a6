#pragma once
// What the UI pass hands each graphic it draws: the draw list, the canvas, the element's
// transform into canvas space, the alpha of the fade groups above it and the clip rectangle of
// the masks above it (design pixels).

#include <optional>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace engine {

class Canvas;
class TextRenderer;

struct UIDrawContext {
    DrawList& list;
    const Canvas& canvas;
    TextRenderer& text;
    Affine2 toCanvas;      // element local space → canvas space
    float groupAlpha = 1;  // product of the fade groups' alphas above and on the element
    std::optional<DesignRect> clip;
    double realTime = 0;  // for blinking carets
    // What art and text are rasterised for, as a share of their drawn size: the inverse of the
    // controls' feedback scales above (engine/ui/Selectable.h), which stretch the rasters of the
    // size at rest rather than making new ones on every step of the ease.
    float rasterScale = 1.0f;

    // Where a rectangle of the element's local space lands in design pixels: the unrotated
    // rectangle (scaled, centred where the transformed centre lands) and the rotation about its
    // centre, counter-clockwise on screen.
    struct Placement {
        DesignRect rect;
        float rotation = 0.0f;
        float unitScale = 1.0f;  // design pixels per local unit (vertical axis: text sizes)
    };
    Placement Place(float x, float y, float width, float height) const;
    // A point of the element's local space in design pixels.
    Vec2 ToDesign(Vec2 local) const;
};

}  // namespace engine
