/*
 * Routes a frame's pointer input to listeners on scene objects. The constructor hooks Route into
 * the Input phase; Route takes the button events in order, updates the hover before each one and
 * once more at the end. Each step asks the UI hook first, and only if it declines does TargetAt
 * look for the top-most object. pressed_ remembers per button which object got the press, hovered_
 * which one the pointer is over, and Send delivers the callbacks.
 */
#include "engine/input/PointerRouter.h"

#include <exception>
#include <limits>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderOrder.h"

namespace engine {
namespace {

// The lowest possible value, so any greater key replaces it in the searches below.
constexpr int64_t kUndrawn = std::numeric_limits<int64_t>::min();

// The highest draw-order key in the active subtree of `o`, kUndrawn when nothing there draws.
int64_t HighestBelow(const GameObject& o) {
    // `o` itself is not counted, only what lies below it. An inactive child is skipped with its
    // whole subtree.
    int64_t best = kUndrawn;
    for (const GameObject* child : o.Children()) {
        if (!child->ActiveInHierarchy()) continue;
        int64_t key = 0;
        if (RenderOrderOf(*child, key) && key > best) best = key;
        const int64_t below = HighestBelow(*child);
        if (below > best) best = below;
    }
    return best;
}

int64_t RankOf(const GameObject& o) {
    int64_t key = 0;
    // An object's own key wins even over a higher one below it: drawing at 3 with a child at 7, it
    // ranks 3. Only an object that draws nothing itself takes the rank of its children.
    return RenderOrderOf(o, key) ? key : HighestBelow(o);
}

bool HasListener(const GameObject& o) {
    for (const auto& c : o.Components()) {
        // The same test as in Send, so an object chosen by TargetAt has a component to call at
        // that moment.
        if (c->IsActiveAndEnabled() && ComponentCast<PointerListener>(*c) != nullptr) return true;
    }
    return false;
}

}  // namespace

PointerRouter::PointerRouter(World& world) : world_(world), input_(Input::Of(world)) {
    // Input::Of above registered Input's own hook first, so this frame's events are in place.
    hookId_ = world_.AddPhaseHook(FramePhase::Input, [this] { Route(); });
}

PointerRouter::~PointerRouter() {
    // The hook captures `this`, so it must not outlive the router.
    world_.RemovePhaseHook(hookId_);
}

PointerRouter& PointerRouter::Of(World& world) {
    if (PointerRouter* router = world.GetService<PointerRouter>()) return *router;
    return world.AddService<PointerRouter>(world);
}

GameObject* PointerRouter::Pressed(int button) const {
    return button >= 0 && button < 3 ? pressed_[button].Get() : nullptr;
}

Vec3 PointerRouter::ToWorld(Vec2 windowPixels) const {
    const Camera* camera = Camera::Main(world_);
    // Without a main camera the result is the world origin, which is why TargetAt checks for the
    // camera before it uses this point.
    return camera ? camera->ScreenToWorldPoint(windowPixels) : Vec3{};
}

GameObject* PointerRouter::TargetAt(Vec2 windowPixels) {
    Physics2D* physics = world_.GetService<Physics2D>();
    if (physics == nullptr || Camera::Main(world_) == nullptr) return nullptr;
    const Vec3 w = ToWorld(windowPixels);
    // clear() keeps the capacity, so the buffer is reused from call to call. With 30 colliders and
    // too little room, space for 60 is reserved, and nothing more until the scene has over 60.
    hits_.clear();
    // Room for every collider under the pointer at once, grown ahead of the scene's: a crowd
    // drifting under a still pointer reaches new counts now and then, each one a reallocation.
    if (hits_.capacity() < physics->ColliderCount()) hits_.reserve(2 * physics->ColliderCount());
    physics->OverlapPoint({w.x, w.y}, hits_);

    GameObject* best = nullptr;
    int64_t bestRank = kUndrawn;
    float bestZ = 0.0f;
    for (BoxCollider2D* c : hits_) {
        GameObject& o = c->Object();
        // An object with several colliders under the point can turn up more than once.
        if (&o == best) continue;
        const int64_t rank = RankOf(o);
        const float z = o.Position().z;
        // Higher rank wins, then smaller z, then the higher id index, so the order of hits_ does
        // not decide: at equal rank, z -1 beats z 0. The null check lets an object that draws
        // nothing be chosen, since its rank cannot exceed kUndrawn.
        const bool better =
            best == nullptr || rank > bestRank ||
            (rank == bestRank && (z < bestZ || (z == bestZ && o.Id().index > best->Id().index)));
        if (better) {
            best = &o;
            bestRank = rank;
            bestZ = z;
        }
    }
    // Only the winner's own chain of parents is searched. A top-most object without a listener
    // there blocks those behind it.
    for (GameObject* o = best; o != nullptr; o = o->Parent()) {
        if (HasListener(*o)) return o;
    }
    return nullptr;
}

bool PointerRouter::AskUi(PointerEventKind kind, int button, Vec2 position) {
    if (!uiHook_) return false;
    // True means the UI takes the event. A hook that throws is reported and counts as not having
    // taken it, so the scene still gets its turn.
    try {
        return uiHook_(PointerEvent{kind, button, position});
    } catch (...) {
        World::ReportFailure("UI pointer hook");
    }
    return false;
}

void PointerRouter::Send(GameObject* target, Callback callback, const PointerEventData& data) {
    // The listeners are collected before the first call, because a callback may add or remove
    // components while they are being walked.
    listeners_.clear();
    for (const auto& c : target->Components()) {
        if (!c->IsActiveAndEnabled()) continue;
        if (auto* l = ComponentCast<PointerListener>(*c)) listeners_.push_back({c.get(), l});
    }
    for (const Listener& entry : listeners_) {
        const Component* c = entry.component.Get();
        if (c == nullptr || !c->IsActiveAndEnabled()) continue;  // gone or switched off meanwhile
        try {
            switch (callback) {
                case Callback::Down:
                    entry.listener->OnPointerDown(data);
                    break;
                case Callback::Up:
                    entry.listener->OnPointerUp(data);
                    break;
                case Callback::Click:
                    entry.listener->OnPointerClick(data);
                    break;
                case Callback::Enter:
                    entry.listener->OnPointerEnter(data);
                    break;
                case Callback::Exit:
                    entry.listener->OnPointerExit(data);
                    break;
            }
        } catch (...) {
            // Caught per listener, so the remaining ones are still called.
            World::ReportFailure("Pointer callback");
        }
    }
}

void PointerRouter::UpdateHover(Vec2 at) {
    const bool ui = AskUi(PointerEventKind::Hover, 0, at);
    GameObject* now = ui ? nullptr : TargetAt(at);
    // Callbacks go out only when the object changes. Moving from an object onto UI makes `now`
    // null, which sends the exit alone.
    if (ObjectRef(now) == hovered_) return;
    GameObject* before = hovered_.Get();
    // Set before the callbacks, so the check after the exit call can tell whether that callback
    // changed the hover again.
    hovered_ = now;
    const PointerEventData data{-1, at, ToWorld(at), {}};
    if (before != nullptr) Send(before, Callback::Exit, data);
    // An exit callback may have moved things on; enter only what is still the hovered object.
    if (now != nullptr && hovered_ == ObjectRef(now)) Send(now, Callback::Enter, data);
}

void PointerRouter::Route() {
    // A pressed object that went away or was deactivated loses its press for good.
    for (ObjectRef& p : pressed_) {
        // Clearing the reference means that an object switched back on before the release still
        // gets neither up nor click.
        if (p && !p->ActiveInHierarchy()) p = nullptr;
    }
    for (const Input::PointerButtonEvent& e : input_.PointerButtonEvents()) {
        UpdateHover(e.position);  // the pointer got there before it pressed or released
        const int b = e.button;
        PointerEventData data{b, e.position, ToWorld(e.position), {}};
        if (e.down) {
            const bool ui = AskUi(PointerEventKind::Down, b, e.position);
            GameObject* target = ui ? nullptr : TargetAt(e.position);
            // Stored even when null, so a press on UI or on empty space replaces whatever this
            // button held before.
            pressed_[b] = target;
            if (target == nullptr) continue;
            data.pressObject = target;
            Send(target, Callback::Down, data);
        } else {
            // The UI is asked about each release, even one without a pressed object. Its answer
            // holds back only the click; the up call below goes out regardless.
            const bool ui = AskUi(PointerEventKind::Up, b, e.position);
            GameObject* pressed = pressed_[b].Get();
            // Cleared before the callbacks, so Pressed() already gives null for this button inside
            // OnPointerUp.
            pressed_[b] = nullptr;
            if (pressed == nullptr || !pressed->ActiveInHierarchy()) continue;
            data.pressObject = pressed;
            Send(pressed, Callback::Up, data);
            // Tested again after the up call, which may have deactivated or moved the object.
            // Pressing on one object and releasing over another therefore gives an up and no
            // click.
            if (!ui && pressed->ActiveInHierarchy() && TargetAt(e.position) == pressed) {
                Send(pressed, Callback::Click, data);
            }
        }
    }
    // Covers frames without button events, and objects that moved under a still pointer.
    UpdateHover(input_.MousePosition());
}

}  // namespace engine
