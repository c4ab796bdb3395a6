#pragma once
// The proxies one collider is in contact with, so that removing a collider finds its contacts
// without scanning them all (a scene unload removes thousands). A few ids are kept inline; a box in
// a crowd chains blocks of more from a TouchBlocks store that all the lists of a physics world
// share. A list gives its blocks back when it shrinks, and the store keeps them for the next list
// that grows, so the store's size follows the crowd as a whole and a steady physics step
// allocates nothing, whichever box happens to be in the thick of it. (Each list keeping storage of
// its own would grow again each time some other box met a larger crowd than it had ever met.)
// Private to the physics subsystem.

#include <cstdint>
#include <vector>

namespace engine {

// Blocks of ids, 64 bytes each: kIds ids and the index of the next block of the chain.
class TouchBlocks {
public:
    static constexpr uint32_t kIds = 15;
    static constexpr uint32_t kNone = ~0u;

    uint32_t Take() {
        if (free_ != kNone) {
            const uint32_t b = free_;
            free_ = Next(b);
            Next(b) = kNone;
            return b;
        }
        const auto b = static_cast<uint32_t>(data_.size() / kStride);
        data_.resize(data_.size() + kStride, kNone);
        return b;
    }
    void Give(uint32_t b) {
        Next(b) = free_;
        free_ = b;
    }
    uint32_t& Id(uint32_t b, uint32_t i) { return data_[b * kStride + i]; }
    // Blocks made so far (in use or free).
    uint32_t BlockCount() const { return static_cast<uint32_t>(data_.size() / kStride); }
    uint32_t& Next(uint32_t b) { return data_[b * kStride + kIds]; }

private:
    static constexpr uint32_t kStride = kIds + 1;
    std::vector<uint32_t> data_;
    uint32_t free_ = kNone;  // chain of free blocks
};

class TouchList {
public:
    bool Empty() const { return count_ == 0; }
    uint32_t Back(TouchBlocks& blocks) { return At(count_ - 1, blocks); }
    void Clear(TouchBlocks& blocks) {
        for (uint32_t b = first_; b != TouchBlocks::kNone;) {
            const uint32_t next = blocks.Next(b);
            blocks.Give(b);
            b = next;
        }
        first_ = TouchBlocks::kNone;
        count_ = 0;
    }
    void Add(uint32_t id, TouchBlocks& blocks) {
        if (count_ < kInline) {
            inline_[count_++] = id;
            return;
        }
        const uint32_t spilled = count_ - kInline;
        if (spilled % TouchBlocks::kIds == 0) {  // the chain is full: one block more at its end
            const uint32_t b = blocks.Take();
            if (first_ == TouchBlocks::kNone) {
                first_ = b;
            } else {
                blocks.Next(LastBlock(blocks)) = b;
            }
        }
        Slot(count_, blocks) = id;
        ++count_;
    }
    // Removes one `id` (order is not kept).
    void Drop(uint32_t id, TouchBlocks& blocks) {
        for (uint32_t i = 0; i < count_; ++i) {
            if (At(i, blocks) != id) continue;
            Slot(i, blocks) = At(count_ - 1, blocks);
            --count_;
            // The last block emptied: back to the store.
            if (count_ >= kInline && (count_ - kInline) % TouchBlocks::kIds == 0) {
                DropLastBlock(blocks);
            }
            return;
        }
    }

private:
    static constexpr uint32_t kInline = 6;

    uint32_t At(uint32_t i, TouchBlocks& blocks) { return Slot(i, blocks); }
    uint32_t& Slot(uint32_t i, TouchBlocks& blocks) {
        if (i < kInline) return inline_[i];
        uint32_t b = first_;
        uint32_t k = i - kInline;
        for (; k >= TouchBlocks::kIds; k -= TouchBlocks::kIds)
            b = blocks.Next(b);
        return blocks.Id(b, k);
    }
    uint32_t LastBlock(TouchBlocks& blocks) const {
        uint32_t b = first_;
        while (blocks.Next(b) != TouchBlocks::kNone)
            b = blocks.Next(b);
        return b;
    }
    void DropLastBlock(TouchBlocks& blocks) {
        if (blocks.Next(first_) == TouchBlocks::kNone) {
            blocks.Give(first_);
            first_ = TouchBlocks::kNone;
            return;
        }
        uint32_t b = first_;
        while (blocks.Next(blocks.Next(b)) != TouchBlocks::kNone)
            b = blocks.Next(b);
        blocks.Give(blocks.Next(b));
        blocks.Next(b) = TouchBlocks::kNone;
    }

    uint32_t count_ = 0;
    uint32_t inline_[kInline] = {};
    uint32_t first_ = TouchBlocks::kNone;  // the chain of blocks past the inline ids
};

}  // namespace engine
