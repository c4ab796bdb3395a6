#pragma once
// Clips the element's children to its rectangle: nothing of them is drawn outside it and the
// pointer does not hit them there (a scroll view's "Viewport" carries one). The element itself is
// not clipped. Rotation is not taken into account for clipping (the clip is the rectangle's
// bounding box on screen).

#include "engine/core/Component.h"

namespace engine {

class RectMask : public Component {
public:
    static void Register();
};

}  // namespace engine
