// The mine: eaten like any plant until it arms, silent for a zombie already eating it when it
// arms, then the end of the first zombie whose touch begins (one zombie, however many arrive at
// once, and whichever of the two touch handlers runs first), leaving two suns.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "game/battle/Sun.h"
#include "game/combat/BasePlant.h"
#include "game/combat/BaseZombie.h"
#include "game/combat/PotatoMine.h"
#include "tests/game/combat/CombatTest.h"

namespace combat_test {
namespace {

using game::BasePlant;
using game::BaseZombie;
using game::PotatoMine;

class MineTest : public CombatTest {
protected:
    std::vector<game::Sun*> Suns() {
        std::vector<game::Sun*> out;
        for (engine::GameObject* root : World().Roots()) {
            if (!root->ActiveSelf()) continue;
            if (auto* sun = root->GetComponent<game::Sun>()) out.push_back(sun);
        }
        return out;
    }
    // A mine put in (row, col) and armed (its 5 s over).
    BasePlant* ArmedMine(int row, int col, int hp = 60) {
        BasePlant* mine = Put("TestMine", row, col, hp);
        StepTo(Now() + 5.02);
        EXPECT_EQ(mine->GetComponent<PotatoMine>()->state, PotatoMine::EPotatoMineState::CanBomb);
        return mine;
    }
};

TEST_F(MineTest, EatenBeforeItArmsAndSilentForItsEaterAfter) {
    BasePlant* mine = Put("TestMine", 2, 4, 200);
    const float x = mine->Object().Position().x;
    BaseZombie* eater = Spawn(kWalker, 2, x + 0.6f);
    ASSERT_TRUE(h.StepUntil([&] { return eater->IsAttacking(); }, 1.0));
    EXPECT_LT(Hp(mine), 200) << "not armed: eaten";
    StepTo(Now() + 5.0);
    auto* behaviour = mine->GetComponent<PotatoMine>();
    ASSERT_EQ(behaviour->state, PotatoMine::EPotatoMineState::CanBomb);
    h.Step();
    EXPECT_TRUE(mine->Object().GetComponent<engine::Animator>()->IsInState("armed"));
    h.Advance(1.0);
    EXPECT_FALSE(eater->isDead) << "its touch began before the mine armed";
    EXPECT_TRUE(mine->Object().ActiveSelf());

    BaseZombie* next = Spawn(kWalker, 2, x + 0.6f);
    ASSERT_TRUE(h.StepUntil([&] { return next->isDead; }, 0.5));
    EXPECT_TRUE(next->isDead) << "a touch that begins while armed sets it off";
    EXPECT_FALSE(eater->isDead) << "the blast has no area";
    EXPECT_FALSE(mine->Object().ActiveSelf());
    EXPECT_TRUE(mine->isDead);
    EXPECT_EQ(SoundsPlayed("potato_mine.ogg"), 1);
}

TEST_F(MineTest, TwoZombiesAtOnceAndTheSunsItLeaves) {
    BasePlant* mine = ArmedMine(1, 3);
    const engine::Vec3 at = mine->Object().Position();
    const engine::Ref<BasePlant> mineRef(mine);
    BaseZombie* a = Spawn(kWalker, 1, at.x + 0.6f);
    BaseZombie* b = Spawn(kWalker, 1, at.x + 0.6f);
    ASSERT_TRUE(h.StepUntil([&] { return a->isDead || b->isDead; }, 1.0));
    h.Step();
    EXPECT_NE(a->isDead, b->isDead) << "one of the two";
    EXPECT_TRUE((a->isDead ? b : a)->IsAttacking() == false);

    h.Advance(0.6);
    std::vector<game::Sun*> suns = Suns();
    ASSERT_EQ(suns.size(), 2u);
    std::sort(suns.begin(), suns.end(), [](game::Sun* p, game::Sun* q) {
        return p->Object().Position().x < q->Object().Position().x;
    });
    for (int i = 0; i < 2; ++i) {
        const engine::Vec3 p = suns[static_cast<size_t>(i)]->Object().Position();
        EXPECT_NEAR(p.x, at.x + 0.5f * static_cast<float>(i), 1e-4f);
        EXPECT_NEAR(p.y, at.y - 0.5f, 1e-4f);
        EXPECT_NEAR(suns[static_cast<size_t>(i)]->Object().LocalScale().x, 0.75f, 1e-4f);
        EXPECT_EQ(suns[static_cast<size_t>(i)]->SunNum(), 25);
    }
    h.Advance(0.6);
    EXPECT_FALSE(mineRef) << "the mine's object goes 1.1 s after the blast";
}

TEST_F(MineTest, ItGoesOffEvenOnAZombieWhoseFirstBiteWouldKillIt) {
    // The tough zombie bites for 50, more than the mine's 40. Whether the zombie's or the mine's
    // handler of their touch runs first follows the colliders' order: both orders are tried.
    for (const bool zombieFirst : {true, false}) {
        game::SingletonRegistry::ResetAllForTests();
        World().DestroySceneObjects();
        h.Step();
        BaseZombie* z = nullptr;
        if (zombieFirst) z = Spawn(kTough, 3, 5.0f);
        BasePlant* mine = ArmedMine(3, 2, 40);
        if (!zombieFirst) z = Spawn(kTough, 3, 5.0f);
        z->speed = 0.0f;
        h.Step();
        // Brought to the mine by its own walk, so its touch begins in an ordinary step.
        z->speed = 10.0f;
        ASSERT_TRUE(h.StepUntil([&] { return z->isDead || mine->isDead; }, 1.0)) << zombieFirst;
        EXPECT_TRUE(z->isDead) << (zombieFirst ? "zombie first" : "mine first");
        EXPECT_EQ(Hp(mine), 40) << "the mine took no bite";
        EXPECT_EQ(SoundsPlayed("potato_mine.ogg"), zombieFirst ? 1 : 2);
        EXPECT_EQ(Suns().size(), 2u);
    }
}

}  // namespace
}  // namespace combat_test
