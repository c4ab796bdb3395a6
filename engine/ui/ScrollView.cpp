/*
 * Scrolls by changing the content's anchored position. Measure puts content and viewport into one
 * space, Offset tells how far a proposed move would leave a gap at an edge, and SetContentPosition
 * applies the result on the enabled axes. Pointer events move the content at once and record the
 * drag in motion_. LateUpdate then either samples the drag's speed or, with no drag, runs the
 * spring and the inertia, and finally compares the position with last frame's to notify listeners.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {
namespace {

float Axis(Vec2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float& Slot(Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// How far a drag past the edge actually moves the content: less and less the further it goes.
float RubberDelta(float overStretching, float viewSize) {
    // The result keeps the sign of the overshoot and approaches viewSize without reaching it. In a
    // view of 400, a pull of 100 past the edge shows as about 48.
    if (viewSize <= 0.0f) return 0.0f;
    return (1.0f - 1.0f / (std::abs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
           (overStretching < 0 ? -1.0f : 1.0f);
}

}  // namespace

void ScrollView::Register() {
    RegisterComponent<ScrollView>("ScrollView")
        .Field("content", &ScrollView::content)
        .Field("viewport", &ScrollView::viewport)
        .Field("horizontal", &ScrollView::horizontal)
        .Field("vertical", &ScrollView::vertical)
        .Field("movementType", &ScrollView::movementType)
        .Field("elasticity", &ScrollView::elasticity)
        .Field("inertia", &ScrollView::inertia)
        .Field("decelerationRate", &ScrollView::decelerationRate)
        .Field("scrollSensitivity", &ScrollView::scrollSensitivity);
}

void ScrollView::Awake() {
    RectTransform::Ensure(Object());
}

RectTransform* ScrollView::View() const {
    if (RectTransform* v = viewport.Get()) return v;
    return RectTransform::Of(Object());
}

// Without a view or content the bounds stay at their defaults.
ScrollView::Bounds ScrollView::Measure() const {
    Bounds b;
    const RectTransform* view = View();
    const RectTransform* c = content.Get();
    if (view == nullptr || c == nullptr) return b;
    const UIRect vr = view->LocalRect();
    b.viewMin = vr.Min();
    b.viewMax = vr.Max();
    const Affine2 toView = view->LocalToCanvas().Inverse() * c->LocalToCanvas();
    const UIRect cr = c->LocalRect();
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    // All four corners are taken, since under a rotation any of them may become the extreme one.
    for (const Vec2 p :
         {cr.Min(), cr.Max(), Vec2{cr.x, cr.y + cr.height}, Vec2{cr.x + cr.width, cr.y}}) {
        const Vec3 q = toView.Apply({p.x, p.y, 0});
        x0 = std::min(x0, q.x);
        y0 = std::min(y0, q.y);
        x1 = std::max(x1, q.x);
        y1 = std::max(y1, q.y);
    }
    b.min = {x0, y0};
    b.max = {x1, y1};
    // Content smaller than the view counts as view-sized around its pivot: it rests at that side.
    const Vec2 pivot = c->Pivot();
    // A content of 300 in a view of 400 with pivot y 1 has its min lowered by 100 and its max
    // kept. The bounds are then never smaller than the view, and Offset lines up the top edges.
    for (int axis = 0; axis < 2; ++axis) {
        const float excess = (Axis(b.viewMax, axis) - Axis(b.viewMin, axis)) -
                             (Axis(b.max, axis) - Axis(b.min, axis));
        if (excess > 0) {
            Slot(b.min, axis) -= excess * Axis(pivot, axis);
            Slot(b.max, axis) += excess * (1.0f - Axis(pivot, axis));
        }
    }
    return b;
}

// The delta is a move not made yet, so callers can test a position before setting it.
Vec2 ScrollView::Offset(const Bounds& b, Vec2 delta) const {
    Vec2 offset;
    if (movementType == ScrollMovement::Unrestricted) return offset;
    for (int axis = 0; axis < 2; ++axis) {
        if (!(axis == 0 ? horizontal : vertical)) continue;
        const float lo = Axis(b.min, axis) + Axis(delta, axis);
        const float hi = Axis(b.max, axis) + Axis(delta, axis);
        const float minOffset = Axis(b.viewMin, axis) - lo;
        const float maxOffset = Axis(b.viewMax, axis) - hi;
        // With a view from 0 to 400 and content starting at 10, the offset is -10. Since Measure
        // makes the content at least view-sized, both edges cannot show a gap at once. The small
        // tolerance ignores rounding.
        if (minOffset < -0.001f) {
            Slot(offset, axis) = minOffset;
        } else if (maxOffset > 0.001f) {
            Slot(offset, axis) = maxOffset;
        }
    }
    return offset;
}

// Every move ends here, so a disabled axis keeps its position whatever the caller computed for it.
void ScrollView::SetContentPosition(Vec2 anchored) {
    RectTransform* c = content.Get();
    if (c == nullptr) return;
    const Vec2 current = c->AnchoredPosition();
    if (!horizontal) anchored.x = current.x;
    if (!vertical) anchored.y = current.y;
    if (anchored == current) return;
    c->SetAnchoredPosition(anchored);
}

void ScrollView::ScrollIntoView(const RectTransform& target, float margin) {
    const RectTransform* view = View();
    RectTransform* c = content.Get();
    if (view == nullptr || c == nullptr) return;
    const UIRect r = target.LocalRect();
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (const Vec2 corner :
         {r.Min(), r.Max(), Vec2{r.x, r.y + r.height}, Vec2{r.x + r.width, r.y}}) {
        // Window space is the common ground between the target and the view, whatever lies between
        // them in the hierarchy.
        const Vec2 p = view->WindowToLocal(target.LocalToWindow(corner));
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // Window pixels in, UI units out: the margin is in the viewport's units already.
    const UIRect v = view->LocalRect();
    const auto shift = [margin](float low, float high, float viewLow, float viewHigh) {
        // A target too large to fit has its high edge aligned, the top on the y axis. This test
        // comes first because such a target could fail both of the next ones. With a view of 0 to
        // 400 and margin 10, a target at 380 to 430 moves by -40.
        if (high - low > viewHigh - viewLow - 2 * margin) return viewHigh - margin - high;
        if (high > viewHigh - margin) return viewHigh - margin - high;
        if (low < viewLow + margin) return viewLow + margin - low;
        return 0.0f;
    };
    const Vec2 move{horizontal ? shift(lo.x, hi.x, v.x, v.x + v.width) : 0.0f,
                    vertical ? shift(lo.y, hi.y, v.y, v.y + v.height) : 0.0f};
    if (move.x == 0.0f && move.y == 0.0f) return;
    // Leftover inertia would otherwise carry the target away again.
    StopMovement();
    SetContentPosition(c->AnchoredPosition() + move);
}

Vec2 ScrollView::PointerInView(Vec2 windowPixels) const {
    const RectTransform* view = View();
    return view ? view->WindowToLocal(windowPixels) : windowPixels;
}

// Content from -300 to 700 in a view of 0 to 400 hides 600 units, so the result is 300 / 600 =
// 0.5. Nothing is clamped: content pulled past an edge gives values outside 0 to 1.
Vec2 ScrollView::NormalizedPosition() const {
    const Bounds b = Measure();
    Vec2 n;
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = (Axis(b.max, axis) - Axis(b.min, axis)) -
                             (Axis(b.viewMax, axis) - Axis(b.viewMin, axis));
        // Nothing is hidden, so there is no range to divide by.
        if (hidden <= 0.001f) {
            Slot(n, axis) = Axis(b.viewMin, axis) > Axis(b.min, axis) ? 1.0f : 0.0f;
        } else {
            Slot(n, axis) = (Axis(b.viewMin, axis) - Axis(b.min, axis)) / hidden;
        }
    }
    return n;
}

void ScrollView::SetNormalizedPosition(Vec2 position) {
    RectTransform* c = content.Get();
    if (c == nullptr) return;
    const Bounds b = Measure();
    Vec2 anchored = c->AnchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = (Axis(b.max, axis) - Axis(b.min, axis)) -
                             (Axis(b.viewMax, axis) - Axis(b.viewMin, axis));
        // The inverse of NormalizedPosition: 0.5 with 600 hidden wants the content's min 300 below
        // the view's. The anchored position then shifts by the difference from the present min,
        // which works for any anchor or pivot.
        const float wantMin = Axis(b.viewMin, axis) - Axis(position, axis) * std::max(hidden, 0.0f);
        Slot(anchored, axis) += wantMin - Axis(b.min, axis);
    }
    motion_.velocity = {};
    SetContentPosition(anchored);
    const Vec2 now = c->AnchoredPosition();
    // Recording the new position here keeps LateUpdate from reporting the same move a second time.
    if (!motion_.hasLast || now != motion_.lastPosition) {
        motion_.lastPosition = now;
        motion_.hasLast = true;
        onValueChanged.Invoke(NormalizedPosition());
    }
}

uint32_t ScrollView::HandledPointerEvents() const {
    return UIPointerEventBit(UIPointerEventKind::BeginDrag) |
           UIPointerEventBit(UIPointerEventKind::Drag) |
           UIPointerEventBit(UIPointerEventKind::EndDrag) |
           UIPointerEventBit(UIPointerEventKind::Scroll);
}

void ScrollView::OnPointerEvent(const UIPointerEvent& event) {
    RectTransform* c = content.Get();
    if (c == nullptr) return;
    switch (event.kind) {
        case UIPointerEventKind::BeginDrag:
            // From where the press was, so the content stays under the finger from the start.
            motion_.dragging = true;
            motion_.velocity = {};
            motion_.pointerStart = PointerInView(event.pressPosition);
            motion_.contentStart = c->AnchoredPosition();
            [[fallthrough]];
        case UIPointerEventKind::Drag: {
            // OnDisable ends a drag early; later Drag events of that gesture are then ignored.
            if (!motion_.dragging) break;
            // Worked out from the drag's start rather than from the last event, so edge
            // corrections do not add up over the drag.
            Vec2 position =
                motion_.contentStart + (PointerInView(event.position) - motion_.pointerStart);
            const Vec2 offset = Offset(Measure(), position - c->AnchoredPosition());
            position = position + offset;
            if (movementType == ScrollMovement::Elastic) {
                const Bounds b = Measure();
                for (int axis = 0; axis < 2; ++axis) {
                    if (Axis(offset, axis) != 0.0f) {
                        // The position now sits exactly at the edge. An offset of -100 in a view
                        // of 400 puts back about 48 of the pull.
                        Slot(position, axis) -= RubberDelta(
                            Axis(offset, axis), Axis(b.viewMax, axis) - Axis(b.viewMin, axis));
                    }
                }
            }
            SetContentPosition(position);
            break;
        }
        case UIPointerEventKind::EndDrag:
            // The velocity is kept, for LateUpdate to carry on with as inertia.
            motion_.dragging = false;
            break;
        case UIPointerEventKind::Scroll: {
            Vec2 wheel = event.scrollDelta;
            // One axis only: the wheel drives it whichever way it turns.
            if (vertical && !horizontal && std::abs(wheel.x) > std::abs(wheel.y)) wheel.y = wheel.x;
            if (horizontal && !vertical && std::abs(wheel.y) > std::abs(wheel.x)) wheel.x = wheel.y;
            Vec2 position = c->AnchoredPosition() + Vec2{-wheel.x, -wheel.y} * scrollSensitivity;
            if (movementType != ScrollMovement::Unrestricted) {
                // The wheel stops at the edge even in Elastic mode; only a drag can stretch past
                // it.
                position = position + Offset(Measure(), position - c->AnchoredPosition());
            }
            motion_.velocity = {};
            SetContentPosition(position);
            break;
        }
        default:
            break;
    }
}

void ScrollView::OnDisable() {
    motion_.dragging = false;
    motion_.velocity = {};
}

void ScrollView::LateUpdate() {
    RectTransform* c = content.Get();
    if (c == nullptr) return;
    const float dt = GetWorld().Time().unscaledDeltaTime;
    Vec2 position = c->AnchoredPosition();
    // A frame with no elapsed time is skipped, as the drag branch divides by dt.
    if (!motion_.dragging && dt > 0.0f) {
        const Vec2 offset = Offset(Measure(), {});
        for (int axis = 0; axis < 2; ++axis) {
            float& v = Slot(motion_.velocity, axis);
            const float off = Axis(offset, axis);
            if (movementType == ScrollMovement::Elastic && off != 0.0f) {
                // Spring back towards the edge.
                const float k = 1.0f - std::exp(-dt / std::max(elasticity * 0.5f, 1e-3f));
                // The last half unit is taken in one step, since easing alone would only creep
                // towards the edge.
                Slot(position, axis) += std::abs(off) < 0.5f ? off : off * k;
                v = 0.0f;
            } else if (inertia && v != 0.0f) {
                // At 0.135 a speed of 1000 falls to 135 after one second, however many frames that
                // took. Speeds under 1 are cut to 0 so that the content comes to rest.
                v *= std::pow(decelerationRate, dt);
                if (std::abs(v) < 1.0f) v = 0.0f;
                Slot(position, axis) += v * dt;
            } else {
                v = 0.0f;
            }
        }
        if (movementType == ScrollMovement::Clamped) {
            const Vec2 off = Offset(Measure(), position - c->AnchoredPosition());
            position = position + off;
            // Only the axis that hit an edge loses its speed; the other keeps gliding.
            if (off.x != 0.0f) motion_.velocity.x = 0.0f;
            if (off.y != 0.0f) motion_.velocity.y = 0.0f;
        }
        SetContentPosition(position);
    } else if (motion_.dragging && inertia && dt > 0.0f && motion_.hasLast) {
        // Needs last frame's position, so this must run before lastPosition is updated below.
        const Vec2 measured = (position - motion_.lastPosition) * (1.0f / dt);
        // Blending smooths uneven pointer steps, and a pointer held still lets the speed fade
        // before release. The cap keeps a long frame from overshooting the measured speed.
        const float t = std::min(1.0f, dt * 10.0f);
        motion_.velocity = {Lerp(motion_.velocity.x, measured.x, t),
                            Lerp(motion_.velocity.y, measured.y, t)};
    }
    const Vec2 now = c->AnchoredPosition();
    // The first frame only records a starting position and notifies nobody.
    const bool moved = motion_.hasLast && now != motion_.lastPosition;
    motion_.lastPosition = now;
    motion_.hasLast = true;
    if (moved) onValueChanged.Invoke(NormalizedPosition());  // last: a listener may remove us
}

}  // namespace engine
