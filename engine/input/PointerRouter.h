#pragma once
// Routes the frame's pointer input to scene objects (see PointerListener.h for the callbacks and
// their timing). The target of a pointer event is the top-most object under the pointer that has
// an active BoxCollider2D (triggers too): the one drawn last by RenderOrderOf (an object without
// a sprite of its own is ranked by the highest-drawn sprite among its children, and below every
// drawn object if it has none; among equals the nearer z wins, then a fixed tie-break). The event
// goes to the first object from that one up through its parents that has a PointerListener; an
// object on top without one takes the event from those below (as drawn art in front of a button
// would).
//
// The UI toolkit comes first. Its hook is asked about every pointer event before the world, in
// the order they happened: each press and release (each preceded by a Hover at its position),
// and a Hover at the pointer's position at the end. Returning true means a UI element lies under
// the pointer and took the event:
//   - a press it takes reaches no scene object;
//   - a release it takes still ends a press that a scene object got (OnPointerUp), but makes no
//     click;
//   - a Hover it takes leaves no scene object hovered (the hovered one gets OnPointerExit).
//
// Installed per world by PointerRouter::Of (the program's input module does it at start-up;
// tests call it). It runs in the Input phase, after Input has taken this frame's events.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/input/PointerListener.h"

namespace engine {

class BoxCollider2D;
class Input;

enum class PointerEventKind { Down, Up, Hover };

struct PointerEvent {
    PointerEventKind kind = PointerEventKind::Hover;
    int button = 0;  // Down and Up: 0 primary, 1 secondary, 2 middle
    Vec2 position;   // window pixels
};

class PointerRouter : public WorldService {
public:
    // Returns true when the UI took the event (see above).
    using UiHook = std::function<bool(const PointerEvent&)>;

    explicit PointerRouter(World& world);
    ~PointerRouter() override;
    PointerRouter(const PointerRouter&) = delete;
    PointerRouter& operator=(const PointerRouter&) = delete;

    // The world's router (installs it on first use).
    static PointerRouter& Of(World& world);

    void SetUiHook(UiHook hook) { uiHook_ = std::move(hook); }

    // The object a press at this window point would reach (the listener's object), or nullptr.
    // The UI hook is not asked.
    GameObject* TargetAt(Vec2 windowPixels);
    GameObject* Hovered() const { return hovered_.Get(); }
    GameObject* Pressed(int button) const;

private:
    void Route();
    void UpdateHover(Vec2 at);
    bool AskUi(PointerEventKind kind, int button, Vec2 position);
    Vec3 ToWorld(Vec2 windowPixels) const;
    enum class Callback { Down, Up, Click, Enter, Exit };
    void Send(GameObject* target, Callback callback, const PointerEventData& data);

    World& world_;
    Input& input_;
    int hookId_ = 0;
    UiHook uiHook_;
    ObjectRef pressed_[3];
    ObjectRef hovered_;
    std::vector<BoxCollider2D*> hits_;  // scratch
    struct Listener {
        Ref<Component> component;
        PointerListener* listener;  // valid while `component` resolves
    };
    std::vector<Listener> listeners_;  // scratch
};

}  // namespace engine
