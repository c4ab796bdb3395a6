// Buffs on zombies through BuffManager's loop and the zombie's holder side: fire ticks, freezes
// that overlap, what a dead or destroyed holder does with its buffs, the frost and flame effects,
// and the scene switch's clearing.
#include <gtest/gtest.h>

#include <array>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "game/combat/BaseZombie.h"
#include "game/combat/BuffManager.h"
#include "game/combat/EBuffType.h"
#include "game/combat/ZombieManager.h"
#include "game/resources/SceneMgr.h"
#include "tests/game/combat/CombatTest.h"

namespace combat_test {
namespace {

using game::BaseZombie;
using game::BuffManager;
using game::EBuffType;

constexpr std::array kFire{EBuffType::Fire};
constexpr std::array kFreeze{EBuffType::Freeze};

class BuffTest : public CombatTest {
protected:
    // A zombie of the row walking at `speed` (its start step done), the game clock past its
    // first second.
    BaseZombie* Standing(int zombieId, int row, float x, float speed = 0.0f) {
        BaseZombie* z = Spawn(zombieId, row, x);
        z->speed = speed;
        h.StepUntil([&] { return Now() > 1.5; }, 2.0);
        return z;
    }
    bool Shown(BaseZombie* z, const char* fx) { return z->Object().FindChild(fx)->ActiveSelf(); }
    size_t Buffs() { return BuffManager::Instance().BuffList().size(); }
    void Burn(int startHp, std::array<int, 3> afterTicks);
};

// An ember hits a zombie of startHp hit points (15), then burns it: the hit points after each of
// the three ticks, a second apart from the loop after the hit.
void BuffTest::Burn(int startHp, std::array<int, 3> afterTicks) {
    BaseZombie* z = Standing(kWalker, 2, 2.0f);
    z->UpdateHp(startHp - 50);
    Fire("TestEmber", {1.6f, 0.0f, 0.0f}, 2);
    // The hit in the frame's physics step; the buff begins with the frame's loop, which follows,
    // and ticks at once.
    ASSERT_TRUE(h.StepUntil([&] { return Hp(z) < startHp; }, 0.5));
    const double trigger = Now();
    EXPECT_EQ(Hp(z), afterTicks[0]);
    EXPECT_TRUE(Shown(z, "BurnFx"));
    EXPECT_FALSE(Shown(z, "FrostFx"));
    StepTo(trigger + 0.98);
    EXPECT_EQ(Hp(z), afterTicks[0]) << "no tick before a second has passed";
    StepTo(trigger + 1.0);
    EXPECT_EQ(Hp(z), afterTicks[1]);
    StepTo(trigger + 2.0);
    EXPECT_EQ(Hp(z), afterTicks[2]);
    const bool dead = z->isDead;
    EXPECT_EQ(dead, afterTicks[2] == 0);
    StepTo(trigger + 3.5);
    if (!dead) {
        EXPECT_EQ(Hp(z), afterTicks[2]) << "three ticks, however the frames fall";
        EXPECT_FALSE(Shown(z, "BurnFx"));
    }
    EXPECT_EQ(Buffs(), 0u);
}

TEST_F(BuffTest, AnEmberBurnsThreeTimesOverThreeSeconds) {
    Burn(50, {33, 31, 29});
}

TEST_F(BuffTest, TheThirdTickKillsAZombieWithFiveHitPointsLeft) {
    Burn(20, {3, 1, 0});
}

TEST_F(BuffTest, OverlappingFreezesDoNotLengthenTheSlow) {
    BaseZombie* z = Standing(kTough, 1, 4.0f, 0.5f);
    BuffManager::Instance().AddBuff(kFreeze, z);
    EXPECT_FALSE(z->snowing) << "a buff begins with the next loop";
    h.Step();
    const double t = Now();
    EXPECT_TRUE(z->snowing);
    EXPECT_TRUE(Shown(z, "FrostFx"));
    EXPECT_EQ(Tint(z), z->snowColor);
    EXPECT_FLOAT_EQ(z->Object().GetComponent<engine::Animator>()->speed, 0.5f);
    const float x0 = z->Object().Position().x;
    h.Advance(1.0);
    EXPECT_NEAR(x0 - z->Object().Position().x, 0.25f, 0.011f) << "half speed";
    BuffManager::Instance().AddBuff(kFreeze, z);
    StepTo(t + 2.98);
    EXPECT_TRUE(z->snowing);
    StepTo(t + 3.0);
    EXPECT_FALSE(z->snowing) << "the first freeze's end restores it";
    EXPECT_FALSE(Shown(z, "FrostFx"));
    EXPECT_EQ(Tint(z), z->normalColor);
    EXPECT_EQ(Buffs(), 1u) << "the second is still listed";
    const float x1 = z->Object().Position().x;
    h.Advance(0.5);
    EXPECT_NEAR(x1 - z->Object().Position().x, 0.25f, 0.011f) << "full speed";
    h.Advance(0.6);
    EXPECT_EQ(Buffs(), 0u);
    EXPECT_FALSE(z->snowing);
}

TEST_F(BuffTest, ADeadZombieKeepsItsFrostRefusesNewBuffsAndItsBuffsEndAtTheirTime) {
    BaseZombie* z = Standing(kWalker, 1, 4.0f);
    BuffManager::Instance().AddBuff(kFreeze, z);
    h.Step();
    z->Dead(false, true);
    BuffManager::Instance().AddBuff(kFire, z);
    EXPECT_EQ(Buffs(), 1u) << "refused";
    h.Advance(0.4);
    EXPECT_EQ(Tint(z), z->snowColor) << "it dies frozen";
    EXPECT_FLOAT_EQ(z->Object().GetComponent<engine::Animator>()->speed, 0.5f);
    h.Advance(2.7);
    EXPECT_EQ(Buffs(), 0u) << "left at its time, touching nothing";
}

TEST_F(BuffTest, BuffsOfADestroyedZombieTouchNothing) {
    BaseZombie* z = Standing(kWalker, 1, 4.0f);
    const std::array both{EBuffType::Freeze, EBuffType::Fire, static_cast<EBuffType>(7)};
    BuffManager::Instance().AddBuff(both, z);
    EXPECT_EQ(Buffs(), 2u) << "an unknown kind adds nothing";
    h.Step();
    World().DestroyImmediate(&z->Object());
    h.Advance(3.1);  // under the address sanitizer a read of the zombie would be caught here
    EXPECT_EQ(Buffs(), 0u);
}

TEST_F(BuffTest, TheSceneSwitchForgetsBuffsAndZombies) {
    BaseZombie* z = Standing(kWalker, 1, 4.0f);
    BuffManager::Instance().AddBuff(kFreeze, z);
    game::SceneMgr::Instance().ClearAllData();
    EXPECT_EQ(Buffs(), 0u);
    EXPECT_TRUE(game::ZombieManager::Instance().Zombies().empty());
    h.Step();
    EXPECT_FALSE(z->snowing) << "a cleared buff never began";
}

}  // namespace
}  // namespace combat_test
