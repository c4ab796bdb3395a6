// Prompt cards: creation before the panel exists, stacking, recycling of the oldest card, the
// time a card stays, and the release of finished sequences.
#include <gtest/gtest.h>

#include "engine/ui/FadeGroup.h"
#include "engine/ui/Label.h"
#include "game/ui/TipsPanel.h"
#include "game/ui/TipsUtils.h"
#include "game/ui/UIMgr.h"
#include "tests/game/ui/UiTest.h"

namespace ui_test {
namespace {

// The helpers read cards through the object tree, so the tests check what a card displays and not
// only what the panel records. They dereference the card reference, which must still point to a
// live object.
class TipsPanelTest : public UiTest {
protected:
    // Call this only after stepping far enough for the load to finish. GetPanel then runs the
    // callback before it returns, and the callback writes to a local by reference. The result
    // stays null when there is no panel, so callers assert on it first.
    game::TipsPanel* Panel() {
        game::TipsPanel* panel = nullptr;
        game::UIMgr::Instance().GetPanel<game::TipsPanel>(
            game::Callback<game::TipsPanel*>([&](game::TipsPanel* p) { panel = p; }));
        return panel;
    }
    static std::string TextOf(const engine::ObjectRef& card) {
        return card->FindChild("_Content")->GetComponentInChildren<engine::Label>(true)->Text();
    }
    static float YOf(const engine::ObjectRef& card) { return card->LocalPosition().y; }
    static float AlphaOf(const engine::ObjectRef& card) {
        return card->GetComponent<engine::FadeGroup>()->Alpha();
    }
};

TEST_F(TipsPanelTest, PromptsAskedForBeforeThePanelExistsAreShownInOrder) {
    game::TipsUtils::ShowTips("一");
    game::TipsUtils::ShowTips("二");
    game::TipsUtils::ShowTips("三");
    h.Step(3);
    game::TipsPanel* panel = Panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Object().Parent(),
              game::UIMgr::Instance().GetLayerFather(game::E_UILayer::System));
    // The list runs from oldest to newest, while height grows with age: of three cards, index 2
    // sits at 0 and index 0 at 2 * 100 = 200.
    const auto& cards = panel->ViewData().promptObjs;
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_EQ(TextOf(cards[0]), "一");
    EXPECT_EQ(TextOf(cards[1]), "二");
    EXPECT_EQ(TextOf(cards[2]), "三");
    EXPECT_FLOAT_EQ(YOf(cards[2]), 0.0f);  // the newest at the bottom
    EXPECT_FLOAT_EQ(YOf(cards[1]), 100.0f);
    EXPECT_FLOAT_EQ(YOf(cards[0]), 200.0f);
}

TEST_F(TipsPanelTest, SixPromptsInOneFrameRecycleTheOldestCard) {
    // This prompt only gets the panel loaded, so that the prompts under test can go straight to
    // panel->ShowTips and take effect at once.
    game::TipsUtils::ShowTips("warm-up");
    h.Step(3);
    game::TipsPanel* panel = Panel();
    ASSERT_NE(panel, nullptr);
    h.Advance(3.0);  // the warm-up card is gone
    ASSERT_TRUE(panel->ViewData().promptObjs.empty());

    for (int i = 1; i <= 5; ++i)
        panel->ShowTips(std::to_string(i));
    // A copy of the reference, because the sixth prompt reorders the list and index 0 then holds
    // another card.
    const engine::ObjectRef firstCard = panel->ViewData().promptObjs[0];
    panel->ShowTips("6");
    const auto& cards = panel->ViewData().promptObjs;
    ASSERT_EQ(cards.size(), 5u);
    EXPECT_EQ(cards[4], firstCard);  // the first card now shows the sixth text at the bottom
    EXPECT_EQ(TextOf(cards[4]), "6");
    EXPECT_FLOAT_EQ(YOf(cards[4]), 0.0f);
    // After recycling, texts 2 to 5 remain above the new card: i = 0 is text "2" at 400, and i = 3
    // is text "5" at 100.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(TextOf(cards[static_cast<size_t>(i)]), std::to_string(i + 2));
        EXPECT_FLOAT_EQ(YOf(cards[static_cast<size_t>(i)]), static_cast<float>((4 - i) * 100));
    }
    EXPECT_EQ(panel->ViewData().promptSeqs.size(), 5u);
    EXPECT_EQ(panel->TweenCacheCount(), 5u);  // the killed sequence is released
    // Only the card template and the five cards exist under the panel.
    EXPECT_EQ(panel->Object().ChildCount(), 6u);

