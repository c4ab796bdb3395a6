#pragma once
// Base of the interactive controls (Button, Toggle, Slider, InputField, Dropdown): whether it
// may be used, the colour its target graphic shows in each state, and the pointer bookkeeping
// the states come from.
//
// States, answered from input alone (drawing only reads them):
//   Disabled     not interactable (its own flag, or a non-interactable fade group above it)
//   Pressed      the primary button went down over it and is still held, pointer over it
//   Highlighted  the pointer is over it
//   Selected     it has the focus (an input field being edited)
//   Normal       otherwise
// A disabled control still takes the pointer (nothing under it gets the press or click) but
// does not act on it. A control that is disabled or deactivated forgets its pointer state and
// the dispatcher forgets it: it never gets a late click.

#include <array>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Field.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/UIPointerHandler.h"

namespace engine {

class Graphic;
class Input;

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

class Selectable : public Component, public UIPointerHandler {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // tinted with the state colours; none: no colour change
    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool IsInteractable() const;
    SelectionState State() const;
    bool IsPointerInside() const { return state_.inside; }
    bool IsPointerDown() const { return state_.down; }
    bool IsSelected() const { return state_.selected; }

    uint32_t HandledPointerEvents() const override;
    void OnPointerEvent(const UIPointerEvent& event) override;

    // Focus, given and taken by the UI input dispatcher.
    void Select();
    void OnSelect();
    void OnDeselect();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

protected:
    // Called for interactable controls only (a disabled control eats the event silently).
    virtual void OnPress(const UIPointerEvent&) {}
    virtual void OnClick(const UIPointerEvent&) {}
    virtual void OnDragEvent(const UIPointerEvent&) {}
    // Extra kinds a control handles beyond press/release/click/enter/exit.
    virtual uint32_t ExtraPointerEvents() const { return 0; }
    virtual void Selected() {}
    virtual void Deselected() {}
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
            .template Field<Color>("disabledColor", &T::disabledColor);
    }

private:
    // Interaction state: a copy of the control (Instantiate) starts without any.
    struct PointerState {
        bool inside = false;
        bool down = false;
        bool selected = false;
        PointerState() = default;
        PointerState(const PointerState&) {}
        PointerState& operator=(const PointerState&) { return *this; }
    };
    PointerState state_;
};

}  // namespace engine
