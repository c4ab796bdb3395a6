// The shovel: no pick-up before its resting place is known, then picked up by a tap, digging a
// living (or dying) plant out of its cell at once with "plant.ogg", going back with "shovel.ogg"
// from an empty cell, off the lawn or on a secondary press; and a press it digs with is not also
// a placement of a held plant.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/battle/GameMain.h"
#include "game/battle/PlantManager.h"
#include "game/battle/ShovelControl.h"
#include "game/battle/SunManager.h"
#include "game/combat/BasePlant.h"
#include "game/core/EventCenter.h"
#include "tests/game/battle/BattleTest.h"

namespace battle_test {
namespace {

using game::E_EventType;
using game::PlantManager;
using game::ShovelControl;

engine::Vec3 Cell(int row, int col) {
    return {-4.1f + 0.8f * static_cast<float>(col), 1.8f - static_cast<float>(row), 0.0f};
}
constexpr engine::Vec3 kSlot{0.3f, 2.62f, 0.0f};  // the shovel's place in the fixture

class ShovelTest : public BattleTest {
protected:
    void SetUp() override {
        LoadBattle();
        shovel = World().FindComponent<ShovelControl>();
        ASSERT_NE(shovel, nullptr);
    }
    void CardBarArrived() {
        game::EventCenter::Instance().EventTrigger(E_EventType::E_TOP_CARD_MOVE_END);
    }
    // Picks the shovel up and lets its sound end, so the next sounds are the dig's own.
    void PickUp() {
        Tap(kSlot);
        h.Step();
        ASSERT_TRUE(shovel->IsSelected());
        h.Advance(1.5);
    }
    game::BasePlant* Planted(int row, int col) {
        game::BasePlant* plant = nullptr;
        PlantManager::Instance().CreatePlant(
            kReed, [&](engine::GameObject* o) { plant = o->GetComponent<game::BasePlant>(); },
            nullptr);
        h.Step(2);
        PlantManager::Instance().PutPlant(row, col, plant,
                                          game::GameMain::Instance()->plantNode.Get());
        return plant;
    }
    bool Resting() {
        const engine::GameObject& o = shovel->Object();
        return !shovel->IsSelected() && std::abs(o.LocalScale().x - 0.55f) < 1e-6f &&
               std::abs(o.Position().x - kSlot.x) < 1e-5f &&
               std::abs(o.Position().y - kSlot.y) < 1e-5f &&
               o.GetComponent<engine::SpriteRenderer>()->sortingOrder == 20 &&
               o.GetComponent<engine::BoxCollider2D>()->Enabled();
    }

    ShovelControl* shovel = nullptr;
};

TEST_F(ShovelTest, TapsBeforeTheCardBarHasArrivedAreIgnoredThenATapPicksItUp) {
    Tap(kSlot);
    h.Step();
    EXPECT_FALSE(shovel->IsSelected()) << "it would have nowhere to go back to";
    EXPECT_FALSE(Playing("shovel.ogg"));

    CardBarArrived();
    EXPECT_TRUE(shovel->HasRestingPlace());
    EXPECT_TRUE(Resting());
    Tap(kSlot);  // press and release in one frame: the press is not also a dig
    h.Step();
    ASSERT_TRUE(shovel->IsSelected());
    EXPECT_TRUE(Playing("shovel.ogg"));
    const engine::GameObject& o = shovel->Object();
    EXPECT_FLOAT_EQ(o.LocalScale().x, 0.75f);
    EXPECT_EQ(o.GetComponent<engine::SpriteRenderer>()->sortingOrder, 1000);
    EXPECT_FALSE(o.GetComponent<engine::BoxCollider2D>()->Enabled());
    h.Step();
    EXPECT_TRUE(shovel->IsSelected());
    MoveTo(Cell(2, 2));
    h.Step();
    EXPECT_NEAR(o.Position().x, Cell(2, 2).x, 1e-4f) << "it follows the pointer";
    EXPECT_NEAR(o.Position().y, Cell(2, 2).y, 1e-4f);
}

TEST_F(ShovelTest, DiggingTakesThePlantOutAtOnceWithoutRefundingSun) {
    CardBarArrived();
    game::SunManager& sun = game::SunManager::Instance();
    game::BasePlant* plant = Planted(2, 3);
    const int sunBefore = sun.TotalSunNum();
    const engine::ObjectRef ref(&plant->Object());
    PickUp();
    Press(Cell(2, 3) + engine::Vec3{-0.35f, 0.45f, 0.0f});
    h.Step();
    EXPECT_FALSE(PlantManager::Instance().GetPutPlant(2, 3)) << "free in the same frame";
    EXPECT_FALSE(ref);
    EXPECT_TRUE(Playing("plant.ogg"));
    EXPECT_FALSE(Playing("shovel.ogg"));
    EXPECT_TRUE(Resting());
    EXPECT_EQ(sun.TotalSunNum(), sunBefore);

    // A dying plant whose object is still there can be dug too.
    game::BasePlant* dying = Planted(1, 1);
    dying->Dead(3.0f);
    PickUp();
    Press(Cell(1, 1));
    h.Step();
    EXPECT_FALSE(PlantManager::Instance().GetPutPlant(1, 1));
    EXPECT_TRUE(Playing("plant.ogg"));
}

TEST_F(ShovelTest, APressOffThePlantsOrASecondaryPressPutsItBackAndDigsNothing) {
    CardBarArrived();
    game::BasePlant* plant = Planted(0, 8);
    struct Case {
        engine::Vec3 at;
        int button;
    };
    const Case cases[] = {
        {Cell(0, 7), 0}, {{2.8f, 0.0f, 0.0f}, 0}, {{-4.6f, 1.0f, 0.0f}, 0}, {Cell(0, 8), 1}};
    for (const Case& c : cases) {
        PickUp();
        Press(c.at, c.button);
        h.Step();
        EXPECT_TRUE(Resting()) << c.at.x << "," << c.at.y;
        EXPECT_TRUE(Playing("shovel.ogg"));
        EXPECT_FALSE(Playing("plant.ogg"));
        EXPECT_EQ(PlantManager::Instance().GetPutPlant(0, 8).Get(), plant);
        engine::Input::Of(World()).FeedPointerButton(c.button, false, Screen(c.at));
        h.Step();
    }
}

TEST_F(ShovelTest, APressTheShovelDigsWithIsNotAlsoAPlacementOfTheHeldPlant) {
    CardBarArrived();
    Planted(2, 5);
    game::EventCenter::Instance().EventTrigger<int>(E_EventType::E_SELECT_CARD, kSprout);
    h.Step(2);
    PickUp();
    // The dig frees the cell; the held plant must not drop into it with the same press.
    Press(Cell(2, 5));
    h.Step();
    EXPECT_FALSE(PlantManager::Instance().GetPutPlant(2, 5));
    EXPECT_EQ(ObjectsNamed("TestSproutPlant").size(), 2u) << "still held, with its ghost";
    Release(Cell(2, 5));
    h.Step();

    // Put back from an empty cell: the held plant stays held there too.
    PickUp();
    Press(Cell(3, 3));
    h.Step();
    EXPECT_TRUE(Resting());
    EXPECT_FALSE(PlantManager::Instance().GetPutPlant(3, 3));
    Release(Cell(3, 3));
    h.Step();

    // With the shovel resting, the next press plants.
    Tap(Cell(3, 3));
    h.Step();
    EXPECT_TRUE(PlantManager::Instance().GetPutPlant(3, 3));
}

}  // namespace
}  // namespace battle_test
