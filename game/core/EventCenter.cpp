/*
 * Registers, removes and raises events without a payload, and holds the lookup and error path that
 * the payload templates in the header share. Each of these operations finds the event's entry,
 * checks by dynamic cast that it is the no-payload list, then hands over to that list. A missing
 * entry is created on registration and ignored on removal or raising.
 */
#include "game/core/EventCenter.h"

namespace game {

EventInfoBase* EventCenter::Find(E_EventType eventName) const {
    auto it = eventDic.find(eventName);
    return it == eventDic.end() ? nullptr : it->second.get();
}

void EventCenter::KindMismatch(const char* what, E_EventType eventName, const EventInfoBase& entry,
                               const std::string& kind) {
    throw std::logic_error(std::string("EventCenter: cannot ") + what + " " + EventName(eventName) +
                           " with payload kind " + kind + ": its listeners take " +
                           entry.KindName());
}

void EventCenter::AddEventListener(E_EventType eventName, const Callback<>& func) {
    EventInfoBase* entry = Find(eventName);
    if (entry == nullptr) {
        eventDic.emplace(eventName, std::make_unique<EventInfo<>>(func));
        return;
    }
    auto* plain = dynamic_cast<EventInfo<>*>(entry);
    if (plain == nullptr) KindMismatch("register", eventName, *entry, "none");
    plain->actions.Add(func);
}

void EventCenter::RemoveEventListener(E_EventType eventName, const Callback<>& func) {
    EventInfoBase* entry = Find(eventName);
    if (entry == nullptr) return;
    auto* plain = dynamic_cast<EventInfo<>*>(entry);
    if (plain == nullptr) KindMismatch("unregister", eventName, *entry, "none");
    // An emptied list keeps its entry, so the payload kind stays fixed until Clear drops it.
    plain->actions.Remove(func);
}

void EventCenter::EventTrigger(E_EventType eventName) {
    EventInfoBase* entry = Find(eventName);
    if (entry == nullptr) return;
    auto* plain = dynamic_cast<EventInfo<>*>(entry);
    if (plain == nullptr) KindMismatch("raise", eventName, *entry, "none");
    // Invoke walks its own snapshot, so when a listener clears this event mid-dispatch the
    // remaining callbacks still run.
    plain->actions.Invoke();
}

void EventCenter::Clear() {
    eventDic.clear();
}

void EventCenter::Clear(E_EventType eventName) {
    eventDic.erase(eventName);
}

}  // namespace game
