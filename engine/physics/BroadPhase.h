#pragma once
// Sort-and-sweep broad phase over axis-aligned boxes. Each box is a proxy with a small integer id
// (ids of destroyed proxies are reused). FindPairs sorts the live proxies by their lower edge on
// the axis along which the boxes are spread the most, then sweeps that order: only boxes whose
// intervals overlap on the sweep axis are tested on the other one, so the cost grows with the
// number of boxes and of near neighbours, never with all pairs.
//
// Proxies of one group (the colliders of one object) never pair, and each proxy carries a few flag
// bits that its pairs report OR-ed together (a trigger flag, for the contacts), so the caller
// need not look either up per pair.
//
// The sorted order is kept between calls. Objects move little from one physics step to the next,
// so an insertion sort of last step's order is close to linear; new proxies (and reused ids, which
// are new boxes elsewhere) are sorted apart and merged in, and an order that moved too much
// (teleports, a change of sweep axis) is sorted anew. Every buffer is kept and reused, so a step
// allocates nothing once they have grown to the scene's size.

#include <cstddef>
#include <cstdint>
#include <span>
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
    struct Pair {
        uint32_t lo, hi;  // lower id, higher id
        uint8_t flags;    // both proxies' flags OR-ed
        constexpr auto operator<=>(const Pair&) const = default;
    };
    static constexpr uint64_t kNoGroup = 0;  // pairs with every proxy

    uint32_t CreateProxy(const Aabb& box, uint64_t group = kNoGroup, uint8_t flags = 0);
    void DestroyProxy(uint32_t id);
    void SetBox(uint32_t id, const Aabb& box, uint8_t flags = 0);
    const Aabb& Box(uint32_t id) const { return boxes_[id]; }
    size_t ProxyCount() const { return live_; }

    // Every pair of live proxies whose boxes overlap, each once, in no particular order. The
    // span stays valid until the next call.
    std::span<const Pair> FindPairs();

private:
    void SortOrder(bool sweepX);

    std::vector<Aabb> boxes_;       // by proxy id
    std::vector<uint64_t> groups_;  // by proxy id
    std::vector<uint8_t> flags_;    // by proxy id
    std::vector<uint8_t> alive_;    // by proxy id
    // Where an id is listed (it may have been destroyed since): kInOrderAndAdded is an id that
    // was destroyed and created anew since the last FindPairs, whose old entry in order_ goes.
    enum Listed : uint8_t { kNotListed, kInOrder, kInAdded, kInOrderAndAdded };
    std::vector<uint8_t> listed_;   // by proxy id: a Listed
    std::vector<uint32_t> free_;    // destroyed ids, reused
    std::vector<uint32_t> order_;   // live ids sorted by lower edge, as of the last FindPairs
    std::vector<uint32_t> added_;   // created since the last FindPairs
    std::vector<uint32_t> merged_;  // scratch: order_ and added_ merged
    std::vector<float> sortedMin_;  // scratch: lower edges on the sweep axis, in order
    struct Sorted {                 // 32 bytes: what the sweep reads of a proxy, in sweep order
        Aabb box;
        uint64_t group;
        uint32_t id;
        uint8_t flags;
    };
    std::vector<Sorted> sorted_;  // scratch, contiguous for the sweep
    std::vector<Pair> pairs_;     // the last call's pairs (and room for more)
    size_t live_ = 0;
    bool lastSweepX_ = true;
};

}  // namespace engine
