#pragma once
// Sort-and-sweep broad phase over axis-aligned boxes. Each box is a proxy with a small integer id
// (ids of destroyed proxies are reused). FindPairs sorts the live proxies by their lower edge on
// the axis along which the boxes are spread the most, then sweeps that order: only boxes whose
// intervals overlap on the sweep axis are tested on the other one, so the cost grows with the
// number of boxes and of near neighbours, never with all pairs.
//
// The sorted order is kept between calls. Objects move little from one physics step to the next,
// so an insertion sort of last step's order is close to linear; new proxies are sorted apart and
// merged in, and an order that moved too much (teleports, a change of sweep axis) is sorted anew.

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace engine {

struct Aabb {
    float minX = 0.0f;
    float minY = 0.0f;
    float maxX = 0.0f;
    float maxY = 0.0f;

    // Strict overlap: boxes that only touch along an edge do not overlap.
    bool Overlaps(const Aabb& o) const {
        return minX < o.maxX && o.minX < maxX && minY < o.maxY && o.minY < maxY;
    }
    bool Contains(float x, float y) const {
        return x >= minX && x <= maxX && y >= minY && y <= maxY;
    }
};

class BroadPhase {
public:
    using Pair = std::pair<uint32_t, uint32_t>;  // (lower id, higher id)

    uint32_t CreateProxy(const Aabb& box);
    void DestroyProxy(uint32_t id);
    void SetBox(uint32_t id, const Aabb& box);
    const Aabb& Box(uint32_t id) const { return boxes_[id]; }
    size_t ProxyCount() const { return live_; }

    // Every pair of live proxies whose boxes overlap, each once, in no particular order. The
    // span stays valid until the next call.
    std::span<const Pair> FindPairs();

private:
    void SortOrder(bool sweepX);

    std::vector<Aabb> boxes_;        // by proxy id
    std::vector<uint8_t> alive_;     // by proxy id
    std::vector<uint8_t> listed_;    // by proxy id: in order_ or added_ (maybe destroyed since)
    std::vector<uint32_t> free_;     // destroyed ids, reused
    std::vector<uint32_t> order_;    // live ids sorted by lower edge, as of the last FindPairs
    std::vector<uint32_t> added_;    // created since the last FindPairs
    std::vector<float> sortedMin_;   // scratch: lower edges on the sweep axis, in order
    std::vector<Aabb> sortedBoxes_;  // scratch: boxes in order (contiguous for the sweep)
    std::vector<Pair> pairs_;        // the last call's pairs (and room for more)
    size_t live_ = 0;
    bool lastSweepX_ = true;
};

}  // namespace engine
