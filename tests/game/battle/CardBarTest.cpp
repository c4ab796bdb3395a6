// The card bar: it slides in when the battle begins, then deals the hand left to right, wired for
// the placing mode; a plant of the hand without a table row gets no card; and the shipped battle
// scene with the bar, the sky dropper and the counter's label at work together.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/battle/AutoProductionSun.h"
#include "game/battle/GameMain.h"
#include "game/battle/MapPlantCard.h"
#include "game/battle/PlantManager.h"
#include "game/battle/Sun.h"
#include "game/battle/SunText.h"
#include "game/battle/TopCardPlant.h"
#include "game/core/EventCenter.h"
#include "game/data/SettingManager.h"
#include "game/ui/GamePanel.h"
#include "game/ui/UIMgr.h"
#include "tests/game/battle/SunCardsTest.h"

namespace {

using engine::Vec3;
using game::E_EventType;
using game::MapPlantCard;
using game::TopCardPlant;

// Builds a bare bar by hand for the dealing tests, which start it by raising the begin event
// themselves. The last test loads the shipped scene instead and uses only the name helper.
class CardBarTest : public suncards_test::SunCardsTest {
protected:
    // The bar as the battle scene has it: the body above the view, the cards' parent on it.
    TopCardPlant* MakeBar() {
        engine::GameObject* root = World().CreateObject("TopCardPlant");
        // The root stays inactive until the component has all its references, so the bar never
        // becomes active with fields still unset.
        root->SetActive(false);
        engine::GameObject* body = World().CreateObject("CardBar", root);
        body->SetLocalPosition({-3.24f, 3.6f, 0.0f});
        engine::GameObject* cards = World().CreateObject("PlantCards", body);
        cards->SetLocalPosition({-1.4f, 0.0f, 0.0f});
        auto* bar = root->AddComponent<TopCardPlant>();
        bar->mapPlantCard = Component("MapPlantCard");
        bar->aniNode = body;
        bar->plantCardNode = cards;
        root->SetActive(true);
        h.Step();  // listening from its first frame on
        return bar;
    }
    static std::vector<std::string> Names(const TopCardPlant& bar) {
        std::vector<std::string> names;
        // A card that has been destroyed still takes its place in the list as "(gone)", so a
        // comparison shows which slot was lost instead of failing on a null reference.
        for (const auto& card : bar.Cards())
            names.push_back(card ? card->Object().Name() : "(gone)");
        return names;
    }
    static void BeginGame() {
        game::EventCenter::Instance().EventTrigger(E_EventType::E_GAME_BEGIN);
    }
};

// Runs the whole course once for each input mode. The hand is 2, 1, 3 rather than sorted, so the
// names prove that cards follow the order of the hand and not of the ids.
TEST_F(CardBarTest, TheBarSlidesInThenDealsTheHandLeftToRightForThePlacingMode) {
    for (bool drag : {false, true}) {
        SCOPED_TRACE(drag ? "drag mode" : "click mode");
        game::SettingManager::Instance().isDragMapCard = drag;
        game::PlantManager::Instance().SetPlayerSelectPlants({2, 1, 3});
        for (E_EventType e : {E_EventType::E_TOP_CARD_MOVE_END, E_EventType::E_SELECT_CARD,
                              E_EventType::E_ON_POINT_DOWN_CARD, E_EventType::E_ON_POINT_UP_CARD})
            Count(e);  // counts afresh in each mode
        TopCardPlant* bar = MakeBar();
        engine::GameObject* body = bar->aniNode.Get();

        BeginGame();
        h.Step(31);  // less than the slide's 0.5 s
        EXPECT_GT(body->LocalPosition().y, TopCardPlant::kShownY);
        EXPECT_LT(body->LocalPosition().y, 3.6f);
        EXPECT_EQ(Raised(E_EventType::E_TOP_CARD_MOVE_END), 0);
        EXPECT_TRUE(bar->Cards().empty());
        // This one frame completes the slide: the bar reaches its place, the end event is raised
        // and the first card is dealt, none of which had happened a frame earlier.
        h.Step();
        EXPECT_FLOAT_EQ(body->LocalPosition().y, TopCardPlant::kShownY);
        EXPECT_EQ(Raised(E_EventType::E_TOP_CARD_MOVE_END), 1);
        EXPECT_EQ(Names(*bar), std::vector<std::string>{"Card_2"}) << "the first card at once";
        // The first card is already out, so two more intervals bring the other two; the 0.05 s is
        // slack.
        h.Advance(2 * TopCardPlant::kDealSeconds + 0.05);
        ASSERT_EQ(Names(*bar), (std::vector<std::string>{"Card_2", "Card_1", "Card_3"}));
        for (size_t i = 0; i < 3; ++i) {
            MapPlantCard* card = bar->Cards()[i].Get();
            EXPECT_EQ(card->Object().Parent(), bar->plantCardNode.Get());
            EXPECT_FLOAT_EQ(card->Object().LocalPosition().x, TopCardPlant::kCardSpacing * i);
            EXPECT_TRUE(card->IsCheckState());
            EXPECT_EQ(card->State(), game::EMapCrdState::Cd) << "every card starts cooling down";
        }
        BeginGame();  // heard again: the bar is dealt once
        h.Advance(1.0);
        EXPECT_EQ(bar->Cards().size(), 3u);
        EXPECT_EQ(Raised(E_EventType::E_TOP_CARD_MOVE_END), 1);

        // Enough sun and a finished cooldown, so that neither keeps the card from answering the
        // pointer below.
        SetSun(1000);
        h.Advance(21.0);  // past every cooldown
        // The first card carries id 2, because the hand begins with 2. That is the payload checked
        // at the end of the pass.
        const Vec3 daisy = bar->Cards()[0]->Object().Position();
        Press(daisy);
        // The card stands at about x = -4.64 (-3.24 for the body and -1.4 for the cards' parent),
        // so the release lands near x = -1.64, off the card. Drag mode counts this press and
        // release as well as the tap, giving 2 and 2, while click mode counts the tap alone.
        Release(daisy + Vec3{3.0f, -3.0f, 0.0f});  // ends on the lawn
        Tap(daisy);
        if (drag) {
            EXPECT_EQ(Raised(E_EventType::E_ON_POINT_DOWN_CARD), 2);
            EXPECT_EQ(Raised(E_EventType::E_ON_POINT_UP_CARD), 2);
            EXPECT_EQ(Raised(E_EventType::E_SELECT_CARD), 0);
        } else {
            EXPECT_EQ(Raised(E_EventType::E_SELECT_CARD), 1) << "only the tap is a click";
            EXPECT_EQ(Raised(E_EventType::E_ON_POINT_DOWN_CARD), 0);
            EXPECT_EQ(Raised(E_EventType::E_ON_POINT_UP_CARD), 0);
        }
        EXPECT_EQ(LastInt(drag ? E_EventType::E_ON_POINT_DOWN_CARD : E_EventType::E_SELECT_CARD),
                  2);
        // Removed at once, so that the next pass does not have this bar dealing alongside its own
        // when the battle begins.
        World().DestroyImmediate(&bar->Object());
    }
}

TEST_F(CardBarTest, APlantWithoutATableRowGetsNoCardAndOneLogLine) {
    game::PlantManager::Instance().SetPlayerSelectPlants({1, 999, 2});
    TopCardPlant* bar = MakeBar();
    // Starts after the bar is built, so only errors logged from the begin event on are counted.
    engine::LogCapture log;
    BeginGame();
    h.Advance(1.0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "999"), 1);
    ASSERT_EQ(Names(*bar), (std::vector<std::string>{"Card_1", "Card_2"}));
    // Plant 2 is third in the hand but second on the bar, so it stands one spacing from the start
    // and not two.
    EXPECT_FLOAT_EQ(bar->Cards()[1]->Object().LocalPosition().x, TopCardPlant::kCardSpacing)
        << "the bar closes up";
}

