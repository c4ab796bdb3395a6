#pragma once
// Animation events: a controller file names a method at a time in a state's clip
// (<event time="0.35" method="ShootBullet"/>); when playback passes that time the animator calls
// the method on every component of its object whose type registered it under that name:
//
//   engine::RegisterAnimationEvent<AttackPlant>("ShootBullet", &AttackPlant::ShootBullet);
//   engine::RegisterAnimationEvent<Zombie>("Step", &Zombie::OnStep);  // void OnStep(const
//   AnimationEvent&)
//
// Registration is process-wide and by type: it is usually done once, next to the type's
// RegisterComponent. A method may take nothing or the event (its time and the optional int, float
// and string arguments of the file's `int`, `float` and `string` attributes). A component that
// derives from a registered type is reached too; for a component matching several registrations
// of the name, the first registered one is called. Only active and enabled components are called.
// Events are dispatched by name on purpose: clips are data and name their receivers.

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace engine {

struct AnimationEvent {
    std::string_view method;  // the method name of the file
    float time = 0.0f;        // seconds into the clip
    int intParameter = 0;     // the file's `int`, `float` and `string` attributes
    float floatParameter = 0.0f;
    std::string_view stringParameter;
};

namespace detail {
// Calls the method on `c` and returns true when `c` is of the registered type.
using AnimationEventInvoker = std::function<bool(Component& c, const AnimationEvent& e)>;
void AddAnimationEventInvoker(std::string name, AnimationEventInvoker invoker);
}  // namespace detail

// Calls every matching registered method on the components of `object` (one per component).
// Returns how many components were called. Exceptions are logged and the others still run.
int InvokeAnimationEvent(GameObject& object, const AnimationEvent& e);

template <class T>
void RegisterAnimationEvent(std::string name, void (T::*method)()) {
    detail::AddAnimationEventInvoker(std::move(name),
                                     [method](Component& c, const AnimationEvent&) {
                                         T* t = ComponentCast<T>(c);
                                         if (t == nullptr) return false;
                                         (t->*method)();
                                         return true;
                                     });
}

template <class T>
void RegisterAnimationEvent(std::string name, void (T::*method)(const AnimationEvent&)) {
    detail::AddAnimationEventInvoker(std::move(name),
                                     [method](Component& c, const AnimationEvent& e) {
                                         T* t = ComponentCast<T>(c);
                                         if (t == nullptr) return false;
                                         (t->*method)(e);
                                         return true;
                                     });
}

}  // namespace engine
