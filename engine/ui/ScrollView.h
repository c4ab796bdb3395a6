#pragma once
// A scrollable area: the content rectangle moves inside the viewport rectangle, dragged by the
// pointer or moved by the wheel, along the enabled axes.
//   Unrestricted  the content goes anywhere
//   Clamped       the content never leaves the viewport's edges (content smaller than the
//                 viewport stays put at its pivot side)
//   Elastic       it may be dragged past the edges and springs back (elasticity: seconds, about)
// After a drag the content keeps moving and slows down (inertia, decelerationRate: the share
// of speed kept per second). Each wheel notch moves it scrollSensitivity UI units (up: towards
// the content's top). onValueChanged(normalized position) runs whenever the content moves.
// The content should be a direct child of the viewport; the drawing and the pointer are clipped
// to the viewport when it carries a RectMask.
//
// Parts made by UIFactory::CreateScrollView: the view's own Image, a child "Viewport" (Image +
// RectMask) holding "Content". ("Scrollbar Horizontal" and "Scrollbar Vertical" are reserved
// part names for scroll bars; this toolkit does not make them.)

#include <array>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Field.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEvent.h"
#include "engine/ui/UIPointerHandler.h"

namespace engine {

enum class ScrollMovement { Unrestricted, Elastic, Clamped };

class ScrollView : public Component, public UIPointerHandler {
public:
    static void Register();

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // none: the scroll view's own rectangle
    bool horizontal = true;
    bool vertical = true;
    ScrollMovement movementType = ScrollMovement::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 40.0f;
    UIEvent<Vec2> onValueChanged;

    // 0..1 per axis: x 0 = content's left edge at the viewport's left, y 0 = content's bottom
    // at the viewport's bottom (1 = the top: a list starts at y 1).
    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 position);
    Vec2 Velocity() const { return motion_.velocity; }
    void StopMovement() { motion_.velocity = {}; }
    // Moves the content the least that shows all of `target` (an element inside it) in the
    // viewport, `margin` UI units clear of its edges, along the enabled axes (the keyboard
    // focus moving to an entry scrolled out of view).
    void ScrollIntoView(const RectTransform& target, float margin = 0.0f);
    bool IsDragging() const { return motion_.dragging; }

    uint32_t HandledPointerEvents() const override;
    void OnPointerEvent(const UIPointerEvent& event) override;

    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    struct Bounds {
        Vec2 min, max;  // content in the viewport's local space
        Vec2 viewMin, viewMax;
    };
    RectTransform* View() const;
    Bounds Measure() const;
    // How far the content must move to be inside the viewport.
    Vec2 Offset(const Bounds& b, Vec2 delta) const;
    void SetContentPosition(Vec2 anchored);
    Vec2 PointerInView(Vec2 windowPixels) const;

    // Motion state: a copy starts at rest.
    struct Motion {
        bool dragging = false;
        Vec2 pointerStart;  // viewport-local pointer at the drag's start
        Vec2 contentStart;  // content anchored position at the drag's start
        Vec2 velocity;      // UI units per second
        Vec2 lastPosition;  // content position last frame
        bool hasLast = false;
        Motion() = default;
        Motion(const Motion&) {}
        Motion& operator=(const Motion&) { return *this; }
    };
    Motion motion_;
};

}  // namespace engine

template <>
struct engine::EnumNames<engine::ScrollMovement> {
    using M = engine::ScrollMovement;
    static constexpr std::array<std::pair<M, const char*>, 3> values = {{
        {M::Unrestricted, "Unrestricted"},
        {M::Elastic, "Elastic"},
        {M::Clamped, "Clamped"},
    }};
};
