/*
 * Turns recorded mouse and keyboard input into UI events for the components of the element
 * concerned. Process replays the frame's button changes in order, then handles the current pointer
 * position, the wheel and the keys. FindTarget climbs from the raycast hit to an object that
 * handles the kind of event, and Deliver calls that object's components. The pressed, dragged,
 * hovered and selected elements are kept in state_ between frames as references that can become
 * empty, because a handler may remove objects; they are therefore checked again between
 * deliveries.
 */
#include "engine/ui/UIInputDispatcher.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/PointerListener.h"
#include "engine/render/Camera.h"
#include "engine/render/ScreenView.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ComponentScan.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIPointerHandler.h"
#include "engine/ui/UISystem.h"

namespace engine {
namespace {

// An object that handles just one of these kinds still becomes the press target; Deliver then
// filters by the exact kind.
constexpr uint32_t kPressKinds = UIPointerEventBit(UIPointerEventKind::Press) |
                                 UIPointerEventBit(UIPointerEventKind::Release) |
                                 UIPointerEventBit(UIPointerEventKind::Click);
constexpr uint32_t kDragKinds = UIPointerEventBit(UIPointerEventKind::BeginDrag) |
                                UIPointerEventBit(UIPointerEventKind::Drag) |
                                UIPointerEventBit(UIPointerEventKind::EndDrag);

// The kinds the world's pointer listeners hear; on a UI element they hear them from here.
constexpr uint32_t kListenerKinds = kPressKinds | UIPointerEventBit(UIPointerEventKind::Enter) |
                                    UIPointerEventBit(UIPointerEventKind::Exit);

// A component can be both a handler and a listener, in which case the kinds of both are joined.
uint32_t KindsOf(const Component& c) {
    uint32_t kinds = 0;
    if (const auto* h = ComponentCast<UIPointerHandler>(c)) kinds |= h->HandledPointerEvents();
    if (ComponentCast<PointerListener>(c) != nullptr) kinds |= kListenerKinds;
    return kinds;
}

bool Handles(const GameObject& object, uint32_t kinds) {
    for (const auto& c : object.Components()) {
        // A disabled component does not count, so the search goes on to the parent as if it were
        // absent.
        if (c->IsActiveAndEnabled() && (KindsOf(*c) & kinds) != 0) return true;
    }
    return false;
}

void CallListener(PointerListener& listener, const UIPointerEvent& e, World& world) {
    PointerEventData data;
    data.button = e.button;
    data.position = e.position;
    // Without a main camera worldPosition keeps its default.
    if (const Camera* camera = Camera::Main(world))
        data.worldPosition = camera->ScreenToWorldPoint(e.position);
    data.pressObject = e.pressed;
    switch (e.kind) {
        case UIPointerEventKind::Press:
            listener.OnPointerDown(data);
            break;
        case UIPointerEventKind::Release:
            listener.OnPointerUp(data);
            break;
        case UIPointerEventKind::Click:
            listener.OnPointerClick(data);
            break;
        case UIPointerEventKind::Enter:
            listener.OnPointerEnter(data);
            break;
        case UIPointerEventKind::Exit:
            listener.OnPointerExit(data);
            break;
        // Drag and scroll kinds are not in kListenerKinds, so Deliver does not bring them here.
        default:
            break;
    }
}

}  // namespace

void UIInputDispatcher::Register() {
    RegisterComponent<UIInputDispatcher>("UIInputDispatcher")
        .Field("dragThreshold", &UIInputDispatcher::dragThreshold);
}

UIInputDispatcher* UIInputDispatcher::Current(World& world) {
    UISystem* ui = world.GetService<UISystem>();
    return ui ? ui->Dispatcher() : nullptr;
}

GameObject* UIInputDispatcher::HoveredObject() const {
    // The chain is stored from the hit element upwards, so its front is the deepest one.
    return state_.hovered.empty() ? nullptr : state_.hovered.front().Get();
}

Selectable* UIInputDispatcher::SelectedControl() const {
    return state_.selected.Get();
}

// An inactive or half-destroyed object counts as gone even though the reference still resolves, so
// hidden elements get no release, click or drag.
bool UIInputDispatcher::Alive(const ObjectRef& ref) {
    const GameObject* o = ref.Get();
    return o != nullptr && o->ActiveInHierarchy() && !o->IsDestroying();
}

GameObject* UIInputDispatcher::FindTarget(GameObject* from, uint32_t kinds) {
    for (GameObject* o = from; o != nullptr; o = o->Parent()) {
        if (Handles(*o, kinds)) return o;
        // Tested after Handles, so the canvas object itself can still be the target.
        if (ui_detail::Has<Canvas>(*o)) break;  // events do not leave their canvas
    }
    return nullptr;
}

void UIInputDispatcher::Deliver(GameObject& target, UIPointerEvent event) {
    const uint32_t bit = UIPointerEventBit(event.kind);
    // The handlers as they are now: one that adds or removes components does not disturb the walk.
    std::vector<Ref<Component>> handlers;
    for (const auto& c : target.Components()) {
        if (c->IsActiveAndEnabled() && (KindsOf(*c) & bit) != 0) handlers.emplace_back(c.get());
    }
    World& world = target.GetWorld();
    for (const Ref<Component>& ref : handlers) {
        // Each call may remove the component, or its whole object: look it up again every time.
        auto live = [&ref]() -> Component* {
            Component* c = ref.Get();
            return c != nullptr && c->IsActiveAndEnabled() ? c : nullptr;
        };
        // One guard per component: an exception in one handler does not keep the event from the
        // others.
        World::Guarded("UI pointer event", [&] {
            Component* c = live();
            auto* h = c != nullptr ? ComponentCast<UIPointerHandler>(*c) : nullptr;
            // The kinds are asked for again, since an earlier handler in this delivery may have
            // changed them.
            if (h != nullptr && (h->HandledPointerEvents() & bit) != 0) h->OnPointerEvent(event);
            // Looked up afresh, because the handler call just above may have removed or disabled
            // this same component.
            c = (kListenerKinds & bit) != 0 ? live() : nullptr;
            auto* l = c != nullptr ? ComponentCast<PointerListener>(*c) : nullptr;
            if (l != nullptr) CallListener(*l, event, world);
        });
    }
}

void UIInputDispatcher::SetSelected(Selectable* control, bool fromKeyboard) {
    Selectable* old = state_.selected.Get();
    if (old == control) {
        // Reached again by the keyboard (or pressed): only how the focus shows may change.
        if (control != nullptr && control->FocusedByKeyboard() != fromKeyboard) {
            World::Guarded("UI select",
                           [control, fromKeyboard] { control->OnSelect(fromKeyboard); });
        }
        return;
    }
    state_.selected = control;  // first, so handlers that look see the new focus
    if (old != nullptr) World::Guarded("UI deselect", [old] { old->OnDeselect(); });
    // The deselect handler may have moved the focus elsewhere or destroyed the control. Comparing
    // with the reference first means a dead control is not called.
    if (control != nullptr && state_.selected.Get() == control) {
        World::Guarded("UI select", [control, fromKeyboard] { control->OnSelect(fromKeyboard); });
    }
}

// Drops an object from the stored state. Press, drag and hover end without an event; a selected
// control does get OnDeselect, after the reference is cleared so that the handler already sees no
// focus.
void UIInputDispatcher::Forget(const GameObject& object) {
    if (state_.pressed.Get() == &object) state_.pressed = nullptr;
    if (state_.drag.Get() == &object) {
        state_.drag = nullptr;
        state_.dragging = false;
    }
    std::erase_if(state_.hovered, [&](const ObjectRef& r) { return r.Get() == &object; });
    if (Selectable* s = state_.selected.Get(); s != nullptr && &s->Object() == &object) {
        state_.selected = nullptr;
        World::Guarded("UI deselect", [s] { s->OnDeselect(); });
    }
}

void UIInputDispatcher::OnEnable() {
    UISystem::Of(GetWorld()).SetDispatcher(this);
}

void UIInputDispatcher::OnDisable() {
    if (UISystem* ui = GetWorld().GetService<UISystem>()) ui->ClearDispatcher(*this);
    // The selected control is told that it lost the focus; the pointer state below is dropped
    // without events.
    SetSelected(nullptr);
    state_.pressed = nullptr;
    state_.drag = nullptr;
    state_.dragging = false;
    state_.hovered.clear();
    // Makes the next event start with a zero delta instead of a jump from an outdated position.
    state_.hasLastPosition = false;
}

// Compares the path from the hit element up to its canvas with the previous path. Moving from A to
// B inside one panel sends Exit to A and Enter to B, while the panel, being on both paths, hears
// nothing. A null hit gives an empty path, so everything hovered before is left.
void UIInputDispatcher::UpdateHover(GameObject* hit, const UIPointerEvent& base) {
    std::vector<ObjectRef>& chain = state_.chain;
    chain.clear();
    for (GameObject* o = hit; o != nullptr; o = o->Parent()) {
        chain.emplace_back(o);
        if (ui_detail::Has<Canvas>(*o)) break;
    }
    if (chain == state_.hovered) return;  // the usual frame: nothing entered or left
    std::vector<ObjectRef>& old = state_.before;
    old.swap(state_.hovered);
    // Stored before the events go out, so a handler that calls HoveredObject gets the new element.
    state_.hovered = chain;
    auto contains = [](const std::vector<ObjectRef>& v, const ObjectRef& r) {
        return std::find(v.begin(), v.end(), r) != v.end();
    };
    UIPointerEvent e = base;
    e.kind = UIPointerEventKind::Exit;
    for (const ObjectRef& r : old) {  // the deepest first
        if (!contains(chain, r) && Alive(r)) Deliver(*r.Get(), e);
    }
    e.kind = UIPointerEventKind::Enter;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {  // from the canvas down
        if (!contains(old, *it) && Alive(*it)) Deliver(*it->Get(), e);
    }
}

// Climbs from the hit, so pressing a control's caption focuses the control. Finding no usable
// control clears the focus.
void UIInputDispatcher::MoveFocusTo(GameObject* hit) {
    Selectable* next = nullptr;
    for (GameObject* o = hit; o != nullptr && next == nullptr; o = o->Parent()) {
        ui_detail::ForEach<Selectable>(*o, [&](Selectable& s) {
            if (next == nullptr && s.IsActiveAndEnabled() && s.IsInteractable()) next = &s;
        });
        if (ui_detail::Has<Canvas>(*o)) break;
    }
    SetSelected(next);
}

void UIInputDispatcher::Press(GameObject* hit, UIPointerEvent event) {
    GameObject* target = FindTarget(hit, kPressKinds);
    state_.pressed = target;
    state_.pressPosition = event.position;
    // Looked up separately from the press target: an element can take the press while a parent of
    // it takes the drag.
    state_.drag = FindTarget(hit, kDragKinds);
    state_.dragging = false;
    if (target != nullptr) {
        event.kind = UIPointerEventKind::Press;
        event.pressed = target;
        event.pressPosition = event.position;
        Deliver(*target, event);
    }
    // Focus moves after the press was delivered, and also when nothing handled the press.
    MoveFocusTo(hit);
}

void UIInputDispatcher::Release(GameObject* hit, UIPointerEvent event) {
    const ObjectRef pressed = state_.pressed;
    // Cleared before the handlers run; the event still carries the pressed element.
    state_.pressed = nullptr;
    event.pressed = pressed;
    if (Alive(pressed)) {
        event.kind = UIPointerEventKind::Release;
        Deliver(*pressed.Get(), event);
        // The release handler may have removed the element: no click for it then.
        if (Alive(pressed) && FindTarget(hit, kPressKinds) == pressed.Get()) {
            event.kind = UIPointerEventKind::Click;
            Deliver(*pressed.Get(), event);
        }
    }
    // EndDrag comes after Release and Click, and is sent only if the threshold was passed and
    // BeginDrag went out.
    if (state_.dragging && Alive(state_.drag)) {
        event.kind = UIPointerEventKind::EndDrag;
        event.dragging = true;
        Deliver(*state_.drag.Get(), event);
    }
    state_.drag = nullptr;
    state_.dragging = false;
}

void UIInputDispatcher::DragStep(const UIPointerEvent& base) {
    if (!state_.drag) return;
    UIPointerEvent e = base;
    e.pressPosition = state_.pressPosition;
    e.pressed = state_.pressed;
    e.dragging = true;
    if (!state_.dragging) {
        const Vec2 moved = base.position - state_.pressPosition;
        const float scale = ScreenView::Of(GetWorld()).Scale();
        // The threshold grows with the view: a setting of 10 at scale 1.5 asks for 15 window
        // pixels. A scale of zero or less counts as 1.
        if (moved.Length() < dragThreshold * (scale > 0 ? scale : 1.0f)) return;
        state_.dragging = true;
        e.kind = UIPointerEventKind::BeginDrag;
        Deliver(*state_.drag.Get(), e);
        // A drag that is not the pressed element's own cancels the press: no click follows.
        if (GameObject* p = state_.pressed.Get(); p != nullptr && p != state_.drag.Get()) {
            // Cleared before Release is delivered, so the later button release finds nothing to
            // click.
            state_.pressed = nullptr;
            e.kind = UIPointerEventKind::Release;
            e.pressed = p;
            e.dragging = false;
            if (Alive(ObjectRef(p))) Deliver(*p, e);
        }
    } else if ((base.delta.x != 0.0f || base.delta.y != 0.0f) && Alive(state_.drag)) {
        e.kind = UIPointerEventKind::Drag;
        Deliver(*state_.drag.Get(), e);
    }
}

namespace {

// Walks depth first, a parent before its children; this order is also the Tab order.
void CollectControls(GameObject& o, std::vector<Selectable*>& out) {
    ui_detail::ForEach<Selectable>(o, [&](Selectable& s) {
        if (s.IsActiveAndEnabled() && s.IsInteractable()) out.push_back(&s);
    });
    for (GameObject* child : o.Children()) {
        // ActiveSelf is enough, because the walk starts at an active canvas and enters no inactive
        // branch.
        if (child->ActiveSelf()) CollectControls(*child, out);
    }
}

// The object counts as inside itself, and null is inside nothing.
bool IsInside(const GameObject* o, const GameObject& ancestor) {
    for (; o != nullptr; o = o->Parent()) {
        if (o == &ancestor) return true;
    }
    return false;
}

Vec2 WindowCentre(const Selectable& s) {
    const RectTransform* rt = RectTransform::Of(s.Object());
    return rt ? rt->LocalToWindow(rt->LocalRect().Center()) : Vec2{};
}

// The control nearest to `from` in direction `dir` (window pixels, y down): ahead of it, the
// distance along the direction plus twice the distance across it (so a control straight ahead
// beats a closer one far to the side).
Selectable* Nearest(const std::vector<Selectable*>& controls, const Selectable& from, Vec2 dir) {
    const Vec2 origin = WindowCentre(from);
    Selectable* best = nullptr;
    float bestScore = 1e30f;
    for (Selectable* s : controls) {
        if (s == &from) continue;
        const Vec2 d = WindowCentre(*s) - origin;
        const float along = d.x * dir.x + d.y * dir.y;
        // Leaves out controls behind, level with or at most one pixel ahead of the origin.
        if (along <= 1.0f) continue;
        const float across = std::abs(d.x * dir.y - d.y * dir.x);
        // A control 100 ahead and in line scores 100; one 40 ahead but 50 to the side scores 140
        // and loses. On a tie the earlier control stays.
        const float score = along + 2.0f * across;
        if (score < bestScore) {
            bestScore = score;
            best = s;
        }
    }
    return best;
}

}  // namespace

std::vector<Selectable*> UIInputDispatcher::KeyboardControls(UISystem& ui) const {
    std::vector<Selectable*> all;
    for (Canvas* canvas : ui.Canvases()) {
        if (canvas->Object().ActiveInHierarchy()) CollectControls(canvas->Object(), all);
    }
    std::vector<Selectable*> reachable;
    for (Selectable* s : all) {
        const GameObject* front = ui.RaycastThroughMasks(WindowCentre(*s)).object;
        // The front element at the control's centre must be the control or something inside it, so
        // a control covered there by another element is left out of keyboard navigation.
        if (IsInside(front, s->Object())) reachable.push_back(s);
    }
    return reachable;
}

void UIInputDispatcher::FocusByKeyboard(Selectable* control) {
    if (control == nullptr) return;
    // OnSelect may destroy the control, so the reference is checked before the control is used
    // again.
    const Ref<Selectable> target(control);
    SetSelected(control, true);
    if (!target) return;
    // An entry of a scroll list comes into view.
    for (GameObject* o = control->Object().Parent(); o != nullptr; o = o->Parent()) {
        if (auto* view = o->GetComponent<ScrollView>()) {
            if (const RectTransform* rt = RectTransform::Of(control->Object()))
                view->ScrollIntoView(*rt, control->focusRingMargin + 8.0f);
            // Stops at the closest scroll view; outer ones are not scrolled.
            break;
        }
    }
}

void UIInputDispatcher::KeyboardStep(UISystem& ui) {
    const Input& input = Input::Of(GetWorld());
    if (!input.CompositionString().empty()) return;  // the input method's keys
    if (input.GetKey(KeyCode::LeftAlt) || input.GetKey(KeyCode::RightAlt)) return;
    const bool tab = input.GetKeyDown(KeyCode::Tab);
    const bool submit = input.GetKeyDown(KeyCode::Return);
    const bool space = input.GetKeyDown(KeyCode::Space);
    Vec2 dir{};
    // Later lines overwrite earlier ones, so two arrows pressed in one frame give one direction
    // and no diagonal: Right wins over Left, then Down, then Up.
    if (input.GetKeyDown(KeyCode::UpArrow)) dir = {0, -1};
    if (input.GetKeyDown(KeyCode::DownArrow)) dir = {0, 1};
    if (input.GetKeyDown(KeyCode::LeftArrow)) dir = {-1, 0};
    if (input.GetKeyDown(KeyCode::RightArrow)) dir = {1, 0};
    if (!tab && !submit && !space && dir.x == 0.0f && dir.y == 0.0f) return;

    Selectable* focused = state_.selected.Get();
    const bool typing = focused != nullptr && focused->HasKeyboardFocus() &&
                        dynamic_cast<InputField*>(focused) != nullptr;
    if (typing && dir.y == 0.0f && !tab && !submit) return;  // Left, Right, Space: the text's

    const std::vector<Selectable*> controls = KeyboardControls(ui);
    // This is the end position when nothing is focused or the focused control is not reachable;
    // the branches below treat both cases alike.
    const auto at = std::find(controls.begin(), controls.end(), focused);
    if (tab) {
        if (controls.empty()) return;
        const bool back = input.GetKey(KeyCode::LeftShift) || input.GetKey(KeyCode::RightShift);
        const size_t n = controls.size();
        // Without a starting point, Tab begins at the first control and Shift+Tab at the last.
        size_t next = back ? n - 1 : 0;
        if (at != controls.end()) {
            const size_t i = static_cast<size_t>(at - controls.begin());
            // Adding n before subtracting keeps the unsigned index from wrapping: going back from
            // 0 among 5 controls gives (0 + 5 - 1) % 5 = 4.
            next = back ? (i + n - 1) % n : (i + 1) % n;
        }
        FocusByKeyboard(controls[next]);
        return;
    }
    if (dir.x != 0.0f || dir.y != 0.0f) {
        // With no reachable focus an arrow key selects the first control; otherwise, if nothing
        // lies in that direction, the focus stays.
        if (at == controls.end()) {
            if (!controls.empty()) FocusByKeyboard(controls.front());
        } else if (Selectable* next = Nearest(controls, *focused, dir)) {
            FocusByKeyboard(next);
        }
        return;
    }
    // Return or Space: the focused control acts; else Return clicks the default button.
    if (focused != nullptr && at != controls.end() && !typing && focused->HasKeyboardFocus() &&
        focused->Submit()) {
        return;
    }
    // Space ends here; the default button answers to Return alone.
    if (!submit) return;
    Button* fallback = nullptr;
    for (Selectable* s : controls) {
        // The loop does not stop at a match, so with several default buttons the last in walk
        // order is used.
        if (auto* b = dynamic_cast<Button*>(s); b != nullptr && b->isDefault) fallback = b;
    }
    if (fallback == nullptr) return;  // a text field ends its own edit on Return
    // SubmitEdit can run listeners that remove the button, hence the reference and the second
    // lookup.
    const Ref<Button> button(fallback);
    if (auto* field = dynamic_cast<InputField*>(focused); field != nullptr && typing)
        field->SubmitEdit();  // its end of edit comes before the click
    if (Button* b = button.Get()) b->Submit();
}

// Builds the event and also advances the last position, so it is to be called once per pointer
// position, in time order. The deltas then add up to the whole movement; the first one is zero.
UIPointerEvent UIInputDispatcher::At(Vec2 position, GameObject* hit, Vec2 scroll) {
    UIPointerEvent e;
    e.position = position;
    e.delta = state_.hasLastPosition ? position - state_.lastPosition : Vec2{};
    e.pressPosition = state_.pressPosition;
    e.hit = hit;
    e.pressed = state_.pressed;
    e.scrollDelta = scroll;
    e.dragging = state_.dragging;
    state_.lastPosition = position;
    state_.hasLastPosition = true;
    return e;
}

void UIInputDispatcher::Process(UISystem& ui, std::optional<GameObject*> pointerHit) {
    World& world = GetWorld();
    const Input& input = Input::Of(world);

    // Elements may have been hidden or destroyed since the previous frame, so stale references are
    // dropped before any event is built.
    if (!Alive(state_.pressed)) state_.pressed = nullptr;
    if (!Alive(state_.drag)) {
        state_.drag = nullptr;
        state_.dragging = false;
    }
    if (Selectable* s = state_.selected.Get(); s != nullptr && !s->IsActiveAndEnabled()) {
        state_.selected = nullptr;
    }

    // The frame's presses and releases in the order they happened, each where it happened.
    for (const Input::PointerButtonEvent& event : input.PointerButtonEvents()) {
        if (event.button != 0) continue;
        // Cast anew for each event, because handlers of the previous one may have changed what
        // lies under the pointer.
        GameObject* hit = ui.Raycast(event.position).object;
        const UIPointerEvent base = At(event.position, hit, {});
        UpdateHover(hit, base);
        // Movement up to this event is applied before the button change, so a drag that starts and
        // ends within one frame still gets its BeginDrag before Release.
        if (state_.pressed || state_.drag) DragStep(base);
        if (event.down) {
            Press(hit, base);
        } else {
            Release(hit, base);
        }
    }

    // Where the pointer is now: hovering, dragging, the wheel.
    const Vec2 position = input.MousePosition();
    // The caller's hit is reused only when no button event ran handlers this frame. An optional
    // holding null means that nothing was hit; an empty one means that no raycast was supplied.
    GameObject* hit = pointerHit && input.PointerButtonEvents().empty()
                          ? *pointerHit
                          : ui.Raycast(position).object;
    const UIPointerEvent base = At(position, hit, input.MouseScrollDelta());
    UpdateHover(hit, base);
    // The loop above has already handled movement up to the last button event, so this covers just
    // the rest.
    if (input.GetMouseButton(0)) DragStep(base);
    if (base.scrollDelta.x != 0.0f || base.scrollDelta.y != 0.0f) {
        if (GameObject* target = FindTarget(hit, UIPointerEventBit(UIPointerEventKind::Scroll))) {
            UIPointerEvent e = base;
            e.kind = UIPointerEventKind::Scroll;
            Deliver(*target, e);
        }
    }
    // Keys come last, so they act on the focus that this frame's presses left behind.
    KeyboardStep(ui);
}

}  // namespace engine
