#pragma once
// The ring that marks the control the keyboard is aimed at (engine/ui/Selectable.h): a rounded
// band of sun gold (#FFD93D) inside the art's plum outline (#2B2233), round the control's
// rectangle, in the style of the game's buttons. Its picture is an SVG made for the size the
// ring is drawn at, so the corners stay round at any size (a stretched picture would squash
// them); one sprite per size, kept for the run. Main thread only.

#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"

namespace engine {

struct UIDrawContext;

class FocusRing {
public:
    // Draws the ring `margin` UI units outside `rect` (the element's local space), its corners
    // `radius` UI units round (0: a pill, half the shorter side).
    static void Draw(const UIDrawContext& context, const UIRect& rect, float margin, float radius);
    // The ring's picture for a ring of w×h design pixels with corners of radius r.
    static Sprite Art(int w, int h, int r);

    static constexpr float kOutline = 12.0f;  // design pixels: the plum band, gold inside it
    static constexpr float kBand = 6.0f;
};

}  // namespace engine
