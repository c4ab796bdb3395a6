// The contact lists of the colliders against a multiset each, through adds and drops that spill
// over the inline ids into chains of several blocks shared by all lists; and the blocks a list
// gives back serve the next list that grows, so a steady crowd makes no more of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

#include "engine/physics/TouchList.h"

namespace {

using engine::TouchBlocks;
using engine::TouchList;

// Empties the list through Back and Drop, as a collider's removal does, checking each id.
void Drain(TouchList& list, std::multiset<uint32_t>& model, TouchBlocks& blocks) {
    while (!list.Empty()) {
        const uint32_t id = list.Back(blocks);
        const auto it = model.find(id);
        ASSERT_NE(it, model.end()) << "an id that was never added or already dropped: " << id;
        model.erase(it);
        list.Drop(id, blocks);
    }
    EXPECT_TRUE(model.empty()) << model.size() << " ids lost";
}

TEST(TouchList, AgreesWithAMultisetAcrossInlineIdsAndChainsOfBlocks) {
    TouchBlocks blocks;
    constexpr int kLists = 8;
    std::vector<TouchList> lists(kLists);
    std::vector<std::multiset<uint32_t>> models(kLists);
    std::mt19937 rng(5);
    for (int round = 0; round < 40000; ++round) {
        const auto l = static_cast<size_t>(rng() % kLists);
        TouchList& list = lists[l];
        std::multiset<uint32_t>& model = models[l];
        // Lists swell to about 60 ids (four blocks past the inline ones) and shrink again.
        const bool grow = (round / 3000) % 2 == 0 ? rng() % 10 < 7 : rng() % 10 < 3;
        if (grow || model.empty()) {
            const uint32_t id = rng() % 100;
            list.Add(id, blocks);
            model.insert(id);
        } else if (rng() % 8 == 0) {
            list.Drop(1000 + rng() % 10, blocks);  // not in the list: nothing changes
        } else {
            auto it = model.begin();
            std::advance(it, static_cast<long>(rng() % model.size()));
            list.Drop(*it, blocks);
            model.erase(it);
        }
        ASSERT_EQ(list.Empty(), model.empty()) << round;
        if (!model.empty()) {
            ASSERT_GT(model.count(list.Back(blocks)), 0u) << round;
        }
    }
    for (int l = 0; l < kLists; ++l)
        Drain(lists[static_cast<size_t>(l)], models[static_cast<size_t>(l)], blocks);
}

TEST(TouchList, BlocksGivenBackServeTheNextListThatGrows) {
    TouchBlocks blocks;
    std::vector<TouchList> lists(4);
    // One list at a time in the thick of a crowd of 50: each new one takes over the blocks the
    // last gave back.
    for (size_t l = 0; l < lists.size(); ++l) {
        for (uint32_t id = 0; id < 50; ++id)
            lists[l].Add(id, blocks);
        if (l == 0) {
            ASSERT_EQ(blocks.BlockCount(), 3u);  // 6 inline, 44 in three blocks of 15
        }
        for (uint32_t id = 0; id < 50; ++id)
            lists[l].Drop(id, blocks);
        EXPECT_TRUE(lists[l].Empty());
    }
    EXPECT_EQ(blocks.BlockCount(), 3u);
    // A list cleared as it is (its collider's proxy reused) gives its blocks back too.
    for (uint32_t id = 0; id < 50; ++id)
        lists[0].Add(id, blocks);
    lists[0].Clear(blocks);
    for (uint32_t id = 0; id < 50; ++id)
        lists[1].Add(id, blocks);
    EXPECT_EQ(blocks.BlockCount(), 3u);
}

}  // namespace
