// Shooting plants: the look every shootIntervalTime with its rest after a choice, which bullet
// templates a row's zombies make eligible, the volley fired by the attack animation's event, the
// pending list, and a template whose offsets fall short.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/combat/AttackPlant.h"
#include "game/combat/BaseBullet.h"
#include "game/combat/BasePlant.h"
#include "game/combat/BaseZombie.h"
#include "tests/game/combat/CombatTest.h"

namespace combat_test {
namespace {

using game::AttackPlant;
using game::BasePlant;

// Drives shooting plants on the test clock and reads two results: the indices waiting in
// PendingShots and the bullets in flight. A look adds the eligible indices to the pending list,
// and a volley later takes one set of them and turns it into bullets. The first test lets the
// attack animation fire the volley; the last calls ShootBullet by hand. Target zombies get speed 0
// so that they stay where a case put them.
class PlantTest : public CombatTest {
protected:
    AttackPlant* Shooter(BasePlant* plant) { return plant->GetComponent<AttackPlant>(); }
};

TEST_F(PlantTest, LooksEveryIntervalAndFiresFromTheAttackAnimationEveryTwo) {
    game::BaseZombie* z = Spawn(kTough, 2, 6.5f);
    z->speed = 0.0f;
    BasePlant* plant = Put("TestShooter", 2, 0);
    AttackPlant* shooter = Shooter(plant);
    const double put = Now();
    const engine::Vec3 muzzle = plant->Object().Position() + engine::Vec3{0.35f, 0.15f, 0.0f};

    // Times are taken from the put, with 0.02 s of slack on either side of a look. Looks fall due
    // at 1.5, 3.0 and 4.5 s; the one at 3.0 is skipped as rest after the choice at 1.5.
    StepTo(put + 1.48);
    EXPECT_TRUE(shooter->PendingShots().empty());
    EXPECT_TRUE(Bullets().empty()) << "the first look comes 1.5 s after the plant was put";
    StepTo(put + 1.52);
    EXPECT_EQ(shooter->PendingShots(), std::vector<int>{0}) << "chosen; the animation fires";
    StepTo(put + 1.7);
    EXPECT_TRUE(shooter->PendingShots().empty());
    ASSERT_EQ(Bullets().size(), 1u);
    EXPECT_EQ(Bullets()[0]->row, 2);
    // At 4 units per second, 0.1 s of flight is 0.4 units. The tolerance of 0.1 accepts 0.075 to
    // 0.125 s, so the animation's event has to come about 1.6 s after the put.
    EXPECT_NEAR(Bullets()[0]->Object().Position().x, muzzle.x + 4.0f * 0.1f, 0.1f);
    EXPECT_FLOAT_EQ(Bullets()[0]->Object().Position().y, muzzle.y);

    StepTo(put + 3.04);
    EXPECT_TRUE(shooter->PendingShots().empty()) << "no look while resting";
    StepTo(put + 4.52);
    EXPECT_EQ(shooter->PendingShots(), std::vector<int>{0}) << "the next look, 3 s after";
}

TEST_F(PlantTest, ARowsZombiesMakeLineBulletsEligibleAndAnyZombieAHomingOne) {
    struct Case {
        const char* what;
        int zombieRow;  // -1: none
        float zombieX;
        std::vector<int> chosen;  // 0: the line bullet, 1: the homing one
    };
    const Case cases[] = {
        {"a zombie in another row", 3, 4.0f, {1}},
        {"a zombie in its row", 2, 4.0f, {0, 1}},
        {"a zombie in its row, behind it", 2, -4.4f, {0, 1}},
        {"no zombie", -1, 0.0f, {}},
    };
    for (const Case& c : cases) {
        // Each case needs an empty battle: a zombie left from the case before would make the
        // homing bullet eligible and spoil the "no zombie" case.
        game::SingletonRegistry::ResetAllForTests();
        World().DestroySceneObjects();
        h.Step();
        if (c.zombieRow >= 0) Spawn(kTough, c.zombieRow, c.zombieX)->speed = 0.0f;
        AttackPlant* shooter = Shooter(Put("TestMixShooter", 2, 3));
        const double put = Now();
        StepTo(put + 1.52);
        EXPECT_EQ(shooter->PendingShots(), c.chosen) << c.what;
    }
}

TEST_F(PlantTest, AVolleyFiresOneSetOfPendingShotsAndAShortOffsetListCountsAsZero) {
    engine::LogCapture log;
    Spawn(kTough, 1, 6.0f)->speed = 0.0f;
    // Two templates, one offset, and no animation: the volley is fired by hand.
    BasePlant* plant = Put("TestTwin", 1, 2);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "1 bulletOffset entries for 2 bullets"));
    AttackPlant* shooter = Shooter(plant);
    const double put = Now();
    // With no animation nothing empties the list, so the looks at 1.5 and 4.5 s each append {0,
    // 1}.
    StepTo(put + 4.52);
    EXPECT_EQ(shooter->PendingShots(), (std::vector<int>{0, 1, 0, 1})) << "two looks pending";

    const engine::Vec3 at = plant->Object().Position();
    shooter->ShootBullet();
    ASSERT_EQ(Bullets().size(), 1u) << "the first bullet at once";
    // Exact equality holds because no frame has run since the shot; the bullet has not moved yet.
    EXPECT_EQ(Bullets()[0]->Object().Position(), (at + engine::Vec3{0.35f, 0.15f, 0.0f}));
    StepTo(Now() + 0.18);
    EXPECT_EQ(Bullets().size(), 1u);
    StepTo(Now() + 0.02);
    ASSERT_EQ(Bullets().size(), 2u) << "the second 0.2 s later";
    EXPECT_EQ(shooter->PendingShots(), (std::vector<int>{0, 1})) << "the next volley's";
    const engine::Vec3 second = Bullets()[1]->Object().Position();
    // Only y is compared, since the bullet may already have flown along x. Reusing the first
    // offset would give at.y + 0.15.
    EXPECT_FLOAT_EQ(second.y, at.y) << "no offset for it: zero";
}

}  // namespace
}  // namespace combat_test
