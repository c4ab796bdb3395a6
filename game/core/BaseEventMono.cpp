#include "game/core/BaseEventMono.h"

#include <stdexcept>
#include <string>

#include "game/core/EventCenter.h"

namespace game {
namespace {
[[noreturn]] void DuplicateKey(E_EventType eventName) {
    throw std::invalid_argument("BaseEventMono: a listener for " + EventName(eventName) +
                                " is already registered by this component (duplicate key)");
}
}  // namespace

void BaseEventMono::AddEventListener(E_EventType eventName, const Callback<>& func) {
    // Tied to this component: a dispatch already under way never calls it once it is gone.
    const Callback<> guarded = func.WhileAlive(*this);
    if (!eventActionDic.emplace(eventName, guarded).second) DuplicateKey(eventName);
    try {
        EventCenter::Instance().AddEventListener(eventName, guarded);
    } catch (...) {
        eventActionDic.erase(eventName);  // refused by the bus: keep the table in step with it
        throw;
    }
}

void BaseEventMono::AddEventListener(E_EventType eventName, const Callback<std::any>& func) {
    const Callback<std::any> guarded = func.WhileAlive(*this);
    if (!eventActionTDic.emplace(eventName, guarded).second) DuplicateKey(eventName);
    try {
        EventCenter::Instance().AddEventListener<std::any>(eventName, guarded);
    } catch (...) {
        eventActionTDic.erase(eventName);
        throw;
    }
}

void BaseEventMono::OnDestroy() {
    if (!eventActionDic.empty() || !eventActionTDic.empty()) {
        EventCenter& bus = EventCenter::Instance();
        bus.RemoveEventsListener(eventActionDic);
        bus.RemoveEventsListener(eventActionTDic);
    }
    eventActionDic.clear();
    eventActionTDic.clear();
}

}  // namespace game
