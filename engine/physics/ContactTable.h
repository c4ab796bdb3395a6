#pragma once
// The live contacts of a Physics2D: a dense array (walked once per step) and an open-addressing
// index from a contact's key to its place, so that checking whether an overlap continues a
// contact costs one probe, not a search, and removing one is a swap with the last. No heap
// allocation once the arrays have grown to the scene's size. Private to the physics subsystem.

#include <cstdint>
#include <vector>

namespace engine {

class ContactTable {
public:
    struct Contact {    // 16 bytes: the colliders are found by their proxy ids
        uint64_t key;   // (lower proxy << 32) | higher proxy
        uint32_t seen;  // the step that last found the boxes overlapping
        bool trigger;
        uint8_t announced;  // bit 0: the lower proxy's object heard the begin; bit 1: the other's
    };

    size_t Size() const { return contacts_.size(); }
    // The contacts in no particular order; do not insert or erase while walking them.
    const std::vector<Contact>& All() const { return contacts_; }
    std::vector<Contact>& All() { return contacts_; }

    Contact* Find(uint64_t key) {
        if (slots_.empty()) return nullptr;
        for (size_t s = Home(key);; s = (s + 1) & mask_) {
            const uint32_t i = slots_[s];
            if (i == kEmpty) return nullptr;
            if (contacts_[i].key == key) return &contacts_[i];
        }
    }

    // `c.key` must not be in the table.
    void Insert(const Contact& c) {
        if ((contacts_.size() + 1) * 2 > slots_.size())
            Rehash(slots_.empty() ? 64 : slots_.size() * 2);
        contacts_.push_back(c);
        Place(c.key, static_cast<uint32_t>(contacts_.size() - 1));
    }

    void Erase(uint64_t key) {
        if (slots_.empty()) return;
        size_t s = Home(key);
        while (slots_[s] != kEmpty && contacts_[slots_[s]].key != key)
            s = (s + 1) & mask_;
        if (slots_[s] == kEmpty) return;
        const uint32_t index = slots_[s];
        RemoveSlot(s);
        // Move the last contact into the freed place and point its slot there.
        const uint32_t last = static_cast<uint32_t>(contacts_.size() - 1);
        if (index != last) {
            contacts_[index] = contacts_[last];
            size_t t = Home(contacts_[index].key);
            while (slots_[t] != last)
                t = (t + 1) & mask_;
            slots_[t] = index;
        }
        contacts_.pop_back();
    }

private:
    static constexpr uint32_t kEmpty = ~0u;

    size_t Home(uint64_t key) const {
        return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & mask_;
    }
    void Place(uint64_t key, uint32_t index) {
        size_t s = Home(key);
        while (slots_[s] != kEmpty)
            s = (s + 1) & mask_;
        slots_[s] = index;
    }
    // Linear probing without tombstones: shift later entries of the run back into the hole.
    void RemoveSlot(size_t hole) {
        slots_[hole] = kEmpty;
        for (size_t s = (hole + 1) & mask_; slots_[s] != kEmpty; s = (s + 1) & mask_) {
            const size_t home = Home(contacts_[slots_[s]].key);
            // The entry may move into the hole when its home does not lie in (hole, s].
            const bool between = hole < s ? (home > hole && home <= s) : (home > hole || home <= s);
            if (between) continue;
            slots_[hole] = slots_[s];
            slots_[s] = kEmpty;
            hole = s;
        }
    }
    void Rehash(size_t capacity) {
        slots_.assign(capacity, kEmpty);
        mask_ = capacity - 1;
        for (uint32_t i = 0; i < contacts_.size(); ++i)
            Place(contacts_[i].key, i);
    }

    std::vector<Contact> contacts_;
    std::vector<uint32_t> slots_;  // index into contacts_, or kEmpty; size a power of two
    size_t mask_ = 0;
};

}  // namespace engine
