#pragma once
// Base of components that listen to the bus. A component registers through AddEventListener and
// is unregistered automatically when it is destroyed, so a destroyed component is never called
// again. At most one listener per event and kind: a second registration of the same event is
// refused with std::invalid_argument (duplicate key) and the bus is not touched.
//
// Derived components that override OnDestroy call BaseEventMono::OnDestroy() first.

#include <any>
#include <map>

#include "engine/core/Component.h"
#include "game/core/Callback.h"
#include "game/core/E_EventType.h"

namespace game {

class BaseEventMono : public engine::Component {
public:
    BaseEventMono() = default;
    // A copy (Instantiate) starts without listeners: the original's registrations stay its own,
    // and destroying the copy must not remove them from the bus.
    BaseEventMono(const BaseEventMono& other) : engine::Component(other) {}

    // The destruction step: removes this component's listeners from the bus.
    void OnDestroy() override;

protected:
    void AddEventListener(E_EventType eventName, const Callback<>& func);
    void AddEventListener(E_EventType eventName, const Callback<std::any>& func);

    std::map<E_EventType, Callback<>> eventActionDic;           // no-payload listeners
    std::map<E_EventType, Callback<std::any>> eventActionTDic;  // "any" listeners
};

}  // namespace game
