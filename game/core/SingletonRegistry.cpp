#include "game/core/SingletonRegistry.h"

#include <vector>

namespace game {

std::atomic<SingletonRegistry::Entry*> SingletonRegistry::head_{nullptr};

void SingletonRegistry::Track(Entry& entry) {
    if (entry.linked.exchange(true)) return;
    Entry* head = head_.load();
    do {
        entry.next = head;
    } while (!head_.compare_exchange_weak(head, &entry));
}

void SingletonRegistry::ResetAllForTests() {
    // Unlink everything first: a reset may create nothing, but a type created again later must
    // link itself afresh at the head (newest first).
    std::vector<Entry*> entries;  // newest first
    for (Entry* e = head_.exchange(nullptr); e != nullptr; e = e->next)
        entries.push_back(e);
    for (Entry* e : entries)
        e->linked = false;
    for (Entry* e : entries) {
        if (e->kind == Kind::SceneComponent) e->reset();
    }
    for (Entry* e : entries) {
        if (e->kind == Kind::Manager) e->reset();
    }
}

}  // namespace game
