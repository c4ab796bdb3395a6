#pragma once
// A value between minValue and maxValue chosen by pressing or dragging along the control.
// onValueChanged(float) runs whenever the value changes (pointer or SetValue; not for
// SetValueWithoutNotify). The fill rectangle is stretched from the start to the value and the
// handle placed at the value, by setting their anchors; the pointer's place within the handle's
// parent (the slide area) gives the value, keeping the grip offset when the press was on the
// handle.
//
// Parts made by UIFactory::CreateSlider: "Background" (Image), "Fill Area" holding "Fill"
// (Image, the fill rectangle), "Handle Slide Area" holding "Handle" (Image, the handle and the
// target graphic).

#include <array>
#include <utility>

#include "engine/core/Field.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable {
public:
    static void Register();

    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    UIEvent<float> onValueChanged;

    float Value() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float NormalizedValue() const;
    void SetNormalizedValue(float n);

    void OnEnable() override;

protected:
    void OnPress(const UIPointerEvent& event) override;
    void OnDragEvent(const UIPointerEvent& event) override;
    uint32_t ExtraPointerEvents() const override;

private:
    float Clamp(float v) const;
    void UpdateVisuals();
    void SetFromPointer(Vec2 windowPixels);
    RectTransform* SlideArea() const;

    float value_ = 0.0f;
    float gripOffset_ = 0.0f;  // along the axis, UI units: where the handle was taken
};

}  // namespace engine

template <>
struct engine::EnumNames<engine::SliderDirection> {
    using D = engine::SliderDirection;
    static constexpr std::array<std::pair<D, const char*>, 4> values = {{
        {D::LeftToRight, "LeftToRight"},
        {D::RightToLeft, "RightToLeft"},
        {D::BottomToTop, "BottomToTop"},
        {D::TopToBottom, "TopToBottom"},
    }};
};
