/*
 * Converts pointer positions into a value within a range, and that value back into anchors for the
 * fill and handle rectangles. A press or drag goes through SetFromPointer, SetNormalizedValue and
 * SetValue, so it is clamped, rounded and notified just like a call from code. The press has to
 * come first, because it sets gripOffset_, which the following drag steps subtract. The range and
 * direction are plain fields: changing one moves nothing until the next value is set or the
 * control is enabled.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Slider::Register() {
    auto r = RegisterComponent<Slider>("Slider");
    RegisterSelectableFields<Slider>(r);
    r.Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("direction", &Slider::direction)
        .Field("value", &Slider::value_)
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect);
}

float Slider::Clamp(float v) const {
    // std::clamp needs its bounds in order, so a range given backwards (minValue 10, maxValue 0)
    // is sorted here.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

// The comparison uses the stored result: asking for 1.2 on a whole-number slider at 1 stores 1
// again and runs no listener.
void Slider::SetValue(float v) {
    const float old = value_;
    SetValueWithoutNotify(v);
    if (value_ != old) onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Clamp(v);
    UpdateVisuals();
}

float Slider::NormalizedValue() const {
    // An empty range would divide by zero below.
    if (maxValue == minValue) return 0.0f;
    // A backwards range works too, since both differences change sign: value 7 between 10 and 0
    // gives -3 / -10 = 0.3.
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n) {
    SetValue(minValue + (maxValue - minValue) * std::clamp(n, 0.0f, 1.0f));
}

void Slider::UpdateVisuals() {
    const float n = NormalizedValue();
    const bool vertical =
        direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    const bool reversed =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int axis = vertical ? 1 : 0;
    // Replaces the coordinate along the slide axis and keeps the other, so the layout across the
    // slider is left alone.
    auto set = [axis](Vec2 v, float f) {
        (axis == 0 ? v.x : v.y) = f;
        return v;
    };
    if (RectTransform* fill = fillRect.Get()) {
        Vec2 lo = fill->AnchorMin(), hi = fill->AnchorMax();
        // At n = 0.3 the fill runs from 0 to 0.3, or from 0.7 to 1 when reversed.
        lo = set(lo, reversed ? 1.0f - n : 0.0f);
        hi = set(hi, reversed ? 1.0f : n);
        fill->SetAnchors(lo, hi);
    }
    if (RectTransform* handle = handleRect.Get()) {
        const float at = reversed ? 1.0f - n : n;
        // Both anchors meet at one point on the axis, so the handle moves without being stretched.
        handle->SetAnchors(set(handle->AnchorMin(), at), set(handle->AnchorMax(), at));
    }
}

// Tries the handle's parent, then the fill's parent, then the slider itself; the result is null if
// none of them has a RectTransform.
RectTransform* Slider::SlideArea() const {
    if (RectTransform* h = handleRect.Get()) {
        if (GameObject* p = h->Object().Parent()) {
            if (RectTransform* area = RectTransform::Of(*p)) return area;
        }
    }
    if (RectTransform* f = fillRect.Get()) {
        if (GameObject* p = f->Object().Parent()) {
            if (RectTransform* area = RectTransform::Of(*p)) return area;
        }
    }
    return RectTransform::Of(Object());
}

void Slider::SetFromPointer(Vec2 windowPixels) {
    RectTransform* area = SlideArea();
    if (area == nullptr) return;
    const UIRect r = area->LocalRect();
    const Vec2 p = area->WindowToLocal(windowPixels);
    const bool vertical =
        direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    const bool reversed =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const float length = vertical ? r.height : r.width;
    if (length <= 0.0f) return;
    // With an area 200 wide starting at x = -100, a pointer at 0 gives 0.5; a grip offset of 10
    // makes it 0.45.
    float n = ((vertical ? p.y - r.y : p.x - r.x) - gripOffset_) / length;
    // Flipped after the grip offset is taken off, because the offset was measured in the area's
    // unflipped coordinates.
    if (reversed) n = 1.0f - n;
    SetNormalizedValue(n);
}

void Slider::OnPress(const UIPointerEvent& event) {
    // A press beside the handle must not inherit the offset of an earlier grip.
    gripOffset_ = 0.0f;
    if (RectTransform* h = handleRect.Get()) {
        if (h->ContainsWindowPoint(event.position)) {
            // Taken by the handle: keep the distance from its centre so it does not jump.
            RectTransform* area = SlideArea();
            const Vec2 p = area->WindowToLocal(event.position);
            // The handle and the area have separate local spaces, so the centre travels through
            // window space to be comparable with p.
            const Vec2 centre = area->WindowToLocal(h->LocalToWindow(h->LocalRect().Center()));
            const bool vertical = direction == SliderDirection::BottomToTop ||
                                  direction == SliderDirection::TopToBottom;
            gripOffset_ = vertical ? p.y - centre.y : p.x - centre.x;
        }
    }
    SetFromPointer(event.position);
}

void Slider::OnDragEvent(const UIPointerEvent& event) {
    // BeginDrag sets the value as well, so the distance covered before the drag threshold is not
    // lost.
    if (event.kind == UIPointerEventKind::BeginDrag || event.kind == UIPointerEventKind::Drag)
        SetFromPointer(event.position);
}

uint32_t Slider::ExtraPointerEvents() const {
    return UIPointerEventBit(UIPointerEventKind::BeginDrag) |
           UIPointerEventBit(UIPointerEventKind::Drag) |
           UIPointerEventBit(UIPointerEventKind::EndDrag);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // The registered field writes value_ directly, past Clamp, so the value is brought into range
    // here, without notifying listeners.
    value_ = Clamp(value_);
    UpdateVisuals();
}

}  // namespace engine
