#pragma once
// Routes the pointer to UI elements. One enabled dispatcher per world takes the UI's input (the
// latest enabled one); without one, the UI takes no input and does not stop the pointer from
// reaching world objects. It runs in the frame's input phase, once the frame's input state is
// known; the world's pointer routing asks the UI about every pointer event before it routes it
// to an object (UISystem::ClaimsPointer), so what the UI takes never reaches the world.
//
// What counts, frame by frame (primary button). The frame's presses and releases are replayed in
// the order they happened, each at its own position, so a tap (press and release in one frame)
// gives press, release and click in that frame, in that order:
//   hit       the top-most graphic under the pointer that is a raycast target: canvases by
//             sortOrder, then hierarchy order (later siblings on top, layers in their order),
//             skipping inactive objects, disabled graphics, subtrees of fade groups that let the
//             pointer through and masked-out children
//   target    for each kind of event, the first object from the hit upwards that has an enabled
//             component handling it (UIPointerHandler); all such components on it get the event.
//             Press, release and click go to one target, the first object handling any of them.
//   press     the button went down: the target gets Press and becomes "the pressed element";
//             focus moves to the nearest selectable control at the hit (or is cleared)
//   release   the button went up: the pressed element gets Release, wherever the pointer is
//   click     in the frame of the release, when the target under the pointer is the pressed
//             element: it gets Click. A release elsewhere clicks nothing.
//   enter/exit  the chain from the hit up to the canvas is "under the pointer"; an object
//             joining it gets Enter, one leaving it gets Exit
//   drag      the first object from the hit upwards that handles drags becomes the drag target
//             at the press; once the held pointer has moved dragThreshold design pixels it gets
//             BeginDrag, then Drag each frame it moves, EndDrag at the release. When the drag
//             target is not the pressed element, the pressed element gets Release at once and no
//             click follows (a drag in a scroll list does not tap the entry under it)
//   scroll    the wheel turned: the first object from the hit upwards that handles Scroll
// An element destroyed or deactivated while pressed, dragged, hovered or focused is forgotten
// at once: it gets no Release, Click or Exit later. A disabled control takes the pointer (it is
// the target) and does nothing with it.
//
// The keyboard, after the pointer, in the same input phase:
//   Tab, Shift+Tab  the focus moves to the next / previous control, in hierarchy order (canvases
//                   by sortOrder), round at the ends; with no focus, to the first / last
//   arrow keys      ... to the nearest control in that direction (Left and Right stay with a
//                   text field being edited); with no focus, to the first
//   Return, Space   the keyboard-focused control acts (Selectable::Submit: a button clicks, a
//                   toggle flips); Space not in a text field. Return with no such control
//                   clicks the default button on screen (Button::isDefault, the top-most); a
//                   text field being edited ends its edit first, so the button sees its text
// The controls taking part are enabled, interactable and not covered: the top-most element at
// their centre (masks disregarded) is the control or inside it, so a panel's veil keeps the
// controls behind it out. A control inside a scroll view is scrolled into view when focused.
// While an input method composes text, and with Alt held (Alt+Return is fullscreen), keys are
// left alone. A focus given by the keyboard shows the focus ring (engine/ui/Selectable.h); a
// press of the pointer moves the focus without it.

#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/UIPointerEvent.h"

namespace engine {

class Selectable;
class UISystem;

class UIInputDispatcher : public Component {
public:
    static void Register();
    // The dispatcher taking the UI's input in `world`, or nullptr.
    static UIInputDispatcher* Current(World& world);

    float dragThreshold = 10.0f;  // design pixels the held pointer must move to start a drag

    GameObject* PressedObject() const { return state_.pressed.Get(); }
    GameObject* DragObject() const { return state_.dragging ? state_.drag.Get() : nullptr; }
    GameObject* HoveredObject() const;  // the hit of the last frame
    Selectable* SelectedControl() const;
    // Moves the focus (nullptr clears it); the old control is deselected first. fromKeyboard:
    // the focus is shown with the focus ring.
    void SetSelected(Selectable* control, bool fromKeyboard = false);
    // The controls the keyboard can reach now, in Tab order.
    std::vector<Selectable*> KeyboardControls(UISystem& ui) const;
    // Drops every state that names `object` (it was deactivated or destroyed).
    void Forget(const GameObject& object);

    void OnEnable() override;
    void OnDisable() override;

    // One frame of routing (called by the UI system in the input phase). `pointerHit`: what the
    // pointer's position hit just before, if known (the UI system's claim for it); else it is
    // ray-cast here. It stands only in a frame without presses or releases: then no handler runs
    // before the pointer's position is looked at, and the UI is as it was when the claim was taken.
    void Process(UISystem& ui, std::optional<GameObject*> pointerHit = std::nullopt);

private:
    static GameObject* FindTarget(GameObject* from, uint32_t kinds);
    static void Deliver(GameObject& target, UIPointerEvent event);
    static bool Alive(const ObjectRef& ref);
    void UpdateHover(GameObject* hit, const UIPointerEvent& base);
    void Press(GameObject* hit, UIPointerEvent event);
    void Release(GameObject* hit, UIPointerEvent event);
    void MoveFocusTo(GameObject* hit);
    void DragStep(const UIPointerEvent& base);
    void KeyboardStep(UISystem& ui);
    void FocusByKeyboard(Selectable* control);
    // An event at `position`, with the movement since the last one.
    UIPointerEvent At(Vec2 position, GameObject* hit, Vec2 scroll);

    // Interaction state: a copy of the dispatcher starts without any.
    struct State {
        ObjectRef pressed;
        ObjectRef drag;
        bool dragging = false;
        Vec2 pressPosition;
        Vec2 lastPosition;
        bool hasLastPosition = false;
        std::vector<ObjectRef> hovered;        // hit first, then its parents
        std::vector<ObjectRef> chain, before;  // scratch for the hover update
        Ref<Selectable> selected;
        State() = default;
        State(const State&) {}
        State& operator=(const State&) { return *this; }
    };
    State state_;
};

}  // namespace engine
