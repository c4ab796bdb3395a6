#pragma once
// The end times of the flashes running on a plant or a zombie (each bite or hit flashes it for
// the same 0.3 s, and each flash ends on its own clock, restoring the colour), oldest first, in a
// fixed ring so that a bite or a hit allocates nothing. Flashes of equal length end in the order
// they began. More at once than the ring holds (sixteen hits within 0.3 s) merge the newest into
// the last: the colour stays flashed until the newest ends, one restore fewer inside a flash that
// is being renewed anyway.

#include <array>
#include <cstddef>

#include "game/combat/CombatUtils.h"

namespace game {

class FlashQueue {
public:
    static constexpr size_t kCapacity = 16;

    void Add(double endsAt) {
        if (count_ == kCapacity) {
            ends_[(first_ + count_ - 1) % kCapacity] = endsAt;
            return;
        }
        ends_[(first_ + count_) % kCapacity] = endsAt;
        ++count_;
    }
    // Takes off the flashes whose end the game clock has reached; true when there was one.
    bool TakeEnded() {
        bool ended = false;
        while (count_ > 0 && CombatUtils::Reached(ends_[first_])) {
            first_ = (first_ + 1) % kCapacity;
            --count_;
            ended = true;
        }
        return ended;
    }
    bool Empty() const { return count_ == 0; }
    void Clear() { first_ = count_ = 0; }

private:
    std::array<double, kCapacity> ends_{};
    size_t first_ = 0;
    size_t count_ = 0;
};

}  // namespace game
