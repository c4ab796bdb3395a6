#pragma once
// A control's notification (click, value change, end of edit): an ordered list of listeners.
//
//   button->onClick.AddListener([this] { Begin(); });
//   input->onEndEdit = engine::UIEvent<const std::string&>{};  // drop every listener it had
//
// Listeners run in the order they were added, over the list as it stood when Invoke began (one
// added meanwhile waits for the next Invoke, one removed meanwhile is skipped). A copy of a
// control (Instantiate) starts without listeners: they are closures over the original's
// surroundings, so the copy's owner wires its own. Assigning another UIEvent takes its listeners.

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    UIEvent() = default;
    UIEvent(const UIEvent&) {}  // listeners are not copied (see above)
    UIEvent(UIEvent&& other) noexcept : state_(std::move(other.state_)) {}
    UIEvent& operator=(const UIEvent& other) {
        if (this != &other)
            Mutable().entries = other.state_ ? other.state_->entries : std::vector<Entry>{};
        return *this;
    }
    UIEvent& operator=(UIEvent&& other) noexcept {
        if (this != &other) {
            if (state_) state_->alive = false;  // an Invoke in progress on the old list stops
            state_ = std::move(other.state_);
        }
        return *this;
    }
    ~UIEvent() {
        if (state_) state_->alive = false;
    }

    // Returns an id for RemoveListener.
    int AddListener(Listener listener) {
        State& s = Mutable();
        const int id = s.nextId++;
        s.entries.push_back({id, std::move(listener)});
        return id;
    }
    void RemoveListener(int id) {
        if (state_) std::erase_if(state_->entries, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() {
        if (state_) state_->entries.clear();
    }
    size_t ListenerCount() const { return state_ ? state_->entries.size() : 0; }

    // An exception from a listener ends this Invoke and passes to the caller (the dispatcher
    // logs it and goes on with the frame). A listener may destroy the control that owns this
    // notification: the remaining listeners are then skipped.
    void Invoke(Args... args) const {
        if (!state_ || state_->entries.empty()) return;
        const std::shared_ptr<State> state = state_;  // outlives the owner if a listener kills it
        const std::vector<Entry> snapshot = state->entries;
        for (const Entry& e : snapshot) {
            if (!state->alive) return;
            const bool stillThere = std::any_of(state->entries.begin(), state->entries.end(),
                                                [&](const Entry& x) { return x.id == e.id; });
            if (stillThere && e.listener) e.listener(args...);
        }
    }

private:
    struct Entry {
        int id;
        Listener listener;
    };
    struct State {
        std::vector<Entry> entries;
        int nextId = 1;
        bool alive = true;
    };
    State& Mutable() {
        if (!state_) state_ = std::make_shared<State>();
        return *state_;
    }
    std::shared_ptr<State> state_;
};

}  // namespace engine
