#pragma once
// Walks an object's components of one type without building a list (GetComponents allocates,
// and the layout, hit-test and draw passes run over every UI element each frame). The type test
// is ComponentCast's table look-up: a dynamic_cast here was a third of a headless battle's time.

#include "engine/core/GameObject.h"

namespace engine::ui_detail {

// Calls f(T&) for each component of type T on `object`, in order.
template <class T, class F>
void ForEach(const GameObject& object, F&& f) {
    for (const auto& c : object.Components()) {
        if (auto* t = ComponentCast<T>(*c)) f(*t);
    }
}

template <class T>
bool Has(const GameObject& object) {
    for (const auto& c : object.Components()) {
        if (ComponentCast<T>(*c) != nullptr) return true;
    }
    return false;
}

}  // namespace engine::ui_detail
