// Plants on the lawn: created from their row and template, put into a cell (parent, cell, draw
// order, behaviours told in component order, the placement raised), the grid's liveness, removal
// freeing the cell in the same frame, and the battle's state cleared at a scene switch without
// late template loads creating anything afterwards.
#include <gtest/gtest.h>

#include <any>
#include <stdexcept>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "game/battle/GameMain.h"
#include "game/battle/HpObj.h"
#include "game/battle/PlantManager.h"
#include "game/combat/BasePlant.h"
#include "game/core/EventCenter.h"
#include "game/resources/EScene.h"
#include "game/resources/SceneMgr.h"
#include "tests/game/battle/BattleTest.h"

namespace battle_test {
namespace {

using game::BasePlant;
using game::E_EventType;
using game::PlantManager;

// The tests share two helpers: Create leaves a plant listed but in no cell, and CreateAndPut goes
// on to put it into one. Every plant is created through the manager, so its list and its grid can
// be checked together.
class PlantManagerTest : public BattleTest {
protected:
    void SetUp() override { LoadBattle(); }
    PlantManager& Plants() { return PlantManager::Instance(); }
    engine::GameObject* PlantParent() { return game::GameMain::Instance()->plantNode.Get(); }
    // Asks for a plant and steps until its template has arrived.
    BasePlant* Create(int id, engine::GameObject* parent = nullptr) {
        // The callback writes to this local, so it has to run within the two steps below. If no
        // plant arrives by then, the caller gets null.
        BasePlant* plant = nullptr;
        Plants().CreatePlant(
            id, [&](engine::GameObject* o) { plant = o->GetComponent<BasePlant>(); }, parent);
        h.Step(2);
        return plant;
    }
    BasePlant* CreateAndPut(int id, int row, int col) {
        BasePlant* plant = Create(id);
        if (plant != nullptr) Plants().PutPlant(row, col, plant, PlantParent());
        return plant;
    }
};

TEST_F(PlantManagerTest, CreatedPlantsAreIndependentListedAndInitialisedFromTheirRow) {
    engine::GameObject* parent = World().CreateObject("Holder");
    BasePlant* a = Create(kSprout);
    BasePlant* b = Create(kSprout, parent);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->Object().Parent(), nullptr) << "at the scene root without a parent";
    EXPECT_EQ(b->Object().Parent(), parent);
    for (BasePlant* p : {a, b}) {
        EXPECT_EQ(p->plantId, kSprout);
        EXPECT_EQ(p->Object().GetComponentInChildren<game::HpObj>(true)->hp, 50);
    }
    // The list keeps the order of creation, and it holds plants that are not in any cell yet.
    ASSERT_EQ(Plants().plants.size(), 2u);
    EXPECT_EQ(Plants().plants[0].Get(), a);
    EXPECT_EQ(Plants().plants[1].Get(), b);
    EXPECT_FALSE(Plants().GetPutPlant(0, 0)) << "created is not put";
}

TEST_F(PlantManagerTest, UnknownIdsAndMissingTemplatesCreateNothingAndCallNobody) {
    engine::LogCapture log;
    int calls = 0;
    // Both calls with 4242 fail at the id and log the same line, hence the count of 2 below.
    // kNoTemplate fails with a different error, one that mentions NoSuchPlant. The three steps
    // give a wrongly started load time to reach a callback.
    Plants().LoadPlantAB(4242, [&](auto, const game::PlantInfo&) { ++calls; });
    Plants().CreatePlant(
        4242, [&](engine::GameObject*) { ++calls; }, nullptr);
    Plants().CreatePlant(
        kNoTemplate, [&](engine::GameObject*) { ++calls; }, nullptr);
    h.Step(3);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "未找到植物配置id:4242"), 2) << "one line each";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "NoSuchPlant"));
    EXPECT_TRUE(Plants().plants.empty());

    // Without a callback the template is only loaded.
    Plants().LoadPlantAB(kSprout, nullptr);
    h.Step(2);
    EXPECT_TRUE(ObjectsNamed("TestSproutPlant").empty());
    EXPECT_TRUE(Plants().plants.empty());
}

