// The battle's panels: the card selection (hand size, bar order, the start and the last hand)
// and the two end panels (the reward plant's texts, the way back to the stage list).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichLabel.h"
#include "game/battle/PlantManager.h"
#include "game/core/EventCenter.h"
#include "game/core/SingletonRegistry.h"
#include "game/data/PlantUtils.h"
#include "game/data/PlayerPlantManager.h"
#include "game/data/PlayerUtils.h"
#include "game/data/StageManager.h"
#include "game/ui/GameOverPanel.h"
#include "game/ui/GamePanel.h"
#include "game/ui/GetNewPlantPanel.h"
#include "game/ui/PlantCardItem.h"
#include "game/ui/StagePanel.h"
#include "game/ui/UIMgr.h"
#include "tests/game/ui/UiTest.h"

namespace ui_test {
namespace {

using game::Callback;
using game::E_UILayer;
using game::GamePanel;
using game::UIMgr;

class BattlePanelsTest : public UiTest {
protected:
    // Hands back what GetPanel passes to its callback. The result is null if the callback gets no
    // panel or does not run within the call, so callers check it before use.
    template <class T>
    T* Get() {
        T* panel = nullptr;
        UIMgr::Instance().GetPanel<T>(Callback<T*>([&](T* p) { panel = p; }));
        return panel;
    }
    // Shows the selection panel for a player owning `owned` and waits until every card exists.
    GamePanel* ShowSelection(const std::vector<int>& owned) {
        // The owned plants have to be set before the panel is shown, because its cards are made
        // from them.
        game::PlayerPlantManager::Instance().PlayerPlants() = owned;
        UIMgr::Instance().ShowPanel<GamePanel>(E_UILayer::Middle);
        // The wait grows with the hand, as the cards appear over time: 3 plants give 0.6 + 0.03 *
        // 5 = 0.75, and 12 plants give 1.02.
        h.Advance(0.6 + 0.03 * static_cast<double>(owned.size() + 2));
        return Get<GamePanel>();
    }
    // A card hangs under the grid node or, once selected, under the bar node, so both are
    // searched. Null means that no card of this id exists.
    engine::GameObject* Card(GamePanel& panel, int id) {
        for (engine::GameObject* parent : {panel.cardNode.Get(), panel.cardTopNode.Get()}) {
            if (engine::GameObject* c = parent->FindChild("card_" + std::to_string(id))) return c;
        }
        return nullptr;
    }
    // One tap selects a card in the grid or sends a card in the bar back. A failed ASSERT leaves
    // only this helper, and the test that called it goes on.
    void Tap(GamePanel& panel, int id) {
        engine::GameObject* card = Card(panel, id);
        ASSERT_NE(card, nullptr) << id;
        card->GetComponent<engine::Button>()->onClick.Invoke();
    }
    // Gives the plant ids in bar order, left to right, which is also the order handed to the
    // battle.
    static std::vector<int> Bar(const GamePanel& panel) {
        std::vector<int> ids;
        for (const auto& entry : panel.CardTop())
            ids.push_back(entry.first);
        return ids;
    }
    static engine::Vec2 Place(engine::GameObject* card) {
        return card->GetComponent<engine::RectTransform>()->AnchoredPosition();
    }
    static bool StartShown(GamePanel& panel) {
        return panel.GetControl<engine::Button>("btnBegin")->Object().ActiveSelf();
    }
    static void SelectStage(int id) {
        // The manager hears the event only once it exists, so it is created first; otherwise the
        // selection would be lost.
        game::StageManager::Instance();
        game::EventCenter::Instance().EventTrigger(game::E_EventType::E_SELECT_STAGE, id);
    }
    static void Click(game::BasePanel& panel, const std::string& name) {
        panel.GetControl<engine::Button>(name)->onClick.Invoke();
    }
};

// Three owned plants give a hand of 3, twelve give a hand of 8. The two bar widths differ by 535
// for five more cards, so each slot adds 107.
TEST_F(BattlePanelsTest, HandSizeBarWidthAndGridFollowTheOwnedPlants) {
    struct Case {
        std::vector<int> owned;
        int hand;
        float barWidth;
    };
    const Case cases[] = {
        {{1, 2, 3}, 3, 497.5f},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 8, 1032.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hand);
        // The second round needs managers without the panel and hand of the first.
        game::SingletonRegistry::ResetAllForTests();
        GamePanel* panel = ShowSelection(c.owned);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->cardNum, c.hand);
        EXPECT_FLOAT_EQ(panel->cardBg->Size().x, c.barWidth);
        for (size_t i = 0; i < c.owned.size(); ++i) {
            engine::GameObject* card = Card(*panel, c.owned[i]);
            ASSERT_NE(card, nullptr);
            // Eight cards fill a row. The tenth plant, i = 9, lands in column 1 of row 1, at x =
            // -858 + 106 = -752 and y = 257 - 135 = 122.
            const int col = static_cast<int>(i) % 8, row = static_cast<int>(i) / 8;
            EXPECT_EQ(Place(card), (engine::Vec2{-858.0f + 106.0f * col, 257.0f - 135.0f * row}));
        }
        // Fill the bar; a further selection is refused and moves nothing.
        for (int i = 0; i < c.hand; ++i) {
            // Checked before each tap, so the start button must stay hidden until the very last
            // slot is filled.
            EXPECT_FALSE(StartShown(*panel));
            Tap(*panel, c.owned[static_cast<size_t>(i)]);
        }
        EXPECT_TRUE(StartShown(*panel));
        // Only the twelve-plant round has a card left over: owned[8], which is plant 9.
        if (c.owned.size() > static_cast<size_t>(c.hand)) {
            const int extra = c.owned[static_cast<size_t>(c.hand)];
            Tap(*panel, extra);
            EXPECT_EQ(Bar(*panel).size(), static_cast<size_t>(c.hand));
            // Gives a wrongly started glide time to finish before the card is checked to be still
            // in the grid.
            h.Advance(0.3);
            EXPECT_EQ(Card(*panel, extra)->Parent(), panel->cardNode.Get());
        }
        UIMgr::Instance().HidePanel<GamePanel>(true);
        h.Step();
    }
}

