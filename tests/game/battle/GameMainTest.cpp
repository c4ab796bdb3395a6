// The battle controller: a selected card's plant held with its ghost, put by a tap (click mode)
// or a release (drag mode) on a free cell, cancelled with "tap.ogg"; the rules for holds that
// overlap and releases that come early or find a stale ghost; and the defeat sequence's sounds,
// banner and panel, which end with the controller when the battle is left.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteRenderer.h"
#include "game/battle/GameMain.h"
#include "game/battle/PlantManager.h"
#include "game/combat/BasePlant.h"
#include "game/core/EventCenter.h"
#include "game/core/TimerMgr.h"
#include "game/data/SettingManager.h"
#include "game/data/StageMapUtils.h"
#include "game/resources/SceneMgr.h"
#include "game/ui/UIMgr.h"
#include "tests/game/battle/BattleTest.h"

namespace battle_test {
namespace {

using game::E_EventType;
using game::GameMain;
using game::PlantManager;
using game::StageMapUtils;

// The middle of a lawn cell.
engine::Vec3 Cell(int row, int col) {
    return {-4.1f + 0.8f * static_cast<float>(col), 1.8f - static_cast<float>(row), 0.0f};
}
constexpr engine::Vec3 kOffLawn{-0.5f, 2.7f, 0.0f};  // above the lawn, among the cards

class GameMainTest : public BattleTest {
protected:
    void SetUp() override {
        LoadBattle();
        cancels = &Record(E_EventType::E_CANCEL_SELECT_CARD);
        // One trace of placements and cancels, to see their order.
        auto& events = game::EventCenter::Instance();
        events.AddEventListener<std::any>(
            E_EventType::E_PUT_PLANT_MAP, game::Callback<std::any>([this](const std::any& v) {
                trace.push_back("put " + std::to_string(std::any_cast<int>(v)));
            }));
        events.AddEventListener<std::any>(
            E_EventType::E_CANCEL_SELECT_CARD, game::Callback<std::any>([this](const std::any& v) {
                trace.push_back("cancel " + std::to_string(std::any_cast<int>(v)));
            }));
    }
    GameMain& Main() { return *GameMain::Instance(); }
    static void Raise(E_EventType event, int id) {
        game::EventCenter::Instance().EventTrigger<int>(event, id);
    }
    // A plant already on the lawn.
    game::BasePlant* Planted(int id, int row, int col) {
        game::BasePlant* plant = nullptr;
        PlantManager::Instance().CreatePlant(
            id, [&](engine::GameObject* o) { plant = o->GetComponent<game::BasePlant>(); },
            nullptr);
        h.Step(2);
        PlantManager::Instance().PutPlant(row, col, plant, Main().plantNode.Get());
        return plant;
    }
    // The held plant and its ghost among the copies of a template (the ghost is half
    // transparent).
    engine::GameObject* Held(const std::string& name) { return Find(name, false); }
    engine::GameObject* Ghost(const std::string& name) { return Find(name, true); }
    engine::GameObject* Find(const std::string& name, bool ghost) {
        for (engine::GameObject* o : ObjectsNamed(name)) {
            auto* sprite = o->GetComponent<engine::SpriteRenderer>();
            if (o->Parent() == nullptr && (sprite->color.a < 0.75f) == ghost) return o;
        }
        return nullptr;
    }
    static bool Near(engine::Vec3 a, engine::Vec3 b) {
        return std::abs(a.x - b.x) < 1e-4f && std::abs(a.y - b.y) < 1e-4f;
    }
    bool Active(const engine::ObjectRef& o) { return o && o->ActiveSelf(); }

