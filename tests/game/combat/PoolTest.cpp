// The battle's objects come from the object pool: a copy given back is reused by the next request,
// as good as new (whatever its last life left: spent, frozen, burning, dead), and the template
// pools never take over a copy in use. Objects the pools do not know are simply destroyed.
#include <gtest/gtest.h>

#include <array>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "game/combat/BaseBullet.h"
#include "game/combat/BaseZombie.h"
#include "game/combat/BuffManager.h"
#include "game/combat/CombatUtils.h"
#include "game/combat/ZombieManager.h"
#include "game/core/PoolMgr.h"
#include "game/data/SettingManager.h"
#include "tests/game/combat/CombatTest.h"

namespace combat_test {
namespace {

using game::BaseBullet;
using game::BaseZombie;
using game::PoolMgr;

// Checks reuse by pointer identity: an object is used up, its return to the pool shows as an
// inactive object, and the next request must yield the same address with its state reset. The last
// test covers the other way out, where Release gets an object that no pool has on record and the
// object is destroyed.
class PoolTest : public CombatTest {};

TEST_F(PoolTest, ASpentBulletIsReusedAsGoodAsNew) {
    BaseZombie* z = Spawn(kTough, 2, 2.0f);
    z->speed = 0.0f;
    BaseBullet* first = Fire("TestBullet", {1.6f, 0.0f, 0.0f}, 2);
    // The bullet starts 0.4 units short of the standing zombie and flies 4 units per second, so
    // 0.5 s is ample for it to hit and go back.
    ASSERT_TRUE(h.StepUntil([&] { return !first->Object().ActiveSelf(); }, 0.5));
    EXPECT_FALSE(first->IsSpent()) << "reset on its way back";

    BaseBullet* again = Fire("TestBullet", {-3.0f, 1.0f, 0.0f}, 1);
    EXPECT_EQ(again, first) << "the same copy";
    EXPECT_EQ(again->row, 1);
    EXPECT_TRUE(again->Object().GetComponent<engine::BoxCollider2D>()->Enabled());
    h.Step();
    // One 0.02 s frame at 4 units per second moves it 0.08 units.
    EXPECT_NEAR(again->Object().Position().x, -3.0f + 0.08f, 1e-5f) << "flying";

    BaseBullet* other = Fire("TestBullet", {-3.0f, 0.0f, 0.0f}, 2);
    EXPECT_NE(other, again) << "a copy in use is never taken over";
    // Three shots but two copies: the second shot reused the first copy, and the third needed a
    // new one because that copy was flying.
    EXPECT_EQ(PoolMgr::Instance().FindTemplatePool("prefab/component:TestBullet")->Created(), 2);
}

TEST_F(PoolTest, AZombieThatDiedFrozenAndBurningComesBackClean) {
    BaseZombie* z = Spawn(kWalker, 2, 3.0f);
    h.Step();
    const std::array both{game::EBuffType::Freeze, game::EBuffType::Fire};
    game::BuffManager::Instance().AddBuff(both, z);
    h.Step();
    ASSERT_TRUE(z->snowing);
    z->Dead(false, true);
    h.Advance(0.6);
    // Reading z after its death works because the pool deactivates the object instead of
    // destroying it.
    ASSERT_FALSE(z->Object().ActiveSelf());

    BaseZombie* again = Spawn(kWalker, 3, 4.0f);
    // Everything below is about leftovers of the first life, so it proves something only if this
    // is the same copy.
    ASSERT_EQ(again, z) << "the same copy";
    h.Step();
    EXPECT_FALSE(again->isDead);
    EXPECT_FALSE(again->snowing);
    EXPECT_EQ(Tint(again), again->normalColor);
    EXPECT_FALSE(again->Object().FindChild("FrostFx")->ActiveSelf());
    EXPECT_FALSE(again->Object().FindChild("BurnFx")->ActiveSelf());
    EXPECT_FLOAT_EQ(again->Object().GetComponent<engine::Animator>()->speed, 1.0f);
    EXPECT_TRUE(again->Object().GetComponent<engine::BoxCollider2D>()->Enabled());
    // The label has to follow the player's setting, so the expected value is read from there and
    // not fixed.
    EXPECT_EQ(again->Object().FindChild("HpLabel")->ActiveSelf(),
              game::SettingManager::Instance().GetHpShow(false));
    EXPECT_EQ(Hp(again), 50);
    EXPECT_LT(again->Object().Position().x, 4.0f) << "walking its new row";
    EXPECT_FLOAT_EQ(again->Object().Position().y, -1.0f);
    // Both lives share one address, so a buff of the first life that still held the pointer would
    // act on the new zombie. The wait gives such a buff time to show itself.
    h.Advance(3.5);
    EXPECT_FALSE(again->snowing) << "the old buffs ended without touching it";
    EXPECT_EQ(Hp(again), 50) << "nor did the old fire burn it";
}

TEST_F(PoolTest, ObjectsThePoolsDoNotKnowAreDestroyed) {
    engine::GameObject* loose = World().CreateObject("loose");
    game::CombatUtils::Release(loose);
    BaseBullet* bullet = Fire("TestBullet", {0.0f, 0.0f, 0.0f}, 2);
    const engine::ObjectRef handedOut(&bullet->Object());
    PoolMgr::Instance().ClearPool();  // the scene switch: copies handed out are forgotten
    game::CombatUtils::Release(&bullet->Object());
    // This reference is taken after Release, so the test relies on the object lasting until the
    // next step, which carries out the destruction.
    const engine::ObjectRef looseRef(loose);
    h.Step();
    EXPECT_FALSE(looseRef);
    EXPECT_FALSE(handedOut);
}

}  // namespace
}  // namespace combat_test