// Traces the bar through 1 2 3, then 2 3, then 2 3 4, then 2 4. Slots are counted from 0, and a
// card's place follows from its index in the bar, not from its id.
TEST_F(BattlePanelsTest, TheBarKeepsSelectionOrderAndCardsGoBackToTheirOwnCell) {
    GamePanel* panel = ShowSelection({1, 2, 3, 4, 5});
    ASSERT_NE(panel, nullptr);
    for (int id : {1, 2, 3})
        Tap(*panel, id);
    h.Advance(0.3);
    Tap(*panel, 1);  // back out: 2 and 3 close the gap at once
    EXPECT_EQ(Bar(*panel), (std::vector<int>{2, 3}));
    // No time has passed since the tap: the remaining cards jump to their new slots, while the one
    // going home needs the wait below.
    EXPECT_EQ(Place(Card(*panel, 2)), GamePanel::GetTopCardPos(0).XY());
    EXPECT_EQ(Place(Card(*panel, 3)), GamePanel::GetTopCardPos(1).XY());
    Tap(*panel, 4);
    h.Advance(0.3);
    EXPECT_EQ(Bar(*panel), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(Place(Card(*panel, 4)), GamePanel::GetTopCardPos(2).XY());
    EXPECT_EQ(Card(*panel, 1)->Parent(), panel->cardNode.Get());
    EXPECT_EQ(Place(Card(*panel, 1)), (engine::Vec2{-858.0f, 257.0f}));  // its own cell
    Tap(*panel, 3);
    EXPECT_EQ(Bar(*panel), (std::vector<int>{2, 4}));
    // Plant 4 moves from slot 2 to slot 1 because plant 3 before it has left.
    EXPECT_EQ(Place(Card(*panel, 4)), GamePanel::GetTopCardPos(1).XY());
}

// Plant 2 gets a new place while its glide to slot 1 is still running. That glide has to be
// stopped, or its end would put the card back in slot 1 and leave slot 0 empty.
TEST_F(BattlePanelsTest, ACardReLaidWhileStillGlidingStaysWhereTheBarPutsIt) {
    GamePanel* panel = ShowSelection({1, 2, 3});
    ASSERT_NE(panel, nullptr);
    Tap(*panel, 1);
    h.Step();
    Tap(*panel, 2);  // 2 glides to slot 1 ...
    h.Step();
    Tap(*panel, 1);  // ... and is re-laid into slot 0 at once, mid-glide
    // Longer than the 0.3 the other cases wait for a glide, so a leftover movement would have
    // shown its effect by now.
    h.Advance(0.5);
    EXPECT_EQ(Bar(*panel), std::vector<int>{2});
    EXPECT_EQ(Place(Card(*panel, 2)), GamePanel::GetTopCardPos(0).XY());
    EXPECT_EQ(Place(Card(*panel, 1)), (engine::Vec2{-858.0f, 257.0f}));
}

TEST_F(BattlePanelsTest, StartingHandsTheBarOverOnceAndStoresItAsTheLastHand) {
    GamePanel* panel = ShowSelection({1, 2, 3, 4, 5, 6, 7});
    ASSERT_NE(panel, nullptr);
    // Tapped out of id order, so that a hand sorted by id would fail the checks on the selection
    // and on the stored text.
    for (int id : {3, 1, 7, 2, 6, 5, 4})
        Tap(*panel, id);
    int starts = 0;
    game::EventCenter::Instance().AddEventListener(game::E_EventType::E_START_GAME,
                                                   Callback<>([&] { ++starts; }));
    Click(*panel, "btnBegin");
    Click(*panel, "btnBegin");  // a second tap during the slide-out
    // The hand is passed on and stored during the click, before the panel has slid out; only the
    // start event waits.
    EXPECT_EQ(game::PlantManager::Instance().PlayerSelectPlants(),
              (std::vector<int>{3, 1, 7, 2, 6, 5, 4}));
    EXPECT_EQ(game::PlayerUtils::GetLastSelectPlants(), "3_1_7_2_6_5_4");
    EXPECT_EQ(starts, 0);  // after the slide-out
    h.Advance(0.5);
    // One event for two clicks: starting twice would begin the battle twice.
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(Get<GamePanel>(), nullptr);
    EXPECT_FALSE(UIMgr::Instance().HasEntry("GamePanel"));
}

// Of 3_99_x_1_3_8 the bar keeps 3 and 1. Plants 99 and 8 are not owned, x is no number and gives a
// warning, and the second 3 must neither add a card nor send the first one back.
TEST_F(BattlePanelsTest, SelectLastFillsTheBarWithTheStillOwnedPlantsOfTheLastHand) {
    game::PlayerUtils::SetLastSelectPlants("3_99_x_1_3_8");
    engine::LogCapture log;
    GamePanel* panel = ShowSelection({1, 2, 3, 4});
    ASSERT_NE(panel, nullptr);
    Tap(*panel, 2);
    Click(*panel, "btnSelectLast");
    EXPECT_EQ(Bar(*panel), (std::vector<int>{3, 1}));  // 2 went home; 99, x and 8 not owned
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "\"x\""));
    // Two cards do not fill the hand of a player owning four plants, so the start stays hidden.
    EXPECT_FALSE(StartShown(*panel));
    h.Advance(0.3);
    EXPECT_EQ(Card(*panel, 2)->Parent(), panel->cardNode.Get());
    EXPECT_EQ(Place(Card(*panel, 1)), GamePanel::GetTopCardPos(1).XY());
}