    std::vector<int>* cancels = nullptr;
    std::vector<std::string> trace;
};

TEST_F(GameMainTest, ClickModeHoldsThePlantWithAGhostOverFreeCellsAndPutsItOnATap) {
    game::BasePlant* wall = Planted(kReed, 2, 4);
    trace.clear();
    Raise(E_EventType::E_SELECT_CARD, kSprout);
    EXPECT_TRUE(Playing("seedlift.ogg"));
    MoveTo(Cell(1, 3));
    h.Step(2);
    engine::GameObject* held = Held("TestSproutPlant");
    engine::GameObject* ghost = Ghost("TestSproutPlant");
    ASSERT_NE(held, nullptr);
    ASSERT_NE(ghost, nullptr);
    EXPECT_TRUE(Near(held->Position(), Cell(1, 3))) << "the plant follows the pointer";
    EXPECT_TRUE(ghost->ActiveSelf());
    EXPECT_TRUE(Near(ghost->Position(), StageMapUtils::SetPlantPos(1, 3)));
    auto* ghostSprite = ghost->GetComponent<engine::SpriteRenderer>();
    EXPECT_FLOAT_EQ(ghostSprite->color.a, 0.5f);
    EXPECT_EQ(ghostSprite->sortingOrder, 10 + 5 - 1) << "just below the plant it would be";
    EXPECT_EQ(ghost->FindChild("HpLabel"), nullptr) << "the ghost shows the art only";
    EXPECT_GT(held->GetComponent<engine::SpriteRenderer>()->sortingOrder, 99)
        << "the held plant draws above the field";

    // Over a plant or off the lawn the ghost hides, and a tap there leaves the plant held.
    for (const engine::Vec3 at : {Cell(2, 4), kOffLawn}) {
        MoveTo(at);
        h.Step();
        EXPECT_FALSE(ghost->ActiveSelf());
        Tap(at);
        h.Step();
        EXPECT_EQ(Held("TestSproutPlant"), held);
    }
    EXPECT_TRUE(cancels->empty());
    EXPECT_EQ(PlantManager::Instance().GetPutPlant(2, 4).Get(), wall);

    Tap(Cell(1, 3) + engine::Vec3{0.3f, -0.4f, 0.0f});  // anywhere in the cell
    h.Step();
    auto* put = PlantManager::Instance().GetPutPlant(1, 3).Get();
    ASSERT_NE(put, nullptr);
    EXPECT_EQ(&put->Object(), held);
    EXPECT_EQ(held->Parent(), Main().plantNode.Get());
    EXPECT_TRUE(Near(held->Position(), StageMapUtils::SetPlantPos(1, 3)));
    EXPECT_EQ(held->GetComponent<engine::SpriteRenderer>()->sortingOrder, 15);
    EXPECT_EQ(Ghost("TestSproutPlant"), nullptr);
    EXPECT_EQ(trace, (std::vector<std::string>{"put 901", "cancel 901"}));
    h.Step(3);
    EXPECT_TRUE(Near(held->Position(), StageMapUtils::SetPlantPos(1, 3))) << "no longer held";
}

TEST_F(GameMainTest, ASecondaryPressCancelsWithTheTapSound) {
    Raise(E_EventType::E_SELECT_CARD, kSprout);
    MoveTo(Cell(0, 0));
    h.Step(2);
    ASSERT_NE(Held("TestSproutPlant"), nullptr);
    engine::Input::Of(World()).FeedPointerButton(1, true, Screen(Cell(0, 0)));
    h.Step();
    EXPECT_TRUE(ObjectsNamed("TestSproutPlant").empty()) << "plant and ghost destroyed";
    EXPECT_TRUE(Playing("tap.ogg"));
    EXPECT_EQ(*cancels, std::vector<int>{kSprout});
    EXPECT_FALSE(PlantManager::Instance().GetPutPlant(0, 0));
}

TEST_F(GameMainTest, APlantArrivingWhileAnotherIsHeldEndsTheEarlierHoldWithItsOwnId) {
    Raise(E_EventType::E_SELECT_CARD, kSprout);
    h.Step(2);
    ASSERT_NE(Held("TestSproutPlant"), nullptr);
    Raise(E_EventType::E_SELECT_CARD, kReed);
    h.Step(2);
    EXPECT_TRUE(ObjectsNamed("TestSproutPlant").empty()) << "no orphan plant or ghost";
    EXPECT_NE(Held("TestReedPlant"), nullptr);
    EXPECT_EQ(*cancels, std::vector<int>{kSprout}) << "the earlier card's tint is cleared";

    // The same card again: one hold of it remains and its card stays grey (no cancel).
    Raise(E_EventType::E_SELECT_CARD, kReed);
    h.Step(2);
    EXPECT_EQ(ObjectsNamed("TestReedPlant").size(), 2u) << "one plant and its ghost";
    EXPECT_EQ(*cancels, std::vector<int>{kSprout});

    // Two selections whose loads overlap: the later one is held.
    Raise(E_EventType::E_SELECT_CARD, kSprout);
    Raise(E_EventType::E_SELECT_CARD, kReed);
    h.Step(2);
    EXPECT_TRUE(ObjectsNamed("TestSproutPlant").empty());
    EXPECT_EQ(ObjectsNamed("TestReedPlant").size(), 2u);
    EXPECT_EQ(*cancels, (std::vector<int>{kSprout, kReed, kSprout}));

    // A held plant destroyed by other means ends its hold.
    World().DestroyImmediate(Held("TestReedPlant"));
    h.Step();
    EXPECT_TRUE(ObjectsNamed("TestReedPlant").empty());
    EXPECT_EQ(cancels->back(), kReed);
}

TEST_F(GameMainTest, DragModeReleasesPutOnAFreeCellAndCancelElsewhereHidingTheHighlights) {
    game::SettingManager::Instance().isDragMapCard = true;
    Planted(kReed, 0, 0);
    struct Case {
        engine::Vec3 releaseAt;
        bool puts;
    };
    const Case cases[] = {{kOffLawn, false}, {Cell(0, 0), false}, {Cell(3, 6), true}};
    for (const Case& c : cases) {
        cancels->clear();
        Raise(E_EventType::E_ON_POINT_DOWN_CARD, kSprout);
        MoveTo(Cell(3, 6));
        h.Step(2);
        ASSERT_NE(Held("TestSproutPlant"), nullptr);
        EXPECT_TRUE(Active(Main().rowSelectEffect));
        EXPECT_TRUE(Active(Main().colSelectEffect));
        EXPECT_NEAR(Main().rowSelectEffect->Position().y, 1.75f - 3.0f, 1e-5f);
        EXPECT_NEAR(Main().rowSelectEffect->Position().x, -0.9f, 1e-5f) << "x unchanged";
        EXPECT_NEAR(Main().colSelectEffect->Position().x, 0.8f * 6.0f - 4.08f, 1e-5f);
        EXPECT_NEAR(Main().colSelectEffect->Position().y, -0.2f, 1e-5f) << "y unchanged";

        MoveTo(c.releaseAt);
        h.Step();
        EXPECT_EQ(Active(Main().rowSelectEffect), c.puts) << "hidden over a plant or off the lawn";
        Raise(E_EventType::E_ON_POINT_UP_CARD, kSprout);
        EXPECT_FALSE(Active(Main().rowSelectEffect));
        EXPECT_FALSE(Active(Main().colSelectEffect));
        EXPECT_EQ(*cancels, std::vector<int>{kSprout});
        EXPECT_EQ(Ghost("TestSproutPlant"), nullptr);
        EXPECT_EQ(Held("TestSproutPlant"), nullptr);
        if (c.puts) {
            EXPECT_TRUE(PlantManager::Instance().GetPutPlant(3, 6));
        } else {
            EXPECT_TRUE(Playing("tap.ogg"));
        }
        h.Step();
    }
}

TEST_F(GameMainTest, DragModeAnEarlyReleaseDoesNothingAndTheNextPressResolvesTheHeldPlant) {
    game::SettingManager::Instance().isDragMapCard = true;
    Raise(E_EventType::E_ON_POINT_DOWN_CARD, kSprout);
    Raise(E_EventType::E_ON_POINT_UP_CARD, kSprout);  // before the plant has arrived
    EXPECT_TRUE(cancels->empty());
    MoveTo(Cell(2, 1));
    h.Step(2);
    ASSERT_NE(Held("TestSproutPlant"), nullptr) << "it stays held";
    h.Step(5);
    ASSERT_NE(Held("TestSproutPlant"), nullptr);

    // The next press on a card is a release at the press position first.
    Raise(E_EventType::E_ON_POINT_DOWN_CARD, kReed);
    EXPECT_TRUE(PlantManager::Instance().GetPutPlant(2, 1));
    EXPECT_EQ(*cancels, std::vector<int>{kSprout});
    h.Step(2);
    EXPECT_NE(Held("TestReedPlant"), nullptr);
}

TEST_F(GameMainTest, DragModeAReleasePutsAtTheRecordedCellNotAtAStaleGhost) {
    game::SettingManager::Instance().isDragMapCard = true;
    Raise(E_EventType::E_ON_POINT_DOWN_CARD, kSprout);
    MoveTo(Cell(1, 1));
    h.Step(2);
    engine::GameObject* ghost = Ghost("TestSproutPlant");
    ASSERT_TRUE(ghost != nullptr && Near(ghost->Position(), StageMapUtils::SetPlantPos(1, 1)));
    // The pointer reaches another cell and is released there within one frame's input, before
    // the ghost could follow (as a card's release arrives).
    MoveTo(Cell(4, 7));
    bool raised = false;
    const int hook = World().AddPhaseHook(engine::FramePhase::Input, [&] {
        if (raised) return;
        raised = true;
        Raise(E_EventType::E_ON_POINT_UP_CARD, kSprout);
    });
    h.Step();
    World().RemovePhaseHook(hook);
    ASSERT_TRUE(raised);
    auto* put = PlantManager::Instance().GetPutPlant(4, 7).Get();
    ASSERT_NE(put, nullptr);
    EXPECT_TRUE(Near(put->Object().Position(), StageMapUtils::SetPlantPos(4, 7)));
    EXPECT_FALSE(PlantManager::Instance().GetPutPlant(1, 1));
}

TEST_F(GameMainTest, ADeadPlantsCellTakesANewPlant) {
    game::BasePlant* old = Planted(kReed, 3, 3);
    old->Dead(0.0f);
    h.Step();
    Raise(E_EventType::E_SELECT_CARD, kSprout);
    MoveTo(Cell(3, 3));
    h.Step(2);
    EXPECT_TRUE(Ghost("TestSproutPlant")->ActiveSelf());
    Tap(Cell(3, 3));
    h.Step();
    EXPECT_EQ(PlantManager::Instance().GetPutPlant(3, 3)->plantId, kSprout);
}

// The real-time timers still waiting (ids are handed out from 1 in each case).
int RealTimersLeft() {
    int n = 0;
    for (int id = 1; id < 64; ++id) {
        const game::TimerItem* t = game::TimerMgr::Instance().FindTimer(id);
        if (t != nullptr) ++n;
    }
    return n;
}

TEST_F(GameMainTest, DefeatPlaysTheLoseMusicNowGrowsTheBannerThenShowsThePanelAndScreamsLater) {
    h.Step(3);
    EXPECT_EQ(Music(), "gameScene.mp3");
    const double defeatAt = World().Time().realTime;
    game::EventCenter::Instance().EventTrigger(E_EventType::E_GAME_OVER);
    EXPECT_TRUE(Main().isGameOver);
    EXPECT_EQ(Music(), "");
    EXPECT_TRUE(Playing("losemusic.ogg"));
    engine::GameObject* banner = Main().gameOverNode.Get();
    EXPECT_TRUE(banner->ActiveSelf());
    EXPECT_FLOAT_EQ(banner->LocalScale().x, 0.0f);

    h.Advance(0.5);
    EXPECT_GT(banner->LocalScale().x, 0.05f);
    EXPECT_LT(banner->LocalScale().x, 0.95f);
    EXPECT_FALSE(game::UIMgr::Instance().HasEntry("GameOverPanel"));
    h.Advance(0.55);
    EXPECT_FLOAT_EQ(banner->LocalScale().x, 1.0f);
    h.Step(2);
    // The defeat panel is asked for once the banner is full.
    EXPECT_TRUE(game::UIMgr::Instance().HasEntry("GameOverPanel"));

    // The scream comes 4 s of real time after the defeat, whatever the game's speed (the timers
    // tick every 0.1 s, at frame granularity).
    World().SetTimeScale(0.25f);
    ASSERT_TRUE(h.StepUntil([&] { return Playing("scream.ogg"); }, 5.0));
    const double screamAt = World().Time().realTime - defeatAt;
    EXPECT_GE(screamAt, 3.9 - 1e-6);
    EXPECT_LT(screamAt, 4.8);
    EXPECT_EQ(RealTimersLeft(), 0);

    // Placing still works after the defeat.
    World().SetTimeScale(1.0f);
    Raise(E_EventType::E_SELECT_CARD, kSprout);
    h.Step(2);
    Tap(Cell(2, 2));
    h.Step();
    EXPECT_TRUE(PlantManager::Instance().GetPutPlant(2, 2));
}

TEST_F(GameMainTest, LeavingTheBattleMidDefeatEndsTheScreamAndTheBanner) {
    game::EventCenter::Instance().EventTrigger(E_EventType::E_GAME_OVER);
    h.Advance(0.5);
    game::SceneMgr::Instance().LoadScene("Empty", nullptr);
    h.Step();
    EXPECT_EQ(GameMain::Instance(), nullptr);
    EXPECT_EQ(RealTimersLeft(), 0) << "the scream's timer went with the controller";
    h.Advance(5.0);
    EXPECT_FALSE(Playing("scream.ogg"));
    EXPECT_FALSE(game::UIMgr::Instance().HasEntry("GameOverPanel")) << "no panel is asked for";
}

}  // namespace
}  // namespace battle_test