    h.Advance(3.0);
    EXPECT_TRUE(panel->ViewData().promptObjs.empty());
    EXPECT_EQ(panel->TweenCacheCount(), 0u);  // finished sequences are released
}

TEST_F(TipsPanelTest, ACardStaysItsShowTimeOrTwoSecondsByDefault) {
    game::TipsUtils::ShowTips("warm-up");
    h.Step(3);
    game::TipsPanel* panel = Panel();
    ASSERT_NE(panel, nullptr);
    h.Advance(3.0);

    struct Case {
        float showTime;
        double stay;
    };
    // Zero and negative times both fall back to two seconds. For 5.0 the checks fall at 4.9, 5.25
    // and 5.6 seconds; for the default they fall at 1.9, 2.25 and 2.6.
    for (const Case c : {Case{5.0f, 5.0}, Case{0.0f, 2.0}, Case{-1.0f, 2.0}}) {
        panel->ShowTips("x", c.showTime);
        const engine::ObjectRef card = panel->ViewData().promptObjs.back();
        h.Advance(c.stay - 0.1);
        // AlphaOf and LocalScale need a live card, so a card that left too early must end the test
        // here.
        ASSERT_TRUE(card) << c.showTime;
        EXPECT_NEAR(AlphaOf(card), 1.0f, 1e-4f) << c.showTime;
        EXPECT_NEAR(card->LocalScale().x, 1.0f, 1e-4f) << c.showTime;
        h.Advance(0.35);  // fading out
        ASSERT_TRUE(card) << c.showTime;
        EXPECT_LT(AlphaOf(card), 1.0f) << c.showTime;
        h.Advance(0.35);  // faded out and removed
        h.Step();
        EXPECT_FALSE(card) << c.showTime;
        EXPECT_TRUE(panel->ViewData().promptObjs.empty()) << c.showTime;
    }
}

TEST_F(TipsPanelTest, RemainingCardsKeepTheirPlaceUntilTheNextPromptClosesTheGap) {
    game::TipsUtils::ShowTips("long");
    h.Step(3);
    game::TipsPanel* panel = Panel();
    ASSERT_NE(panel, nullptr);
    h.Advance(3.0);
    panel->ShowTips("long", 10.0f);
    panel->ShowTips("short", 0.5f);
    panel->ShowTips("long 2", 10.0f);
    // Both references are taken while three cards exist; once "short" leaves, "long 2" moves from
    // index 2 to index 1.
    const engine::ObjectRef first = panel->ViewData().promptObjs[0];
    const engine::ObjectRef third = panel->ViewData().promptObjs[2];
    h.Advance(1.5);  // "short" is gone
    ASSERT_EQ(panel->ViewData().promptObjs.size(), 2u);
    EXPECT_FLOAT_EQ(YOf(first), 200.0f);
    EXPECT_FLOAT_EQ(YOf(third), 0.0f);
    // Adding a card lays the stack out again: "new" takes 0, "long 2" rises from 0 to 100, and
    // "long" is already at its 200.
    panel->ShowTips("new");
    EXPECT_FLOAT_EQ(YOf(first), 200.0f);
    EXPECT_FLOAT_EQ(YOf(third), 100.0f);
}

}  // namespace
}  // namespace ui_test