TEST_F(BattlePanelsTest, TheRewardPanelShowsTheStagesPlantAndSurvivesAMissingRow) {
    // The reward depends on the selected stage, so the selection comes before the panel is shown.
    SelectStage(1);
    UIMgr::Instance().ShowPanel<game::GetNewPlantPanel>(E_UILayer::Middle);
    h.Step(4);
    auto* reward = Get<game::GetNewPlantPanel>();
    ASSERT_NE(reward, nullptr);
    const auto plant = game::PlantUtils::GetPlantInfoById(4);  // stage 1's reward
    EXPECT_EQ(reward->GetControl<engine::RichLabel>("Name")->Text(), plant->name);
    EXPECT_EQ(reward->GetControl<engine::RichLabel>("Des")->Text(), plant->des);
    EXPECT_EQ(reward->plantCardItem->costSunTxt->Text(), std::to_string(plant->costSun));
    UIMgr::Instance().HidePanel<game::GetNewPlantPanel>(true);

    // Stage 1 now rewards plant 999, which has no row. The panel must still open, with empty texts
    // and a logged error.
    WriteStages(
        "    <StageInfo id=\"1\" name=\"关1\" defaultSun=\"50\" zombieWaves=\"101\" "
        "getPlant=\"999\" bk=\"meadow.mp3\" bk2=\"meadowRush.mp3\"/>\n");
    // Drops the managers that still hold the old stage data. The selection goes with them and is
    // made again below.
    game::SingletonRegistry::ResetAllForTests();
    SelectStage(1);
    engine::LogCapture log;
    UIMgr::Instance().ShowPanel<game::GetNewPlantPanel>(E_UILayer::Middle);
    h.Step(4);
    reward = Get<game::GetNewPlantPanel>();
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->GetControl<engine::RichLabel>("Name")->Text(), "");
    EXPECT_EQ(reward->plantCardItem->costSunTxt->Text(), "");
    EXPECT_GT(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(BattlePanelsTest, BothEndPanelsLeadBackToTheStageList) {
    for (const bool won : {false, true}) {
        SCOPED_TRACE(won ? "reward" : "defeat");
        game::SingletonRegistry::ResetAllForTests();
        // Set after the reset. With a name stored, the launcher's start does not ask for one when
        // LaunchScene opens.
        game::PlayerUtils::SetPlayerName("p");
        // The battle scene has to be active first, or arriving in LaunchScene would prove nothing.
        ASSERT_TRUE(World().Scenes().LoadSceneNow("GameScene"));
        h.Step(2);
        game::BasePanel* panel = nullptr;
        if (won) {
            UIMgr::Instance().ShowPanel<game::GetNewPlantPanel>(E_UILayer::Middle);
            h.Step(4);
            panel = Get<game::GetNewPlantPanel>();
        } else {
            UIMgr::Instance().ShowPanel<game::GameOverPanel>(E_UILayer::Middle);
            h.Step(4);
            panel = Get<game::GameOverPanel>();
        }
        ASSERT_NE(panel, nullptr);
        Click(*panel, "btnBack");
        // The way back takes several frames: the scene changes at a later frame, and the stage
        // list has to be shown after that.
        h.Step(6);
        EXPECT_EQ(World().Scenes().ActiveSceneName(), "LaunchScene");
        EXPECT_FALSE(UIMgr::Instance().HasEntry("GameOverPanel"));
        EXPECT_FALSE(UIMgr::Instance().HasEntry("GetNewPlantPanel"));
        auto* stages = Get<game::StagePanel>();
        ASSERT_NE(stages, nullptr);
        // An entry alone would not do: the list must also be active under active parents, so that
        // the player sees it.
        EXPECT_TRUE(stages->Object().ActiveInHierarchy());
    }
}

}  // namespace
}  // namespace ui_test
