#pragma once
// The event bus. Parts of the game raise and listen to events of E_EventType instead of calling
// each other. Delivery is synchronous, in registration order, with no queue: an event raised while
// nobody listens is lost.
//
// Each event has at most one listener list, and its payload kind (none, a concrete type T, or
// "any" = std::any) is fixed by the first registration:
//   EventCenter::Instance().AddEventListener(E_EventType::E_GAME_OVER, Callback<>(this, &X::Over));
//   EventCenter::Instance().AddEventListener<int>(E_EventType::E_SUN_FLY_END, onSun);
//   EventCenter::Instance().AddEventListener<std::any>(E_EventType::E_SELECT_CARD, onAny);
//   EventCenter::Instance().EventTrigger(E_EventType::E_SELECT_CARD, 1001);
// A payload raised as T reaches a T list as is and an "any" list boxed. Registering, removing or
// raising against a list of another kind is a programming error: std::logic_error, and nothing is
// registered, removed or delivered. A listener that throws ends the dispatch; the exception goes
// to the raiser. Raising is re-entrant: listeners may raise events (delivered at once, nested)
// and add or remove listeners (which affects later dispatches only).
//
// Main thread only.

#include <any>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>

#include "game/core/BaseManager.h"
#include "game/core/Callback.h"
#include "game/core/E_EventType.h"
#include "game/core/EventInfo.h"
#include "game/core/EventInfoBase.h"

namespace game {

class EventCenter : public BaseManager<EventCenter> {
public:
    void AddEventListener(E_EventType eventName, const Callback<>& func);
    template <class T>
    void AddEventListener(E_EventType eventName, const Callback<T>& func);

    void RemoveEventListener(E_EventType eventName, const Callback<>& func);
    template <class T>
    void RemoveEventListener(E_EventType eventName, const Callback<T>& func);

    // Unregisters every (event, callback) pair of a component's table.
    template <class Table>
    void RemoveEventsListener(const Table& eventActionDic);

    void EventTrigger(E_EventType eventName);
    template <class T>
    void EventTrigger(E_EventType eventName, const T& p);

    void Clear();
    void Clear(E_EventType eventName);

private:
    friend class BaseManager<EventCenter>;
    EventCenter() = default;

    EventInfoBase* Find(E_EventType eventName) const;
    [[noreturn]] static void KindMismatch(const char* what, E_EventType eventName,
                                          const EventInfoBase& entry, const std::string& kind);
    template <class T>
    static std::string KindOf() {
        if constexpr (std::is_void_v<T>) {
            return "none";
        } else if constexpr (std::is_same_v<T, std::any>) {
            return "any";
        } else {
            return engine::DemangledName(typeid(T));
        }
    }

    std::unordered_map<E_EventType, std::unique_ptr<EventInfoBase>> eventDic;
};

template <class T>
void EventCenter::AddEventListener(E_EventType eventName, const Callback<T>& func) {
    EventInfoBase* entry = Find(eventName);
    if (entry == nullptr) {
        eventDic.emplace(eventName, std::make_unique<EventInfo<T>>(func));
        return;
    }
    auto* typed = dynamic_cast<EventInfo<T>*>(entry);
    if (typed == nullptr) KindMismatch("register", eventName, *entry, KindOf<T>());
    typed->actions.Add(func);
}

template <class T>
void EventCenter::RemoveEventListener(E_EventType eventName, const Callback<T>& func) {
    EventInfoBase* entry = Find(eventName);
    if (entry == nullptr) return;
    auto* typed = dynamic_cast<EventInfo<T>*>(entry);
    if (typed == nullptr) KindMismatch("unregister", eventName, *entry, KindOf<T>());
    typed->actions.Remove(func);
}

template <class Table>
void EventCenter::RemoveEventsListener(const Table& eventActionDic) {
    for (const auto& [eventName, func] : eventActionDic)
        RemoveEventListener(eventName, func);
}

template <class T>
void EventCenter::EventTrigger(E_EventType eventName, const T& p) {
    static_assert(!std::is_array_v<T>, "raise text as std::string");
    EventInfoBase* entry = Find(eventName);
    if (entry == nullptr) return;
    if (auto* typed = dynamic_cast<EventInfo<T>*>(entry)) {
        typed->actions.Invoke(p);
    } else if (auto* boxed = dynamic_cast<EventInfo<std::any>*>(entry)) {
        boxed->actions.Invoke(std::any(p));
    } else {
        KindMismatch("raise", eventName, *entry, KindOf<T>());
    }
}

}  // namespace game
