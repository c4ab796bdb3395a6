// What the bot reads of the plants from the shipped tables and templates: every plant's role and
// the numbers it decides by; and a template it cannot read leaves its plant a blocker that is
// said to be unknown in the log.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/bot/PlantRoles.h"
#include "game/core/SingletonRegistry.h"
#include "game/data/GameDataMgr.h"
#include "tests/common/Harness.h"
#include "tests/common/TempDir.h"

namespace {

using game::PlantRole;
using Role = PlantRole::Role;
using Reach = PlantRole::Reach;

class PlantRolesTest : public ::testing::Test {
protected:
    PlantRolesTest() { game::SingletonRegistry::ResetAllForTests(); }
    ~PlantRolesTest() override { game::SingletonRegistry::ResetAllForTests(); }
    testing_support::Harness h;
};

TEST_F(PlantRolesTest, EveryShippedPlantHasTheRoleAndNumbersOfItsTemplate) {
    const game::PlantRoles roles = game::PlantRoles::Read(testing_support::Harness::DataDir());
    EXPECT_EQ(roles.All().size(), game::GameDataMgr::Instance().plantDataDic.size());
    struct Expected {
        int id;
        Role role;
        Reach reach;
        float dps;  // hit points a second with a target: a volley every 3 s
        float sun;  // sun a second
        bool slows, burns, pierces;
    };
    const Expected table[] = {
        {1, Role::Shooter, Reach::Row, 10.0f / 3, 0, false, false, false},
        {2, Role::Producer, Reach::Row, 0, 2.5f, false, false, false},
        {3, Role::Blocker, Reach::Row, 0, 0, false, false, false},
        {4, Role::Mine, Reach::Row, 0, 0, false, false, false},
        {5, Role::Producer, Reach::Row, 0, 15.0f / 8, false, false, false},
        {6, Role::Shooter, Reach::Row, 20.0f / 3, 0, false, false, false},
        {7, Role::Shooter, Reach::Row, 10.0f / 3, 0, true, false, false},
        {8, Role::Shooter, Reach::Near, 40.0f / 3, 0, false, false, false},
        {9, Role::Converter, Reach::Row, 0, 0, false, false, false},
        {10, Role::Shooter, Reach::Row, 10.0f / 3, 0, false, false, true},
        {11, Role::Shooter, Reach::AnyRow, 10.0f / 3, 0, false, false, false},
        {12, Role::Blocker, Reach::Row, 0, 0, false, false, false},
        {13, Role::Shooter, Reach::Row, 25.0f / 3, 0, true, true, false},
        {14, Role::Shooter, Reach::Row, 10.0f / 3, 25.0f / 15, false, false, false},
        {15, Role::Shooter, Reach::Row, 40.0f / 3, 0, false, false, false},
    };
    for (const Expected& e : table) {
        const PlantRole* r = roles.Find(e.id);
        ASSERT_NE(r, nullptr) << e.id;
        EXPECT_EQ(r->role, e.role) << e.id;
        EXPECT_EQ(r->reach, e.reach) << e.id;
        EXPECT_NEAR(r->dps, e.dps, 1e-4f) << e.id;
        EXPECT_NEAR(r->sunPerSecond, e.sun, 1e-4f) << e.id;
        EXPECT_EQ(r->slows, e.slows) << e.id;
        EXPECT_EQ(r->burns, e.burns) << e.id;
        EXPECT_EQ(r->pierces, e.pierces) << e.id;
    }
    // The table's own numbers come along; the mine's arming from its template.
    const auto info = game::GameDataMgr::Instance().plantDataDic.at(12);
    EXPECT_EQ(roles.Find(12)->hp, info->hp);
    EXPECT_EQ(roles.Find(12)->cost, info->costSun);
    EXPECT_EQ(roles.Find(4)->armSeconds, 5.0f);
    EXPECT_EQ(roles.Find(99), nullptr);
}

TEST_F(PlantRolesTest, APlantWhoseTemplateCannotBeReadIsAnUnknownBlocker) {
    testing_support::TempDir empty("lawnguard-roles");
    engine::LogCapture cap;
    engine::Log::SetConsoleEnabled(false);
    const game::PlantRoles roles = game::PlantRoles::Read(empty.Path());
    engine::Log::SetConsoleEnabled(true);
    const PlantRole* r = roles.Find(1);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->role, Role::Blocker);
    EXPECT_EQ(r->dps, 0.0f);
    EXPECT_GT(r->cost, 0);  // what the table says is still known
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Warning, "BerrySpitterPlant.xml cannot be read"));
}

}  // namespace
