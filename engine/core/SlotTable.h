#pragma once
// Generation-checked slots: the liveness mechanism behind every handle to a scene object, a
// component, a routine or a tween. A handle is (index, generation); generation 0 is null. A slot's
// generation grows each time it is freed, so an old handle to a reused slot reads as empty.
// Tables are process-wide (one per kind), so a handle from a destroyed world never resolves.

#include <cstdint>
#include <vector>

namespace engine {

struct SlotId {
    uint32_t index = 0;
    uint32_t generation = 0;

    constexpr bool IsNull() const { return generation == 0; }
    constexpr bool operator==(const SlotId&) const = default;
};

template <class T>
class SlotTable {
public:
    SlotId Add(T* item) {
        uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<uint32_t>(slots_.size());
            slots_.push_back({nullptr, 0});
        }
        Slot& s = slots_[index];
        s.item = item;
        if (++s.generation == 0) s.generation = 1;  // never hand out the null generation
        return {index, s.generation};
    }

    void Remove(SlotId id) {
        if (!IsValid(id)) return;
        Slot& s = slots_[id.index];
        s.item = nullptr;
        if (++s.generation == 0) s.generation = 1;
        free_.push_back(id.index);
    }

    bool IsValid(SlotId id) const {
        return id.generation != 0 && id.index < slots_.size() &&
               slots_[id.index].generation == id.generation && slots_[id.index].item != nullptr;
    }

    T* Get(SlotId id) const { return IsValid(id) ? slots_[id.index].item : nullptr; }

private:
    struct Slot {
        T* item;
        uint32_t generation;
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
};

}  // namespace engine