TEST_F(PlantManagerTest, PuttingTellsTheBehavioursInComponentOrderThenRaisesThePlacement) {
    // Record has to come before the put, since it gathers the events raised from then on; the
    // reference shows them as they arrive.
    std::vector<int>& placed = Record(E_EventType::E_PUT_PLANT_MAP);
    BasePlant* plant = Create(kSprout);
    ASSERT_NE(plant, nullptr);
    // Moved away from the origin before the put, so that a change of parent that lost the world
    // position would show.
    plant->Object().SetPosition({-2.4f, -1.1f, 0.0f});
    // The placement is raised once the grid holds the plant.
    bool recordedFirst = false;
    game::EventCenter::Instance().AddEventListener<std::any>(
        E_EventType::E_PUT_PLANT_MAP, game::Callback<std::any>([&](const std::any&) {
            // Asked from inside the event: this is true only if the grid entry was written before
            // the placement was raised.
            recordedFirst = Plants().GetPutPlant(3, 2).Get() == plant;
        }));

    Plants().PutPlant(3, 2, plant, PlantParent());
    // The two probes sit on either side of BasePlant in component order. BasePlant switches the
    // collider on when it is told, so the first probe sees it off and the second sees it on.
    ASSERT_EQ(PutProbe::Log().size(), 2u);
    EXPECT_EQ(PutProbe::Log()[0].label, "before");
    EXPECT_FALSE(PutProbe::Log()[0].colliderOn) << "told before BasePlant";
    EXPECT_EQ(PutProbe::Log()[1].label, "after");
    EXPECT_TRUE(PutProbe::Log()[1].colliderOn) << "told after BasePlant";
    EXPECT_EQ(placed, std::vector<int>{kSprout});
    EXPECT_TRUE(recordedFirst);
    EXPECT_EQ(plant->row, 3);
    EXPECT_EQ(plant->col, 2);
    EXPECT_EQ(plant->Object().Parent(), PlantParent());
    EXPECT_NEAR(plant->Object().Position().x, -2.4f, 1e-5f) << "the world position is kept";
    EXPECT_NEAR(plant->Object().Position().y, -1.1f, 1e-5f);
    // In row 3 this is 10 × 3 + 5 = 35, where 5 is the sprout's order within its row.
    EXPECT_EQ(plant->Object().GetComponent<engine::SpriteRenderer>()->sortingOrder, 35)
        << "10 × row + its order within a row";
    EXPECT_TRUE(Playing("plant.ogg"));
}

TEST_F(PlantManagerTest, ACellOffTheGridOrNoPlantIsRefusedAndChangesNothing) {
    BasePlant* plant = Create(kSprout);
    ASSERT_NE(plant, nullptr);
    std::vector<int>& placed = Record(E_EventType::E_PUT_PLANT_MAP);
    // Rows run from 0 to 4 and columns from 0 to 8, so 5 and 9 are the first values past the end.
    // Each pair has just one bad index, which shows that both are checked, at both ends.
    for (auto [row, col] : {std::pair{5, 0}, {0, 9}, {-1, 3}, {2, -1}}) {
        EXPECT_THROW(Plants().PutPlant(row, col, plant, PlantParent()), std::out_of_range);
        EXPECT_FALSE(Plants().GetPutPlant(row, col)) << "reads empty off the grid";
    }
    // The cell is valid here, so the missing plant alone causes the refusal, and it has its own
    // exception type.
    EXPECT_THROW(Plants().PutPlant(0, 0, nullptr, PlantParent()), std::invalid_argument);
    // The checks come before any effect: no event, no behaviour told and no new parent after five
    // refused puts.
    EXPECT_TRUE(placed.empty());
    EXPECT_TRUE(PutProbe::Log().empty());
    EXPECT_EQ(plant->Object().Parent(), nullptr);
}

TEST_F(PlantManagerTest, ADeadPlantsCellReadsFreeOnceItsObjectIsGone) {
    BasePlant* plant = CreateAndPut(kSprout, 1, 4);
    ASSERT_TRUE(Plants().GetPutPlant(1, 4));
    // With a delay of 0 the object still lasts until the frame ends. The cell follows the object's
    // life, not the plant's death, so it reads taken until then.
    plant->Dead(0.0f);
    EXPECT_TRUE(Plants().GetPutPlant(1, 4)) << "until the end of the frame";
    h.Step();
    EXPECT_FALSE(Plants().GetPutPlant(1, 4));
    EXPECT_FALSE(game::GameMain::Instance()->HavePlant(1, 4));
    BasePlant* next = CreateAndPut(kReed, 1, 4);
    EXPECT_EQ(Plants().GetPutPlant(1, 4).Get(), next);
}

