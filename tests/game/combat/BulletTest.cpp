// Bullets through the real frame and contact path: the three motions (the lob exactly as its
// formula, the homing target's doubling with its bound), the lawn's edges, hits on zombies (one
// zombie per plain bullet, each once for a piercing one), impact effects, and the converting
// plant.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics2D.h"
#include "game/combat/BaseBullet.h"
#include "game/combat/BasePlant.h"
#include "game/combat/BaseZombie.h"
#include "game/combat/BuffManager.h"
#include "game/combat/BulletBombEffect.h"
#include "tests/game/combat/CombatTest.h"

namespace combat_test {
namespace {

using game::BaseBullet;
using game::BaseZombie;

class BulletTest : public CombatTest {
protected:
    // Impact effects on the field now.
    int Effects() {
        int n = 0;
        for (engine::GameObject* root : World().Roots()) {
            if (root->ActiveSelf() && root->GetComponent<game::BulletBombEffect>()) ++n;
        }
        return n;
    }
};

TEST_F(BulletTest, ALineBulletLeavesInTheFirstFrameThatEndsBeyondTheLawn) {
    // 4 units a second: 0.08 a frame; from 6.84 it reaches 7.00 exactly after two frames.
    BaseBullet* bullet = Fire("TestBullet", {6.84f, 0.0f, 0.0f}, 2);
    const engine::ObjectRef obj(&bullet->Object());
    h.Step(2);
    EXPECT_NEAR(obj->Position().x, 7.0f, 1e-5f);
    EXPECT_TRUE(obj->ActiveSelf()) << "7 is still on the lawn";
    h.Step();
    EXPECT_FALSE(obj && obj->ActiveSelf()) << "past 7 it is gone";

    BaseBullet* back = Fire("TestHoming", {-4.9f, 0.0f, 0.0f}, 2);
    back->speed = -1.0f;  // a step backwards never moves it onto its target
    const engine::ObjectRef backObj(&back->Object());
    h.Advance(0.2);
    EXPECT_FALSE(backObj && backObj->ActiveSelf()) << "below -5 it is gone too";
}

TEST_F(BulletTest, APlainBulletHitsOneOfTwoZombiesAndAPiercingOneEachOfThreeOnce) {
    BaseZombie* a = Spawn(kWalker, 2, 2.0f);
    BaseZombie* b = Spawn(kWalker, 2, 2.0f);
    a->speed = b->speed = 0.0f;
    Fire("TestBullet", {1.5f, 0.0f, 0.0f}, 2);
    h.Advance(0.5);
    EXPECT_EQ(Hp(a) + Hp(b), 90) << "both overlapped it in one step; one took the hit";
    EXPECT_EQ(SoundsPlayed("kernelpult2.ogg"), 2) << "the bullet's and the zombie's sound";
    EXPECT_EQ(Effects(), 1);
    EXPECT_EQ(SoundsPlayed("firepea.ogg"), 1);

    BaseZombie* row1[3] = {Spawn(kWalker, 1, 1.0f), Spawn(kWalker, 1, 2.0f),
                           Spawn(kWalker, 1, 3.0f)};
    for (BaseZombie* z : row1)
        z->speed = 0.0f;
    BaseBullet* thorn = Fire("TestPierce", {0.0f, 1.0f, 0.0f}, 1);
    const engine::ObjectRef thornObj(&thorn->Object());
    h.Advance(1.0);
    for (BaseZombie* z : row1)
        EXPECT_EQ(Hp(z), 40) << "hit once, however long it overlapped";
    EXPECT_EQ(SoundsPlayed("kernelpult2.ogg"), 2 + 6);
    EXPECT_EQ(SoundsPlayed("firepea.ogg"), 1 + 3) << "an impact effect at each zombie";
    EXPECT_TRUE(thornObj->ActiveSelf()) << "it flies on";
    h.Advance(0.6);
    EXPECT_EQ(Effects(), 0) << "impact effects last 0.5 s";
}

TEST_F(BulletTest, ABulletThatKillsStillPlaysTheHitSoundButShowsNoFlash) {
    BaseZombie* z = Spawn(kWalker, 2, 2.0f);
    z->speed = 0.0f;
    h.Step();
    for (int i = 0; i < 4; ++i)
        z->UpdateHp(-10);  // 10 left: one berry
    Fire("TestBullet", {1.7f, 0.0f, 0.0f}, 2);
    ASSERT_TRUE(h.StepUntil([&] { return z->isDead; }, 0.5));
    EXPECT_EQ(Hp(z), 0);
    EXPECT_EQ(SoundsPlayed("kernelpult2.ogg"), 2);
    EXPECT_FLOAT_EQ(Tint(z).r, 1.0f);
}

TEST_F(BulletTest, ASlowedZombieFlashesAndReturnsToItsFrostColour) {
    BaseZombie* z = Spawn(kTough, 2, 2.0f);
    z->speed = 0.0f;
    h.Step();
    z->SpeedCut();
    Fire("TestBullet", {1.7f, 0.0f, 0.0f}, 2);
    ASSERT_TRUE(h.StepUntil([&] { return Hp(z) < 1000; }, 0.5));
    EXPECT_FLOAT_EQ(Tint(z).r, 0.5f);
    h.Advance(0.32);
    EXPECT_EQ(Tint(z), z->snowColor);
}

TEST_F(BulletTest, ALobClimbsAtThirtyDegreesWithTheSpeedThatCarriesItToItsTarget) {
    BaseZombie* near = Spawn(kWalker, 3, 3.0f);
    Spawn(kWalker, 3, 5.0f);
    Spawn(kWalker, 2, 1.5f);   // nearer, but in another row
    Spawn(kWalker, 3, 14.5f);  // more than 12 units away
    h.Step();
    const engine::Vec3 start{1.0f, -1.0f, 0.0f};
    BaseBullet* lob = Fire("TestLob", start, 3);
    const engine::Vec3 target = near->Object().Position();
    EXPECT_EQ(lob->ParabolaTargetPos(), target);

    for (const float g : {9.81f, 4.0f}) {
        engine::Physics2D::Of(World()).SetGravity({0.0f, -g});
        const engine::Vec3 p = lob->Object().Position();
        const float d = (p - target).Length();
        const float v = std::sqrt(g * d / 0.86602545f);
        h.Step();
        const float dt = 0.02f;
        EXPECT_NEAR(lob->Object().Position().x, p.x + v * 0.8660254f * dt, 1e-5f) << "g " << g;
        EXPECT_NEAR(lob->Object().Position().y, p.y + v * 0.5f * dt, 1e-5f) << "g " << g;
    }

    // With no zombie in its row the lob aims at the origin, level with it: it climbs past it and
    // leaves at the lawn's edge without ever coming within 0.1.
    BaseBullet* lone = Fire("TestLob", {-3.0f, 0.0f, 0.0f}, 4);
    EXPECT_EQ(lone->ParabolaTargetPos(), engine::Vec3{});
    const engine::ObjectRef loneObj(&lone->Object());
    float nearest = 100.0f;
    for (int i = 0; i < 300 && loneObj && loneObj->ActiveSelf(); ++i) {
        nearest = std::min(nearest, loneObj->Position().Length());
        h.Step();
    }
    EXPECT_GT(nearest, 0.1f);
    EXPECT_FALSE(loneObj && loneObj->ActiveSelf());
}

TEST_F(BulletTest, AHomingBulletDoublesItsLastTargetWithinABound) {
    // No zombie anywhere: (1, 1, 1) doubled while its x is on the play area, to (8, 8, 8).
    BaseBullet* firefly = Fire("TestHoming", {-4.0f, 0.0f, 0.0f}, 0);
    for (const float expected : {2.0f, 4.0f, 8.0f, 8.0f}) {
        h.Step();
        EXPECT_EQ(firefly->TargetPos(), (engine::Vec3{expected, expected, expected}));
    }

    // Its zombie dies and none is left within 12: the last target (3, 1, 0) doubles.
    BaseZombie* z = Spawn(kWalker, 1, 3.0f);
    z->speed = 0.0f;
    BaseBullet* chaser = Fire("TestHoming", {-3.0f, 1.0f, 0.0f}, 1);
    h.Step();
    EXPECT_EQ(chaser->TargetPos(), (engine::Vec3{3.0f, 1.0f, 0.0f}));
    z->Dead(false, true);
    h.Step();
    EXPECT_EQ(chaser->TargetPos(), (engine::Vec3{6.0f, 2.0f, 0.0f}));
    h.Step();
    EXPECT_EQ(chaser->TargetPos(), (engine::Vec3{12.0f, 4.0f, 0.0f}));

    // A last target at x = 0 would double for ever: it stops once a coordinate reaches 1000.
    BaseZombie* above = Spawn(kWalker, 1, 0.0f);
    above->speed = 0.0f;
    BaseBullet* climber = Fire("TestHoming", {0.5f, -9.0f, 0.0f}, 1);
    climber->speed = 0.0f;
    h.Step();
    EXPECT_EQ(climber->TargetPos(), (engine::Vec3{0.0f, 1.0f, 0.0f}));
    above->Dead(false, false);
    h.Step(20);
    EXPECT_EQ(climber->TargetPos(), (engine::Vec3{0.0f, 1024.0f, 0.0f}));
}

TEST_F(BulletTest, ABulletWithALifetimeEndsWhenItRunsOut) {
    BaseBullet* firefly = Fire("TestHoming", {0.0f, 0.0f, 0.0f}, 0);
    firefly->autoDestroyTime = 0.5f;
    firefly->speed = 0.0f;
    const engine::ObjectRef obj(&firefly->Object());
    h.Advance(0.48);
    EXPECT_TRUE(obj->ActiveSelf());
    h.Advance(0.04);
    EXPECT_FALSE(obj && obj->ActiveSelf());
}

TEST_F(BulletTest, AConvertingPlantTurnsBerriesIntoEmbersAndLetsOthersPass) {
    game::BasePlant* pepper = Put("TestPepper", 2, 3);
    h.Step();
    const float x = pepper->Object().Position().x;
    Fire("TestBullet", {x - 0.6f, 0.05f, 0.0f}, 2);
    Fire("TestPlain", {x - 0.6f, 0.1f, 0.0f}, 2);
    h.Advance(0.25);
    std::vector<std::string> names;
    for (BaseBullet* b : Bullets()) {
        names.push_back(b->Object().Name());
        EXPECT_EQ(b->row, 2);
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"prefab/component:TestEmber",
                                               "prefab/component:TestPlain"}));
}

TEST_F(BulletTest, ABuffBulletDamagesAndAddsItsBuffAtTheSameContact) {
    BaseZombie* z = Spawn(kWalker, 2, 2.0f);
    z->speed = 0.0f;
    Fire("TestFrost", {1.6f, 0.0f, 0.0f}, 2);
    ASSERT_TRUE(h.StepUntil([&] { return Hp(z) < 50; }, 0.5));
    EXPECT_EQ(Hp(z), 40);
    EXPECT_EQ(game::BuffManager::Instance().BuffList().size(), 1u);
    h.Step();
    EXPECT_TRUE(z->snowing) << "the buff began with the next loop";
}

}  // namespace
}  // namespace combat_test
