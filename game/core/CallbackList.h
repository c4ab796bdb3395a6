#pragma once
// An ordered list of callbacks, shared by the update hub, the event bus and the UI manager:
// - Add appends; the same callback may stand in the list more than once.
// - Remove deletes the last-added entry equal to the callback (same owner and handler); a
//   callback that is not in the list is ignored.
// - Invoke runs over the list as it stood when the dispatch began: callbacks added meanwhile
//   first run at the next dispatch, removed ones still run in this one if they had not yet.
// - A callback that throws ends the dispatch; the exception goes to the caller of Invoke.
//   InvokeEach is the dispatch for lists that no caller could answer for (the update hub's): a
//   callback that throws is reported (engine::World::ReportFailure) and the rest still run.
//
// The entries live in a shared vector. A dispatch holds a second reference to it, and a change
// made while a dispatch holds it copies the vector first (copy on write), so a steady-state
// dispatch allocates nothing and dispatches may nest.

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/World.h"
#include "game/core/Callback.h"

namespace game {

template <class... Args>
class CallbackList {
public:
    using Entry = Callback<Args...>;

    void Add(Entry callback) { Writable().push_back(std::move(callback)); }

    void Remove(const Entry& callback) {
        if (!items_) return;
        for (size_t i = items_->size(); i-- > 0;) {
            if ((*items_)[i] == callback) {
                auto& items = Writable();
                items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }

    void Invoke(Args... args) const {
        const std::shared_ptr<const std::vector<Entry>> snapshot = items_;
        if (!snapshot) return;
        for (const Entry& callback : *snapshot)
            callback(args...);
    }

    void InvokeEach(std::string_view what, Args... args) const {
        const std::shared_ptr<const std::vector<Entry>> snapshot = items_;
        if (!snapshot) return;
        for (const Entry& callback : *snapshot) {
            try {
                callback(args...);
            } catch (...) {
                engine::World::ReportFailure(what);
            }
        }
    }

    size_t Count() const { return items_ ? items_->size() : 0; }
    bool Empty() const { return Count() == 0; }
    void Clear() { items_.reset(); }

private:
    std::vector<Entry>& Writable() {
        if (!items_) {
            items_ = std::make_shared<std::vector<Entry>>();
        } else if (items_.use_count() > 1) {
            items_ = std::make_shared<std::vector<Entry>>(*items_);  // a dispatch is walking it
        }
        return *items_;
    }

    std::shared_ptr<std::vector<Entry>> items_;
};

}  // namespace game
