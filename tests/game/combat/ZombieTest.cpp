// Zombies through the real frame and contact path: the walk and the house line, eating one bite
// per contact per second (with the contact faults mended), a table row with no hit points, the
// display line-up and death.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/battle/GameDef.h"
#include "game/battle/HpObj.h"
#include "game/combat/BasePlant.h"
#include "game/combat/BaseZombie.h"
#include "game/combat/ZombieManager.h"
#include "game/core/EventCenter.h"
#include "tests/game/combat/CombatTest.h"

namespace combat_test {
namespace {

using game::BasePlant;
using game::BaseZombie;
using game::E_EventType;
using game::EventCenter;

class ZombieTest : public CombatTest {
protected:
    void SetUp() override {
        EventCenter::Instance().AddEventListener(E_EventType::E_GAME_OVER,
                                                 game::Callback<>([this] { ++gameOvers; }));
        EventCenter::Instance().AddEventListener<engine::Vec3>(
            E_EventType::E_MAP_ZOMBIES_DEAD, game::Callback<engine::Vec3>([this](engine::Vec3 at) {
                ++allDead;
                lastDeadAt = at;
            }));
    }
    int gameOvers = 0;
    int allDead = 0;
    engine::Vec3 lastDeadAt;
};

TEST_F(ZombieTest, WalksLeftAtItsSpeedAndEntersTheHouseOnlyBelowTheLine) {
    BaseZombie* z = Spawn(kWalker, 2, 1.0f);
    ASSERT_NE(z, nullptr);
    h.Advance(1.0);
    EXPECT_NEAR(z->Object().Position().x, 0.5f, 0.011f);  // 0.5 units a second
    EXPECT_FLOAT_EQ(z->Object().Position().y, 0.0f);

    BaseZombie* standing = Spawn(kWalker, 1, game::GameDef::MapHouseX);
    standing->speed = 0.0f;
    h.Step(5);
    EXPECT_FALSE(standing->enterHouse) << "exactly on the house line is still outside";
    EXPECT_EQ(gameOvers, 0);

    standing->speed = 0.01f;
    h.Step();
    EXPECT_TRUE(standing->enterHouse);
    EXPECT_GE(gameOvers, 1);
    EXPECT_FALSE(standing->Object().GetComponent<engine::BoxCollider2D>()->Enabled());
    h.Step();
    EXPECT_NEAR(standing->Object().Position().x, game::GameDef::gameOverZombiePos.x, 0.01f);
    EXPECT_FLOAT_EQ(standing->Object().Position().y, game::GameDef::gameOverZombiePos.y);

    // 2.5 s in the house, then it dies without its animation: gone at once.
    h.Advance(2.3);
    EXPECT_FALSE(standing->isDead);
    EXPECT_TRUE(Listed(standing));
    h.Advance(0.3);
    EXPECT_FALSE(Listed(standing));
    EXPECT_FALSE(standing->Object().ActiveSelf()) << "dead and back in the pool";
}

// Notes the plant's colour in the frame it dies, before its object goes at the frame's end.
struct Death {
    bool seen = false;
    engine::Color color;
};
class DeathProbe : public engine::Component {
public:
    explicit DeathProbe(Death& out) : out_(out) {}
    void LateUpdate() override {
        const auto* plant = GetComponent<BasePlant>();
        if (plant->isDead && !out_.seen) {
            out_.seen = true;
            out_.color = Tint(plant);
        }
    }

private:
    Death& out_;
};

TEST_F(ZombieTest, EatsOneBitePerSecondAndABiteToExactlyZeroKillsWithoutAFlash) {
    BasePlant* wall = Put("TestWall", 2, 4, 30);
    Death death;
    wall->Object().AddComponent<DeathProbe>(death);
    const engine::Ref<BasePlant> wallRef(wall);
    const float wallX = wall->Object().Position().x;
    BaseZombie* z = Spawn(kWalker, 2, wallX + 1.0f);
    ASSERT_TRUE(h.StepUntil([&] { return z->IsAttacking(); }, 3.0));
    const double contact = Now();
    const float stoppedAt = z->Object().Position().x;
    EXPECT_EQ(Hp(wall), 20) << "the first bite lands with the contact";
    EXPECT_FLOAT_EQ(Tint(wall).r, 0.5f);
    EXPECT_TRUE(z->Object().GetComponent<engine::Animator>()->GetBool("Atk"));

    h.Advance(0.32);
    EXPECT_FLOAT_EQ(Tint(wall).r, 1.0f) << "the flash lasts 0.3 s";
    StepTo(contact + 0.98);
    EXPECT_EQ(Hp(wall), 20);
    h.Advance(0.04);
    EXPECT_EQ(Hp(wall), 10) << "one bite a second";
    EXPECT_FLOAT_EQ(z->Object().Position().x, stoppedAt) << "an eating zombie stands";

    ASSERT_TRUE(h.StepUntil([&] { return death.seen; }, 1.5));
    EXPECT_FLOAT_EQ(death.color.r, 1.0f) << "no flash for the killing bite";
    EXPECT_NEAR(Now(), contact + 2.0, 0.03);
    EXPECT_FALSE(wallRef) << "a plant killed by a bite goes at the end of that frame";
    h.Step(2);
    EXPECT_FALSE(z->IsAttacking());
    EXPECT_LT(z->Object().Position().x, stoppedAt) << "it walks on once the contact has ended";
    EXPECT_FALSE(z->Object().GetComponent<engine::Animator>()->GetBool("Atk"));
}

TEST_F(ZombieTest, TouchingTwoPlantsItKeepsEatingTheSurvivorWhenOneDies) {
    BasePlant* weak = Put("TestWall", 2, 4, 10);
    const engine::Ref<BasePlant> weakRef(weak);
    BasePlant* strong = Put("TestWall", 2, 5, 100);
    // Between the two: both contacts begin in the same step, and the first bite kills the weak.
    BaseZombie* z = Spawn(kWalker, 2, weak->Object().Position().x + 0.4f);
    ASSERT_TRUE(h.StepUntil([&] { return !weakRef; }, 1.0));
    h.Step(3);
    EXPECT_EQ(Hp(strong), 90);
    const float x = z->Object().Position().x;
    h.Advance(2.0);
    EXPECT_TRUE(z->IsAttacking());
    EXPECT_FLOAT_EQ(z->Object().Position().x, x) << "no walking through the survivor";
    EXPECT_EQ(Hp(strong), 70);
}

TEST_F(ZombieTest, APlantPutInADugUpCellIsBittenOnItsOwnContactOnly) {
    BasePlant* first = Put("TestWall", 2, 4, 100);
    BaseZombie* z = Spawn(kWalker, 2, first->Object().Position().x + 0.6f);
    ASSERT_TRUE(h.StepUntil([&] { return z->IsAttacking(); }, 2.0));
    h.Advance(0.5);  // the next bite of the first plant is due in 0.5 s
    World().Destroy(&first->Object());
    h.Step();
    BasePlant* second = Put("TestWall", 2, 4, 100);
    ASSERT_TRUE(h.StepUntil([&] { return Hp(second) < 100; }, 1.0));
    const double contact = Now();
    EXPECT_EQ(Hp(second), 90);
    StepTo(contact + 0.96);
    EXPECT_EQ(Hp(second), 90) << "the dug-up plant's bite must not land on the new plant";
    h.Advance(0.06);
    EXPECT_EQ(Hp(second), 80);
}

TEST_F(ZombieTest, ARowWithNoHitPointsDiesAtStartWithItsAnimation) {
    BaseZombie* z = Spawn(kHollow, 1, 3.0f);
    ASSERT_NE(z, nullptr);
    h.Step();
    EXPECT_TRUE(z->isDead);
    EXPECT_FALSE(Listed(z));
    EXPECT_EQ(allDead, 1);
    EXPECT_FLOAT_EQ(lastDeadAt.x, 3.0f);
    h.Step();
    EXPECT_TRUE(z->Object().GetComponent<engine::Animator>()->IsInState("die"));
    EXPECT_FLOAT_EQ(z->Object().Position().x, 3.0f) << "it never walked";
    h.Advance(0.44);
    EXPECT_TRUE(z->Object().ActiveSelf());
    h.Advance(0.06);
    EXPECT_FALSE(z->Object().ActiveSelf()) << "gone 0.5 s after its death";
}

TEST_F(ZombieTest, DyingTwiceDoesNothingMore) {
    BaseZombie* a = Spawn(kWalker, 0, 3.0f);
    BaseZombie* b = Spawn(kWalker, 1, 3.0f);
    a->Dead(true, true);
    h.Advance(0.3);
    a->Dead(false, true);  // a mine after the mower
    h.Advance(0.22);
    EXPECT_FALSE(a->Object().ActiveSelf()) << "the second call did not restart the 0.5 s";
    EXPECT_EQ(allDead, 0);
    b->Dead(false, true);
    b->Dead(false, false);
    EXPECT_EQ(allDead, 1) << "the list emptied once";
    EXPECT_TRUE(b->Object().ActiveSelf()) << "the second call did not skip the animation";
}

TEST_F(ZombieTest, ADisplayZombieStandsWithItsLabelHidden) {
    auto& manager = game::ZombieManager::Instance();
    manager.CreateZombie(kWalker, nullptr, {8.0f, 1.0f, 0.0f}, true, 120);
    ASSERT_TRUE(h.StepUntil([&] { return !manager.Zombies().empty(); }, 1.0));
    BaseZombie* z = manager.Zombies().front().Get();
    h.Advance(1.0);
    EXPECT_FLOAT_EQ(z->Object().Position().x, 8.0f);
    EXPECT_FALSE(z->Object().FindChild("HpLabel")->ActiveSelf());
    EXPECT_EQ(z->Object().GetComponent<engine::SpriteRenderer>()->sortingOrder, 120);
}

TEST_F(ZombieTest, AZombieDestroyedWithoutDyingLeavesTheList) {
    BaseZombie* a = Spawn(kWalker, 0, 3.0f);
    BaseZombie* b = Spawn(kWalker, 1, 4.0f);
    World().Destroy(&a->Object());
    h.Step();
    EXPECT_EQ(game::ZombieManager::Instance().Zombies().size(), 1u);
    World().Destroy(&b->Object());
    h.Step();
    EXPECT_TRUE(game::ZombieManager::Instance().Zombies().empty());
    EXPECT_EQ(allDead, 1) << "the stage can still end";
}

TEST_F(ZombieTest, TheRegisterCountsTheWavesZombiesThatDiedOnTheLawn) {
    auto& manager = game::ZombieManager::Instance();
    BaseZombie* shot = Spawn(kWalker, 0, 3.0f);
    BaseZombie* intruder = Spawn(kWalker, 1, game::GameDef::MapHouseX + 0.001f);
    BaseZombie* gone = Spawn(kWalker, 2, 4.0f);
    manager.CreateZombie(kWalker, nullptr, {8.0f, 1.0f, 0.0f}, true, 120);
    ASSERT_TRUE(h.StepUntil([&] { return manager.Zombies().size() == 4; }, 1.0));
    BaseZombie* shown = manager.Zombies().back().Get();
    ASSERT_TRUE(shown->display);

    shot->UpdateHp(-1000);
    shown->Dead(false, true);          // the line-up's
    World().Destroy(&gone->Object());  // went without dying
    h.Step();
    ASSERT_TRUE(intruder->enterHouse);
    h.Advance(3.0);  // the intruder dies in the house meanwhile
    EXPECT_TRUE(manager.Zombies().empty());
    EXPECT_EQ(manager.KilledCount(), 1);
    manager.ClearAllData();
    EXPECT_EQ(manager.KilledCount(), 0);
}

}  // namespace
}  // namespace combat_test
