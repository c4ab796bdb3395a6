// The sun counter: reset to the chosen stage's starting sun, added to by collected suns, paid from
// by placed plants, and E_SUN_NUM_UPDATE carrying the total as it was before each change.
#include <gtest/gtest.h>

#include <any>
#include <vector>

#include "game/battle/SunManager.h"
#include "game/core/EventCenter.h"
#include "game/core/SingletonRegistry.h"
#include "game/data/PlantUtils.h"
#include "game/data/StageManager.h"
#include "game/data/StageMapUtils.h"
#include "tests/common/Harness.h"

namespace {

// Plays the events of a battle to the sun counter directly, with no suns or cards in a scene, and
// reads the total back after each. Handlers run inside EventTrigger, so results are checked
// without stepping a frame.
class SunManagerTest : public ::testing::Test {
protected:
    // The tests count on a total of 0 at the start. The harness is a member and is built before
    // SetUp(), so the reset comes after the data folder is in place.
    void SetUp() override { game::SingletonRegistry::ResetAllForTests(); }
    // Runs while the harness still exists, and after the test body's local variables are gone, to
    // which its listeners hold references.
    void TearDown() override { game::SingletonRegistry::ResetAllForTests(); }
    testing_support::Harness h;  // the shipped tables of the data folder
};

TEST_F(SunManagerTest, StageChoiceSetsTheStartingSunAfterStageManager) {
    // Called only to create the manager, so the result is not kept.
    game::StageManager::Instance();  // created first, as the stage entry does
    game::SunManager& sun = game::SunManager::Instance();
    EXPECT_EQ(sun.TotalSunNum(), 0);
    // Two choices in a row show that the starting sun replaces the total: if it were added, the
    // second check would see the sum of both stages.
    for (int stageId : {2, 1}) {
        game::EventCenter::Instance().EventTrigger<int>(game::E_EventType::E_SELECT_STAGE, stageId);
        auto stage = game::StageMapUtils::GetStageInfoById(stageId);
        ASSERT_TRUE(stage);
        EXPECT_EQ(sun.TotalSunNum(), stage->defaultSun) << "stage " << stageId;
    }
}

TEST_F(SunManagerTest, CollectingAndPayingReportTheOldTotal) {
    game::SunManager& sun = game::SunManager::Instance();
    std::vector<int> updates;
    // Added before the first change, so that the old total of 0 is recorded too.
    game::EventCenter::Instance().AddEventListener<int>(
        game::E_EventType::E_SUN_NUM_UPDATE,
        game::Callback<int>([&](int old) { updates.push_back(old); }));

    game::EventCenter::Instance().EventTrigger<int>(game::E_EventType::E_SUN_FLY_END, 50);
    game::EventCenter::Instance().EventTrigger<int>(game::E_EventType::E_SUN_FLY_END, 25);
    EXPECT_EQ(sun.TotalSunNum(), 75);

    // The battle cards hear the same placement boxed, beside the counter.
    std::vector<int> cardsHeard;
    game::EventCenter::Instance().AddEventListener<std::any>(
        game::E_EventType::E_PUT_PLANT_MAP, game::Callback<std::any>([&](const std::any& id) {
            // std::any_cast throws if the payload is not exactly an int, so this also checks the
            // type in which the placement arrives.
            cardsHeard.push_back(std::any_cast<int>(id));
        }));
    auto plant = game::PlantUtils::GetPlantInfoById(1);
    ASSERT_TRUE(plant);
    game::EventCenter::Instance().EventTrigger<int>(game::E_EventType::E_PUT_PLANT_MAP, 1);
    EXPECT_EQ(sun.TotalSunNum(), 75 - plant->costSun);
    // Each entry is the total before its change: 0 before the 50, 50 before the 25, and 75 before
    // the plant is paid.
    EXPECT_EQ(updates, (std::vector<int>{0, 50, 75}));
    EXPECT_EQ(cardsHeard, std::vector<int>{1});
}

TEST_F(SunManagerTest, ExactlyTheCostIsEnoughAndNoLimitIsEnforced) {
    game::SunManager& sun = game::SunManager::Instance();
    game::EventCenter::Instance().EventTrigger<int>(game::E_EventType::E_SUN_FLY_END, 100);
    // With a total of 100, a price of 100 passes and 101 does not: the comparison includes
    // equality.
    EXPECT_TRUE(sun.CheckSunEnough(100));
    EXPECT_FALSE(sun.CheckSunEnough(101));
    EXPECT_TRUE(sun.CheckSunEnough(0));
    auto plant = game::PlantUtils::GetPlantInfoById(1);
    ASSERT_TRUE(plant);
    // The affordability check is left to the caller. Each placement subtracts the full cost
    // whatever is left, so with 100 sun any cost above 10 takes the total below zero by the tenth.
    for (int i = 0; i < 10; ++i) {
        game::EventCenter::Instance().EventTrigger<int>(game::E_EventType::E_PUT_PLANT_MAP, 1);
    }
    EXPECT_EQ(sun.TotalSunNum(), 100 - 10 * plant->costSun) << "paying may go below zero";
}

}  // namespace
