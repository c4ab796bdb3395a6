#pragma once
// Base of the interactive controls (Button, Toggle, Slider, InputField, Dropdown): whether it
// may be used, how it looks in each state, and the pointer bookkeeping the states come from.
//
// States, answered from input alone (drawing only reads them):
//   Disabled     not interactable (its own flag, or a non-interactable fade group above it)
//   Pressed      the primary button went down over it and is still held, pointer over it (or
//                Return / Space just activated it from the keyboard: for pressFlashSeconds)
//   Highlighted  the pointer is over it
//   Selected     it has the focus (an input field being edited, a control reached by Tab or
//                the arrow keys)
//   Normal       otherwise
// A disabled control still takes the pointer (nothing under it gets the press or click) but
// does not act on it. A control that is disabled or deactivated forgets its pointer state and
// the dispatcher forgets it: it never gets a late click.
//
// How the states look, the same for every control so that a player reads them at a glance:
//   - the target graphic takes the state's colour (a multiplier: pressed darkens it);
//   - the control is drawn larger while highlighted or keyboard-focused (highlightedScale) and
//     smaller while pressed (pressedScale), easing there in about a tenth of a second. The scale
//     is drawn, not hit-tested, so a press near the edge never moves the edge from under the
//     pointer;
//   - the keyboard focus (HasKeyboardFocus) draws a ring round the control: a sun-gold band with
//     the art's plum outline (engine/ui/FocusRing.h), focusRingMargin outside its rectangle,
//     corners of focusRingRadius (0: half the shorter side, a pill like our buttons).

#include <array>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Field.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/UIDrawHook.h"
#include "engine/ui/UIPointerHandler.h"

namespace engine {

class Graphic;
class Input;

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

class Selectable : public Component, public UIPointerHandler, public UIDrawHook {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // tinted with the state colours; none: no colour change
    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color highlightedColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color pressedColor{0.88f, 0.88f, 0.88f, 1.0f};
    Color selectedColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color disabledColor{0.7f, 0.7f, 0.7f, 0.55f};
    float highlightedScale = 1.08f;  // drawn size while highlighted or keyboard-focused
    float pressedScale = 0.94f;      // ... while pressed
    float focusRingMargin = 10.0f;   // UI units between the rectangle and the focus ring
    float focusRingRadius = 0.0f;    // corner radius of the ring (UI units); 0: a pill
    static constexpr double kPressFlashSeconds = 0.12;  // keyboard activation shows as a press

    bool IsInteractable() const;
    SelectionState State() const;
    bool IsPointerInside() const { return state_.inside; }
    bool IsPointerDown() const { return state_.down; }
    bool IsSelected() const { return state_.selected; }
    // Whether the keyboard is aimed at this control: it was reached by Tab or the arrow keys, or
    // it takes typing (an input field being edited). The focus ring shows then.
    bool HasKeyboardFocus() const;
    bool FocusedByKeyboard() const { return state_.selected && state_.byKeyboard; }
    // The scale the control is drawn at now (1 at rest; see above).
    float DrawScale() const { return state_.drawScale; }

    // Return or Space on the keyboard-focused control (the dispatcher calls it): does what a
    // click does, and shows a press for a moment. False for a control with no such action.
    bool Submit();

    uint32_t HandledPointerEvents() const override;
    void OnPointerEvent(const UIPointerEvent& event) override;

    // Focus, given and taken by the UI input dispatcher (fromKeyboard: by Tab or the arrows).
    void Select();
    void OnSelect(bool fromKeyboard = false);
    void OnDeselect();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    // The focus ring; controls that draw over their children too call this first.
    void DrawOverChildren(const UIDrawContext& context) const override;

protected:
    // Called for interactable controls only (a disabled control eats the event silently).
    virtual void OnPress(const UIPointerEvent&) {}
    virtual void OnClick(const UIPointerEvent&) {}
    virtual void OnDragEvent(const UIPointerEvent&) {}
    // Extra kinds a control handles beyond press/release/click/enter/exit.
    virtual uint32_t ExtraPointerEvents() const { return 0; }
    virtual void Selected() {}
    virtual void Deselected() {}
    // What Return / Space on the focused control does; false: nothing (the default).
    virtual bool OnSubmit() { return false; }
    // Whether the control takes typing while it has the focus (input fields).
    virtual bool TakesTyping() const { return false; }
    // Applies the state colour to the target graphic.
    void ApplyTint() const;
    // Field registration shared by every control.
    template <class T, class R>
    static R& RegisterSelectableFields(R& registration) {
        return registration.template Field<bool>("interactable", &T::interactable)
            .template Field<Ref<Graphic>>("targetGraphic", &T::targetGraphic)
            .template Field<Color>("normalColor", &T::normalColor)
            .template Field<Color>("highlightedColor", &T::highlightedColor)
            .template Field<Color>("pressedColor", &T::pressedColor)
            .template Field<Color>("selectedColor", &T::selectedColor)
            .template Field<Color>("disabledColor", &T::disabledColor)
            .template Field<float>("highlightedScale", &T::highlightedScale)
            .template Field<float>("pressedScale", &T::pressedScale)
            .template Field<float>("focusRingMargin", &T::focusRingMargin)
            .template Field<float>("focusRingRadius", &T::focusRingRadius);
    }

private:
    // Interaction state: a copy of the control (Instantiate) starts without any.
    struct PointerState {
        bool inside = false;
        bool down = false;
        bool selected = false;
        bool byKeyboard = false;   // the focus came by Tab or the arrow keys
        double flashUntil = -1.0;  // real time a keyboard activation shows as a press until
        float drawScale = 1.0f;
        PointerState() = default;
        PointerState(const PointerState&) {}
        PointerState& operator=(const PointerState&) { return *this; }
    };
    PointerState state_;
};

}  // namespace engine