TEST_F(PlantManagerTest, RemovingFreesTheCellAtOnceAndDestroysAtTheEndOfTheFrame) {
    BasePlant* old = CreateAndPut(kSprout, 2, 2);
    BasePlant* other = CreateAndPut(kReed, 0, 0);
    BasePlant* fresh = Create(kReed);
    // Needed because `old` must not be dereferenced after the step that destroys its object.
    const engine::ObjectRef oldRef(&old->Object());
    Plants().RemovePlant(old);
    EXPECT_FALSE(Plants().GetPutPlant(2, 2));
    EXPECT_TRUE(oldRef) << "destroyed at the end of the frame";
    Plants().PutPlant(2, 2, fresh, PlantParent());  // the same frame
    EXPECT_EQ(Plants().GetPutPlant(2, 2).Get(), fresh);
    // The old plant is destroyed in this step, after its cell has passed to `fresh`. Its end must
    // not clear an entry that now belongs to another plant.
    h.Step();
    EXPECT_FALSE(oldRef);
    EXPECT_EQ(Plants().GetPutPlant(2, 2).Get(), fresh);
    // Three plants were created and one was removed, which leaves `other` and `fresh`.
    ASSERT_EQ(Plants().plants.size(), 2u);

    // A plant never put keeps row and column 0: removing it leaves that cell's plant alone.
    BasePlant* loose = Create(kSprout);
    // Row 0, column 0 is also where `other` stands, so a removal has to compare the entry with the
    // plant before clearing it.
    Plants().RemovePlant(loose);
    EXPECT_EQ(Plants().GetPutPlant(0, 0).Get(), other);
}

TEST_F(PlantManagerTest, PuttingIntoAnOccupiedCellReplacesOnlyTheEntry) {
    BasePlant* first = CreateAndPut(kSprout, 4, 8);
    BasePlant* second = CreateAndPut(kReed, 4, 8);
    EXPECT_EQ(Plants().GetPutPlant(4, 8).Get(), second);
    // Gives a destruction queued by the second put the chance to happen; the first plant must
    // outlive it, although the grid no longer knows it.
    h.Step();
    EXPECT_FALSE(first->isDead);
    EXPECT_TRUE(engine::ObjectRef(&first->Object()));
}

TEST_F(PlantManagerTest, TheSceneSwitchClearsTheBattleAndLateLoadsCreateNothing) {
    Plants().SetPlayerSelectPlants({kSprout, kReed});
    // One plant in a cell and one only listed, so the switch has both the grid and the list to
    // clear.
    CreateAndPut(kSprout, 2, 5);
    Create(kReed);
    engine::GameObject* parent = World().CreateObject("Doomed");
    int arrived = 0;
    // Two loads are left in flight, with no step before the switch. The first loses its parent
    // while it waits; the second has none, so it could land at the root of the new scene.
    Plants().CreatePlant(
        kReed, [&](engine::GameObject*) { ++arrived; }, parent);
    World().DestroyImmediate(parent);
    Plants().CreatePlant(
        kReed, [&](engine::GameObject*) { ++arrived; }, nullptr);
    game::SceneMgr::Instance().LoadScene(game::SceneName(game::EScene::Launcher), nullptr);
    EXPECT_TRUE(Plants().plants.empty());
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 9; ++col)
            EXPECT_FALSE(Plants().GetPutPlant(row, col));
    // The player's selection is the one thing checked here that outlives the switch.
    EXPECT_EQ(Plants().PlayerSelectPlants(), (std::vector<int>{kSprout, kReed}));
    // Time for both late loads to arrive; neither may create a plant or call back.
    h.Step(3);
    EXPECT_EQ(arrived, 0);
    EXPECT_TRUE(ObjectsNamed("TestReedPlant").empty()) << "nothing made in the launcher";
    EXPECT_TRUE(Plants().plants.empty());
}

}  // namespace
}  // namespace battle_test
