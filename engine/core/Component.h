#pragma once
// Components: behaviour attached to a scene object. The engine calls the lifecycle hooks in this
// order: Awake (once, when the object is first active in the hierarchy) → OnEnable (each time the
// component becomes active and enabled) → Start (once, before its first Update) → FixedUpdate (each
// physics step) / Update (each frame) / LateUpdate (after routines, tweens and animation) →
// OnDisable → OnDestroy (once, if it was awoken). A component on an inactive object gets no
// callbacks and its routines stop. An exception escaping a hook is logged and the frame goes on.
//
// The hooks are public so ComponentType can tell which ones a type overrides; only the engine
// calls them.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/ComponentType.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class World;
class Routine;
class Component;
namespace detail {
template <class T>
[[gnu::noinline]] T* LearnCast(Component& c);
}  // namespace detail
struct RoutineHandle;

class Component {
public:
    Component() = default;
    // A copy takes over the values (Instantiate), never the identity or lifecycle state.
    Component(const Component& other) : enabled_(other.enabled_) {}  // NOLINT: identity not copied
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject& Object() const { return *owner_; }
    World& GetWorld() const;
    const ComponentType& Type() const { return *type_; }
    SlotId Id() const { return id_; }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and on an object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    // Resumable routines hosted by this component: they end when the object is deactivated or
    // destroyed. The routine runs at once up to its first wait. Defined with the scheduler
    // (engine/routine/RoutineScheduler.cpp); engine/routine/Routine.h declares what they take.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class World;
    template <class T>
    friend T* ComponentCast(Component& c);
    template <class T>
    friend T* detail::LearnCast(Component& c);

    GameObject* owner_ = nullptr;
    const ComponentType* type_ = nullptr;
    SlotId id_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // OnEnable has run and OnDisable has not: registered for dispatch
    bool destroyed_ = false;
    int dispatchSlot_[3] = {-1, -1, -1};  // slots in the world's Update/Fixed/Late lists
    friend class RoutineScheduler;
    int routineCount_ = 0;  // routines hosted now: lets deactivation skip the scheduler
};

namespace detail {
inline constexpr int32_t kCastUnknown = INT32_MIN;  // not asked yet for this component type
inline constexpr int32_t kCastNone = INT32_MAX;     // components of this type are no T
// Where the T part of a component lies from its start, by ComponentType::Index(). A variable, not
// a function's static: it is constant-initialised, so a look-up tests no guard.
template <class T>
inline std::vector<int32_t> castOffsets;
template <class T>
std::vector<int32_t>& CastOffsets() {
    return castOffsets<T>;
}
// The first cast of a component type to T (or one of a component not attached yet): a
// dynamic_cast, whose offset is remembered. Out of line: the look-up is all a caller inlines.
template <class T>
T* LearnCast(Component& c) {
    T* const t = dynamic_cast<T*>(&c);
    if (c.type_ == nullptr) return t;
    std::vector<int32_t>& offsets = CastOffsets<T>();
    const uint32_t index = c.type_->Index();
    if (index >= offsets.size())
        offsets.resize(std::max<size_t>(index + 1, ComponentType::Count()), kCastUnknown);
    offsets[index] =
        t == nullptr
            ? kCastNone
            : static_cast<int32_t>(reinterpret_cast<char*>(t) - reinterpret_cast<char*>(&c));
    return t;
}
}  // namespace detail

template <class T>
T* ComponentCast(Component& c) {
    if (c.type_ != nullptr) {
        const std::vector<int32_t>& offsets = detail::CastOffsets<T>();
        const uint32_t index = c.type_->Index();
        if (index < offsets.size()) {
            const int32_t offset = offsets[index];
            if (offset == detail::kCastNone) return nullptr;
            if (offset != detail::kCastUnknown)
                return reinterpret_cast<T*>(reinterpret_cast<char*>(&c) + offset);
        }
    }
    return detail::LearnCast<T>(c);
}

template <class T>
uint32_t DetectCallbacks() {
    uint32_t bits = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>)
        bits |= kCallbackUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
        bits |= kCallbackFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
        bits |= kCallbackLateUpdate;
    return bits;
}

template <class T>
Ref<T>::Ref(const T* component) : id_(component ? component->Id() : SlotId{}) {}

template <class T>
bool FieldCodec<Ref<T>>::Parse(std::string_view t, Ref<T>& v, FieldReadContext& ctx) {
    v = nullptr;
    if (t.empty()) return true;
    if (t.front() != '@') return false;
    Ref<T>* target = &v;
    ctx.DeferReference(t, [target](GameObject*, Component* c) {
        if (auto* typed = dynamic_cast<T*>(c)) *target = typed;
    });
    return true;
}

}  // namespace engine
