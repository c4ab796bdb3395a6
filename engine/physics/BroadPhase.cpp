#include "engine/physics/BroadPhase.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {
// A box with a non-finite coordinate (a NaN position) would break the sort's ordering; it is
// parked at infinity instead, where it overlaps nothing.
Aabb Sanitised(const Aabb& b) {
    if (std::isfinite(b.minX) && std::isfinite(b.minY) && std::isfinite(b.maxX) &&
        std::isfinite(b.maxY)) {
        return b;
    }
    constexpr float inf = std::numeric_limits<float>::infinity();
    return {inf, inf, inf, inf};
}
}  // namespace

uint32_t BroadPhase::CreateProxy(const Aabb& box, uint64_t group, uint8_t flags) {
    uint32_t id;
    if (!free_.empty()) {
        id = free_.back();
        free_.pop_back();
    } else {
        id = static_cast<uint32_t>(boxes_.size());
        boxes_.emplace_back();
        groups_.push_back(kNoGroup);
        flags_.push_back(0);
        alive_.push_back(0);
        listed_.push_back(kNotListed);
    }
    boxes_[id] = Sanitised(box);
    groups_[id] = group;
    flags_[id] = flags;
    alive_[id] = 1;
    // A reused id is a new box somewhere else (a pooled object back in play): its place in last
    // step's order says nothing about where it goes now, and sorting it in from there could move
    // it across the whole order. It joins the new proxies; its stale entry leaves the order.
    if (listed_[id] == kNotListed) {
        listed_[id] = kInAdded;
        added_.push_back(id);
    } else if (listed_[id] == kInOrder) {
        listed_[id] = kInOrderAndAdded;
        added_.push_back(id);
    }
    ++live_;
    return id;
}

void BroadPhase::DestroyProxy(uint32_t id) {
    if (id >= alive_.size() || !alive_[id]) return;
    alive_[id] = 0;
    free_.push_back(id);
    --live_;
}

void BroadPhase::SetBox(uint32_t id, const Aabb& box, uint8_t flags) {
    boxes_[id] = Sanitised(box);
    flags_[id] = flags;
}

void BroadPhase::SortOrder(bool sweepX) {
    auto lower = [this, sweepX](uint32_t id) { return sweepX ? boxes_[id].minX : boxes_[id].minY; };
    auto less = [&lower](uint32_t a, uint32_t b) { return lower(a) < lower(b); };
    std::erase_if(order_, [this](uint32_t id) {
        if (listed_[id] == kInOrderAndAdded) {
            listed_[id] = kInAdded;  // created anew: its entry in added_ stands for it
            return true;
        }
        if (alive_[id]) return false;
        listed_[id] = kNotListed;
        return true;
    });
    std::erase_if(added_, [this](uint32_t id) {
        if (alive_[id]) return false;
        listed_[id] = kNotListed;
        return true;
    });

    if (sweepX != lastSweepX_) {
        std::sort(order_.begin(), order_.end(), less);
    } else {
        // Insertion sort of last step's order, with a budget of moves: past it the order has
        // changed too much for this to pay, and a full sort takes over.
        size_t budget = 8 * order_.size() + 64;
        bool sorted = true;
        for (size_t i = 1; i < order_.size() && sorted; ++i) {
            const uint32_t id = order_[i];
            const float key = lower(id);
            size_t j = i;
            while (j > 0 && lower(order_[j - 1]) > key) {
                order_[j] = order_[j - 1];
                --j;
                if (--budget == 0) {
                    sorted = false;
                    break;
                }
            }
            order_[j] = id;
        }
        if (!sorted) std::sort(order_.begin(), order_.end(), less);
    }
    if (!added_.empty()) {
        std::sort(added_.begin(), added_.end(), less);
        for (const uint32_t id : added_)
            listed_[id] = kInOrder;
        // Merged into a kept buffer (std::inplace_merge would allocate one each time).
        merged_.resize(order_.size() + added_.size());
        std::merge(order_.begin(), order_.end(), added_.begin(), added_.end(), merged_.begin(),
                   less);
        order_.swap(merged_);
        added_.clear();
    }
    lastSweepX_ = sweepX;
}

std::span<const BroadPhase::Pair> BroadPhase::FindPairs() {
    // Sweep along the axis with the larger spread of box centres: boxes strung out along a lane
    // then overlap on the sweep axis only with their real neighbours.
    double sx = 0, sy = 0, sxx = 0, syy = 0;
    size_t n = 0;
    auto accumulate = [&](uint32_t id) {
        if (!alive_[id]) return;
        const Aabb& b = boxes_[id];
        if (!std::isfinite(b.minX)) return;
        const double cx = 0.5 * (b.minX + b.maxX), cy = 0.5 * (b.minY + b.maxY);
        sx += cx;
        sy += cy;
        sxx += cx * cx;
        syy += cy * cy;
        ++n;
    };
    for (uint32_t id : order_) {
        if (listed_[id] != kInOrderAndAdded) accumulate(id);  // else counted with added_
    }
    for (uint32_t id : added_)
        accumulate(id);
    if (n < 2) {
        SortOrder(lastSweepX_);
        return {};
    }
    const double varX = sxx / n - (sx / n) * (sx / n);
    const double varY = syy / n - (sy / n) * (sy / n);
    // A margin keeps the axis from flipping back and forth when the spreads are about equal.
    bool sweepX = lastSweepX_;
    if (lastSweepX_ && varY > 1.2 * varX) sweepX = false;
    if (!lastSweepX_ && varX > 1.2 * varY) sweepX = true;
    SortOrder(sweepX);

    const size_t count = order_.size();
    sortedMin_.resize(count);
    sorted_.resize(count);
    for (size_t k = 0; k < count; ++k) {
        const uint32_t id = order_[k];
        const Aabb& b = boxes_[id];
        sorted_[k] = {b, groups_[id], id, flags_[id]};
        sortedMin_[k] = sweepX ? b.minX : b.minY;
    }
    // Most boxes near on the sweep axis miss on the other: the test is branch-free and every
    // candidate is written, kept only when it overlaps (a mispredicted branch costs more).
    if (pairs_.size() < 64) pairs_.resize(64);
    size_t found = 0;
    for (size_t k = 0; k < count; ++k) {
        const Sorted a = sorted_[k];
        const float upper = sweepX ? a.box.maxX : a.box.maxY;
        for (size_t m = k + 1; m < count && sortedMin_[m] < upper; ++m) {
            const Sorted& b = sorted_[m];
            const bool hit = (a.box.minX < b.box.maxX) & (b.box.minX < a.box.maxX) &
                             (a.box.minY < b.box.maxY) & (b.box.minY < a.box.maxY) &
                             ((a.group != b.group) | (a.group == kNoGroup));
            if (found == pairs_.size()) pairs_.resize(pairs_.size() * 2);
            pairs_[found] = {std::min(a.id, b.id), std::max(a.id, b.id),
                             static_cast<uint8_t>(a.flags | b.flags)};
            found += hit;
        }
    }
    return {pairs_.data(), found};
}

}  // namespace engine
