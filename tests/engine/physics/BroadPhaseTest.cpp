// The sort-and-sweep broad phase against a brute-force pair list, over several steps of motion,
// with proxies created and destroyed between steps (ids reused, once or more before a step) and
// fields spread along either axis.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <vector>

#include "engine/physics/BroadPhase.h"

namespace {

using engine::Aabb;
using engine::BroadPhase;

std::vector<BroadPhase::Pair> BruteForce(const BroadPhase& bp, const std::vector<uint32_t>& ids) {
    std::vector<BroadPhase::Pair> out;
    for (size_t i = 0; i < ids.size(); ++i) {
        for (size_t j = i + 1; j < ids.size(); ++j) {
            if (bp.Box(ids[i]).Overlaps(bp.Box(ids[j]))) {
                out.push_back({std::min(ids[i], ids[j]), std::max(ids[i], ids[j]), 0});
            }
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

// What FindPairs reports, sorted.
std::vector<BroadPhase::Pair> Pairs(BroadPhase& bp) {
    const auto span = bp.FindPairs();
    std::vector<BroadPhase::Pair> out(span.begin(), span.end());
    std::sort(out.begin(), out.end());
    return out;
}

struct Field {
    const char* name;
    float width, height;
};

class BroadPhaseField : public ::testing::TestWithParam<Field> {};

TEST_P(BroadPhaseField, MatchesBruteForceWhileBoxesMoveAppearAndVanish) {
    const Field f = GetParam();
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> ux(0, f.width), uy(0, f.height), step(-0.3f, 0.3f);
    BroadPhase bp;
    std::vector<uint32_t> ids;
    auto randomBox = [&] {
        const float x = ux(rng), y = uy(rng);
        return Aabb{x, y, x + 0.5f, y + 0.5f};
    };
    for (int i = 0; i < 300; ++i)
        ids.push_back(bp.CreateProxy(randomBox()));

    for (int s = 0; s < 12; ++s) {
        for (uint32_t id : ids) {
            Aabb b = bp.Box(id);
            const float dx = step(rng), dy = step(rng);
            bp.SetBox(id, {b.minX + dx, b.minY + dy, b.maxX + dx, b.maxY + dy});
        }
        if (s == 5) {  // one box jumps across the field: the kept order is badly out of date
            const uint32_t id = ids.front();
            bp.SetBox(id, {f.width, f.height, f.width + 0.5f, f.height + 0.5f});
        }
        // Destroy some, create some (reusing ids), destroy and recreate one between two steps.
        for (int k = 0; k < 10; ++k) {
            const size_t at = rng() % ids.size();
            bp.DestroyProxy(ids[at]);
            ids.erase(ids.begin() + static_cast<std::ptrdiff_t>(at));
        }
        for (int k = 0; k < 10; ++k)
            ids.push_back(bp.CreateProxy(randomBox()));
        bp.DestroyProxy(ids.back());
        ids.back() = bp.CreateProxy(randomBox());
        // ...one twice over, and one created and destroyed again before the step.
        for (int twice = 0; twice < 2; ++twice) {
            bp.DestroyProxy(ids.front());
            ids.front() = bp.CreateProxy(randomBox());
        }
        bp.DestroyProxy(bp.CreateProxy(randomBox()));

        ASSERT_EQ(Pairs(bp), BruteForce(bp, ids)) << f.name << " step " << s;
        EXPECT_EQ(bp.ProxyCount(), ids.size());
    }
}

INSTANTIATE_TEST_SUITE_P(Fields, BroadPhaseField,
                         ::testing::Values(Field{"wide", 80, 5}, Field{"tall", 5, 80},
                                           Field{"square", 20, 20}));

TEST(BroadPhase, EdgeTouchingBoxesAndNonFiniteBoxesDoNotPair) {
    BroadPhase bp;
    bp.CreateProxy({0, 0, 1, 1});
    bp.CreateProxy({1, 0, 2, 1});  // shares an edge with the first
    const float nan = std::numeric_limits<float>::quiet_NaN();
    bp.CreateProxy({nan, 0, nan, 1});
    EXPECT_TRUE(Pairs(bp).empty());
    const uint32_t inside = bp.CreateProxy({0.5f, 0.5f, 1.5f, 0.75f});
    EXPECT_EQ(Pairs(bp), (std::vector<BroadPhase::Pair>{{0, inside, 0}, {1, inside, 0}}));
}

TEST(BroadPhase, OneGroupNeverPairsAndFlagsCombine) {
    BroadPhase bp;
    const uint32_t a = bp.CreateProxy({0, 0, 1, 1}, 7, 1);
    const uint32_t b = bp.CreateProxy({0.5f, 0, 1.5f, 1}, 7, 0);  // same group as a
    const uint32_t c = bp.CreateProxy({0.2f, 0, 1.2f, 1}, 9, 2);
    const uint32_t d = bp.CreateProxy({0.4f, 0, 0.6f, 1});  // no group: pairs with all
    EXPECT_EQ(Pairs(bp), (std::vector<BroadPhase::Pair>{
                             {a, c, 3}, {a, d, 1}, {b, c, 2}, {b, d, 0}, {c, d, 2}}));
    bp.SetBox(c, {0.2f, 0, 1.2f, 1}, 0);  // flags change with the box
    EXPECT_EQ(Pairs(bp), (std::vector<BroadPhase::Pair>{
                             {a, c, 1}, {a, d, 1}, {b, c, 0}, {b, d, 0}, {c, d, 0}}));
}

}  // namespace
