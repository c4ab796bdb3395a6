#pragma once
// The proxies one collider is in contact with, so that removing a collider finds its contacts
// without scanning them all (a scene unload removes thousands). A few ids are kept inline, the
// rest (a box in a crowd) in a heap list reserved once per proxy id; the lists of all proxies sit
// in one array and keep their storage when an id is reused, so keeping them up to date allocates
// nothing in a steady physics step. Private to the physics subsystem.

#include <cstdint>
#include <vector>

namespace engine {

class TouchList {
public:
    // Room for a crowd (32 contacts), taken when a collider first gets this list: a box pressed
    // into a crowd later then grows nothing in the middle of a physics step.
    void Reserve() {
        if (more_.capacity() < kSpill) more_.reserve(kSpill);
    }
    bool Empty() const { return count_ == 0; }
    uint32_t Back() const { return At(count_ - 1); }
    void Clear() {
        count_ = 0;
        more_.clear();
    }
    void Add(uint32_t id) {
        if (count_ < kInline) {
            inline_[count_] = id;
        } else {
            more_.push_back(id);
        }
        ++count_;
    }
    // Removes one `id` (order is not kept).
    void Drop(uint32_t id) {
        for (uint32_t i = 0; i < count_; ++i) {
            if (At(i) != id) continue;
            Ref(i) = At(count_ - 1);
            if (count_ > kInline) more_.pop_back();
            --count_;
            return;
        }
    }

private:
    static constexpr uint32_t kInline = 6;
    static constexpr uint32_t kSpill = 26;  // with the inline ones, 32 contacts
    uint32_t At(uint32_t i) const { return i < kInline ? inline_[i] : more_[i - kInline]; }
    uint32_t& Ref(uint32_t i) { return i < kInline ? inline_[i] : more_[i - kInline]; }

    uint32_t count_ = 0;
    uint32_t inline_[kInline] = {};
    std::vector<uint32_t> more_;
};

}  // namespace engine