TEST_F(CardBarTest, TheShippedSceneDealsTheBarDropsSunsAndCountsThemOnTheLabel) {
    game::EventCenter::Instance().EventTrigger(E_EventType::E_SELECT_STAGE, 1);
    // Read before the scene loads and used as the base for every later check, so the test does not
    // depend on how much sun a stage gives.
    const int start = TotalSun();
    {
        engine::LogCapture log;
        ASSERT_TRUE(World().Scenes().LoadSceneNow("GameScene"));
        h.Step(2);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << "a broken reference or missing art";
    }
    game::GameMain* main = game::GameMain::Instance();
    ASSERT_NE(main, nullptr);
    auto* bar = World().FindComponent<TopCardPlant>();
    auto* sky = World().FindComponent<game::AutoProductionSun>();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(sky, nullptr);
    // Checked before anything is dealt or dropped, so a reference missing in the scene fails here
    // and not as a null access further on.
    ASSERT_TRUE(bar->mapPlantCard && bar->aniNode && bar->plantCardNode);
    ASSERT_TRUE(sky->sunObj);
    EXPECT_NE(sky->sunObj->Root()->GetComponent<game::Sun>(), nullptr);
    engine::GameObject* label = main->sunNumNode->Parent()->FindChild("SunText");
    ASSERT_NE(label, nullptr);
    ASSERT_NE(label->GetComponent<game::SunText>(), nullptr);
    const auto* text = label->GetComponent<engine::TextMesh>();
    EXPECT_EQ(text->text, std::to_string(start));

    // The card selection comes with the pan to the yard; the player takes the three starting
    // plants and starts. The camera pans back, the opening plays, and the battle begins.
    game::GamePanel* selection = nullptr;
    ASSERT_TRUE(h.StepUntil(
        [&] {
            // The panel arrives through a callback, so selection may still be null in the first
            // polls and is tested before its cards are counted. It is declared outside the lambda
            // to keep the panel for the steps that follow.
            game::UIMgr::Instance().GetPanel<game::GamePanel>(
                game::Callback<game::GamePanel*>([&](game::GamePanel* p) { selection = p; }));
            return selection != nullptr && selection->cardNode->ChildCount() == 3;
        },
        4.0));
    // Invokes the buttons' click events directly, so this part does not depend on pointer input or
    // on where the cards are laid out.
    for (int id : {1, 2, 3}) {
        selection->cardNode->FindChild("card_" + std::to_string(id))
            ->GetComponent<engine::Button>()
            ->onClick.Invoke();
    }
    selection->GetControl<engine::Button>("btnBegin")->onClick.Invoke();
    int begins = 0;
    // Added only after the start button is clicked, which works because the battle begins after
    // the pan and the opening, not within the click.
    game::EventCenter::Instance().AddEventListener(E_EventType::E_GAME_BEGIN,
                                                   game::Callback<>([&] { ++begins; }));
    ASSERT_TRUE(h.StepUntil([&] { return begins == 1; }, 5.0));
    // Three cards need two intervals after the first, so the third interval and the 0.1 s are room
    // to spare.
    h.Advance(TopCardPlant::kSlideSeconds + 3 * TopCardPlant::kDealSeconds + 0.1);
    ASSERT_EQ(Names(*bar), (std::vector<std::string>{"Card_1", "Card_2", "Card_3"}));
    const Vec3 first = bar->Cards()[0]->Object().Position();
    EXPECT_NEAR(first.x, -4.15f, 1e-3f) << "right of the sun counter";
    EXPECT_NEAR(first.y, TopCardPlant::kShownY, 1e-3f);

    // The limit is one drop period plus slack, so a sky that misses its first turn fails the test.
    ASSERT_TRUE(h.StepUntil([&] { return main->sunNode->ChildCount() > 0; }, sky->cd + 0.1))
        << "the sky drops its first sun";
    auto* sun = main->sunNode->Child(0)->GetComponent<game::Sun>();
    h.Advance(0.5);
    // The position is read after the wait, so the tap goes to where the sun is by then.
    Tap(sun->Object().Position());
    ASSERT_TRUE(sun->Collected());
    // Waits for the flight to the counter and then for the label to finish counting; a shorter
    // wait could catch the text at a value in between.
    h.Advance(sun->flyTime + game::SunText::kCountSeconds + 0.1);
    EXPECT_EQ(TotalSun(), start + sky->num);
    EXPECT_EQ(text->text, std::to_string(start + sky->num));
}

}  // namespace
