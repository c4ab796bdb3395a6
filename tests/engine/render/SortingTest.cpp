// Draw order: sorting orders and sorting groups decide which of overlapping sprites is on top,
// both in the rendered pixels and in RenderOrderOf (what pointer routing asks).
#include <gtest/gtest.h>

#include <array>

#include "engine/render/RenderOrder.h"
#include "engine/render/SortingGroup.h"
#include "tests/common/Harness.h"
#include "tests/engine/render/RenderTestKit.h"

namespace {

using render_test::Near;

// Three overlapping sprites, red, green and blue, each with its order; optionally one sorting
// group (with its order) holding some of them.
struct OrderCase {
    const char* name;
    std::array<int, 3> orders;
    int groupOrder;               // used when some sprite is grouped
    std::array<bool, 3> inGroup;  // which sprites sit under the group
    int expectedTop;              // 0 red, 1 green, 2 blue
};

class SortingTest : public ::testing::TestWithParam<OrderCase> {};

TEST_P(SortingTest, TopSpriteIsDrawnLastAndKeyedHighest) {
    const OrderCase& c = GetParam();
    testing_support::Harness h;
    render_test::AddMainCamera(h.World());
    engine::GameObject* group = nullptr;
    if (c.inGroup[0] || c.inGroup[1] || c.inGroup[2]) {
        group = h.World().CreateObject("Group");
        group->AddComponent<engine::SortingGroup>()->sortingOrder = c.groupOrder;
    }
    const char* fills[3] = {"#ff0000", "#00ff00", "#0000ff"};
    engine::SpriteRenderer* sprites[3];
    for (int i = 0; i < 3; ++i) {
        sprites[i] = render_test::AddSprite(h.World(), render_test::Solid(fills[i]), {0, 0, 0},
                                            c.orders[i], c.inGroup[i] ? group : nullptr);
    }
    int64_t keys[3];
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(engine::RenderOrderOf(sprites[i]->Object(), keys[i]));
    int top = 0;
    for (int i = 1; i < 3; ++i) {
        if (keys[i] > keys[top]) top = i;
    }
    EXPECT_EQ(top, c.expectedTop) << c.name;

    engine::OffscreenRenderer target;
    target.Render(h.World());
    const auto p = target.Pixel(960, 540);
    const int want[3][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    EXPECT_TRUE(Near(p, want[c.expectedTop][0], want[c.expectedTop][1], want[c.expectedTop][2]))
        << c.name << ": centre is " << render_test::Describe(p);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, SortingTest,
    ::testing::Values(
        OrderCase{"highest order wins", {0, 5, 2}, 0, {false, false, false}, 1},
        OrderCase{"negative orders", {-3, -7, -5}, 0, {false, false, false}, 0},
        // The group's order stands for its members: red (own order -100) beats green (5).
        OrderCase{"group lifts its members", {-100, 5, 2}, 10, {true, false, false}, 0},
        // Blue's order 50 does not lift it above green (4): it draws at its group's order 3.
        OrderCase{"group caps its members", {0, 4, 50}, 3, {false, false, true}, 1},
        // Inside the group own orders decide.
        OrderCase{"order inside the group", {9, 1, 2}, 20, {true, true, true}, 0}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n) {
            if (ch == ' ') ch = '_';
        }
        return n;
    });

TEST(SortingGroups, MembersStayTogetherAndNestedGroupsSortInside) {
    testing_support::Harness h;
    engine::GameObject* group = h.World().CreateObject("Group");
    group->AddComponent<engine::SortingGroup>()->sortingOrder = 3;
    engine::Sprite s = render_test::Solid("#ffffff");
    auto* low = render_test::AddSprite(h.World(), s, {}, -20, group);
    auto* high = render_test::AddSprite(h.World(), s, {}, 20, group);
    // An ungrouped sprite with the group's order is either above both members or below both.
    auto* same = render_test::AddSprite(h.World(), s, {}, 3);
    int64_t kLow, kHigh, kSame;
    ASSERT_TRUE(engine::RenderOrderOf(low->Object(), kLow));
    ASSERT_TRUE(engine::RenderOrderOf(high->Object(), kHigh));
    ASSERT_TRUE(engine::RenderOrderOf(same->Object(), kSame));
    EXPECT_LT(kLow, kHigh);
    EXPECT_EQ(kSame > kLow, kSame > kHigh);

    // A nested group sorts as one item at its own order inside the outer group.
    engine::GameObject* inner = h.World().CreateObject("Inner", group);
    inner->AddComponent<engine::SortingGroup>()->sortingOrder = 25;
    auto* nested = render_test::AddSprite(h.World(), s, {}, -500, inner);
    int64_t kNested;
    ASSERT_TRUE(engine::RenderOrderOf(nested->Object(), kNested));
    EXPECT_GT(kNested, kHigh);
    // ... and never leaves the outer group: an ungrouped order 4 is above all of it.
    auto* above = render_test::AddSprite(h.World(), s, {}, 4);
    int64_t kAbove;
    ASSERT_TRUE(engine::RenderOrderOf(above->Object(), kAbove));
    EXPECT_GT(kAbove, kNested);

    // A group without a renderer of its own is keyed at the bottom of its block.
    int64_t kGroup;
    ASSERT_TRUE(engine::RenderOrderOf(*group, kGroup));
    EXPECT_LT(kGroup, kLow);

    // Disabling the group gives the members back their own orders.
    group->GetComponent<engine::SortingGroup>()->SetEnabled(false);
    ASSERT_TRUE(engine::RenderOrderOf(high->Object(), kHigh));
    EXPECT_GT(kHigh, kAbove);

    // Objects that draw nothing take no part.
    int64_t unused;
    EXPECT_FALSE(engine::RenderOrderOf(*h.World().CreateObject("Empty"), unused));
    high->SetEnabled(false);
    EXPECT_FALSE(engine::RenderOrderOf(high->Object(), unused));
}

}  // namespace
