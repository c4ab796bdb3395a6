#pragma once
// Pointer listeners on any UI element: a list of (kind, callback) entries on the element's
// object. Each pointer event of a listed kind that the dispatcher delivers to the object runs
// the callbacks of that kind, in the order they were added.
//
//   engine::PointerCallbacks::On(*object).Add(engine::UIPointerEventKind::Press,
//                                             [](const engine::UIPointerEvent& e) { ... });
//
// An element with callbacks for press, release or click becomes the target of all three (see
// engine/ui/UIInputDispatcher.h). The entries are closures: a copy of the object (Instantiate)
// starts without them.

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/UIPointerHandler.h"

namespace engine {

class PointerCallbacks : public Component, public UIPointerHandler {
public:
    static void Register();
    using Callback = std::function<void(const UIPointerEvent&)>;

    // The object's PointerCallbacks, added when it has none.
    static PointerCallbacks& On(GameObject& object);

    void Add(UIPointerEventKind kind, Callback callback);
    void Clear() { entries_.clear(); }
    size_t Count() const { return entries_.size(); }

    uint32_t HandledPointerEvents() const override;
    void OnPointerEvent(const UIPointerEvent& event) override;

    PointerCallbacks() = default;
    PointerCallbacks(const PointerCallbacks& other) : Component(other) {}

    void OnDisable() override;

private:
    struct Entry {
        UIPointerEventKind kind;
        Callback callback;
    };
    std::vector<Entry> entries_;
};

}  // namespace engine
