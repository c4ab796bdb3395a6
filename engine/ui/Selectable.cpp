/*
 * Keeps the flags for pointer, focus and keyboard flash in state_ and derives one visible state
 * from them on demand. Pointer and focus calls change the flags, run the derived control's hook
 * and then refresh the tint. LateUpdate repeats the tint each frame and eases the drawn scale.
 * Hooks may destroy the control, so methods that touch it after a hook hold a Ref to it and test
 * that first.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/FocusRing.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIInputDispatcher.h"

namespace engine {

bool Selectable::IsInteractable() const {
    return interactable && FadeGroup::InteractableAt(Object());
}

// The order is the priority: a control that is both selected and hovered reports Selected, and a
// disabled one reports nothing else. Dragging off a held control ends Pressed, and coming back
// restores it.
SelectionState Selectable::State() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (state_.down && state_.inside) return SelectionState::Pressed;
    if (state_.flashUntil >= 0.0 && GetWorld().Time().realTime < state_.flashUntil)
        return SelectionState::Pressed;
    if (state_.selected) return SelectionState::Selected;
    if (state_.inside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

// Drag and scroll events are not asked for here; a control that wants them adds them through
// ExtraPointerEvents.
uint32_t Selectable::HandledPointerEvents() const {
    return UIPointerEventBit(UIPointerEventKind::Press) |
           UIPointerEventBit(UIPointerEventKind::Release) |
           UIPointerEventBit(UIPointerEventKind::Click) |
           UIPointerEventBit(UIPointerEventKind::Enter) |
           UIPointerEventBit(UIPointerEventKind::Exit) | ExtraPointerEvents();
}

// The flags follow the pointer even while the control is disabled, so the state is right if it
// becomes interactable under the pointer. Only the hooks are held back.
void Selectable::OnPointerEvent(const UIPointerEvent& event) {
    const Ref<Selectable> self(this);  // a click may destroy the control
    switch (event.kind) {
        case UIPointerEventKind::Enter:
            state_.inside = true;
            break;
        case UIPointerEventKind::Exit:
            state_.inside = false;
            break;
        case UIPointerEventKind::Press:
            state_.down = true;
            if (IsInteractable()) OnPress(event);
            break;
        case UIPointerEventKind::Release:
            state_.down = false;
            break;
        case UIPointerEventKind::Click:
            if (IsInteractable()) OnClick(event);
            break;
        case UIPointerEventKind::BeginDrag:
        case UIPointerEventKind::Drag:
        case UIPointerEventKind::EndDrag:
        case UIPointerEventKind::Scroll:
            if (IsInteractable()) OnDragEvent(event);
            break;
    }
    if (self) ApplyTint();
}

// Asks the dispatcher for the focus and sets no flag itself; without a dispatcher nothing happens.
void Selectable::Select() {
    if (UIInputDispatcher* d = UIInputDispatcher::Current(GetWorld())) d->SetSelected(this);
}

void Selectable::OnSelect(bool fromKeyboard) {
    const Ref<Selectable> self(this);  // the control's notifications may remove it
    // Set before the hook, so that Selected() already sees the control as focused.
    state_.selected = true;
    state_.byKeyboard = fromKeyboard;
    Selected();
    if (self) ApplyTint();
}

bool Selectable::HasKeyboardFocus() const {
    return state_.selected && IsInteractable() && (state_.byKeyboard || TakesTyping());
}

bool Selectable::Submit() {
    if (!IsInteractable()) return false;
    const Ref<Selectable> self(this);  // the action may remove the control
    const double now = GetWorld().Time().realTime;
    if (!OnSubmit()) return false;
    if (self) {
        state_.flashUntil = now + kPressFlashSeconds;
        ApplyTint();
    }
    return true;
}

void Selectable::OnDeselect() {
    // Makes a repeated call harmless: OnDisable calls this whether or not the control had the
    // focus, and Deselected() runs once per loss.
    if (!state_.selected) return;
    const Ref<Selectable> self(this);
    state_.selected = false;
    state_.byKeyboard = false;
    Deselected();
    if (self) ApplyTint();
}

void Selectable::ApplyTint() const {
    Graphic* g = targetGraphic.Get();
    if (g == nullptr) return;
    switch (State()) {
        case SelectionState::Normal:
            g->SetTint(normalColor);
            break;
        case SelectionState::Highlighted:
            g->SetTint(highlightedColor);
            break;
        case SelectionState::Pressed:
            g->SetTint(pressedColor);
            break;
        case SelectionState::Selected:
            g->SetTint(selectedColor);
            break;
        case SelectionState::Disabled:
            g->SetTint(disabledColor);
            break;
    }
}

void Selectable::Awake() {
    RectTransform::Ensure(Object());
}

void Selectable::OnEnable() {
    ApplyTint();
}

void Selectable::OnDisable() {
    // Gone from the screen: whatever the pointer was doing with it is over.
    if (UIInputDispatcher* d = UIInputDispatcher::Current(GetWorld())) d->Forget(Object());
    const Ref<Selectable> self(this);
    state_.inside = false;
    state_.down = false;
    state_.flashUntil = -1.0;
    // Reset at once rather than eased, so the control is at rest size when it is enabled again.
    state_.drawScale = 1.0f;
    OnDeselect();
    if (self) ApplyTint();
}

// Interactability may change from outside at any time (the flag, a fade group above).
void Selectable::LateUpdate() {
    ApplyTint();
    // Hover shows whatever the focus (a button clicked a moment ago keeps the pointer's focus).
    const SelectionState state = State();
    float target = 1.0f;
    // Pressed is tested before hover, because a control held by the pointer is also hovered and
    // would otherwise grow.
    if (state == SelectionState::Pressed) {
        target = pressedScale;
    } else if (state != SelectionState::Disabled && (state_.inside || HasKeyboardFocus())) {
        target = highlightedScale;
    }
    // Eased in real time (a paused game's menus still answer): ~90 % of the way in 0.1 s.
    const float dt = static_cast<float>(GetWorld().Time().unscaledDeltaTime);
    // At 60 frames per second k is about 0.38, so the first step from 1 towards 1.08 reaches about
    // 1.03. The cap stops frames longer than 1/23 s from overshooting.
    const float k = std::min(1.0f, dt * 23.0f);
    state_.drawScale += (target - state_.drawScale) * k;
    // Easing alone would not quite arrive, so the last bit is snapped to the exact target.
    if (std::abs(target - state_.drawScale) < 1e-3f) state_.drawScale = target;
}

void Selectable::DrawOverChildren(const UIDrawContext& context) const {
    if (!HasKeyboardFocus()) return;
    if (const RectTransform* rect = RectTransform::Of(Object()))
        FocusRing::Draw(context, rect->LocalRect(), focusRingMargin, focusRingRadius);
}

}  // namespace engine
