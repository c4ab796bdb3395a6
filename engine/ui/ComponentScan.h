#pragma once
// Walks an object's components of one type without building a list (GetComponents allocates,
// and the layout, hit-test and draw passes run over every UI element each frame).

#include "engine/core/GameObject.h"

namespace engine::ui_detail {

// Calls f(T&) for each component of type T on `object`, in order.
template <class T, class F>
void ForEach(const GameObject& object, F&& f) {
    for (const auto& c : object.Components()) {
        if (auto* t = dynamic_cast<T*>(c.get())) f(*t);
    }
}

template <class T>
bool Has(const GameObject& object) {
    for (const auto& c : object.Components()) {
        if (dynamic_cast<const T*>(c.get()) != nullptr) return true;
    }
    return false;
}

}  // namespace engine::ui_detail
