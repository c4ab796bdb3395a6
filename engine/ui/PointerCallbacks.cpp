/*
 * Keeps a list of callbacks by event kind, reports the kinds as a bit mask and runs the matching
 * ones for each event.
 */
#include "engine/ui/PointerCallbacks.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/UIInputDispatcher.h"

namespace engine {

void PointerCallbacks::Register() {
    RegisterComponent<PointerCallbacks>("PointerCallbacks");
}

PointerCallbacks& PointerCallbacks::On(GameObject& object) {
    if (PointerCallbacks* p = object.GetComponent<PointerCallbacks>()) return *p;
    return *object.AddComponent<PointerCallbacks>();
}

void PointerCallbacks::Add(UIPointerEventKind kind, Callback callback) {
    entries_.push_back({kind, std::move(callback)});
}

uint32_t PointerCallbacks::HandledPointerEvents() const {
    uint32_t bits = 0;
    // Built afresh from the entries, so the mask is 0 after Clear().
    for (const Entry& e : entries_)
        bits |= UIPointerEventBit(e.kind);
    return bits;
}

void PointerCallbacks::OnPointerEvent(const UIPointerEvent& event) {
    // Adding to entries_ may reallocate it and break a loop over it; an entry added during an
    // event first runs at the next one.
    const std::vector<Entry> snapshot = entries_;  // callbacks may add more
    for (const Entry& e : snapshot) {
        if (e.kind == event.kind && e.callback) e.callback(event);
    }
}

void PointerCallbacks::OnDisable() {
    if (UIInputDispatcher* d = UIInputDispatcher::Current(GetWorld())) d->Forget(Object());
}

}  // namespace engine
