// Lawnmowers: started by the first zombie, killing every zombie they touch, slowed for 250 ms of
// real time from the latest hit (each hit replacing the last one's timer), gone past x = 7 with
// their timer.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "game/combat/BaseZombie.h"
#include "game/combat/CarItem.h"
#include "game/core/TimerMgr.h"
#include "tests/game/combat/CombatTest.h"

namespace combat_test {
namespace {

using game::BaseZombie;
using game::CarItem;

class MowerTest : public CombatTest {
protected:
    CarItem* Mower(float x, int row) {
        engine::GameObject* obj = Template("prefab/component", "TestMower")->Instantiate(nullptr);
        obj->SetPosition({x, 2.0f - static_cast<float>(row), 0.0f});
        return obj->GetComponent<CarItem>();
    }
};

TEST_F(MowerTest, ThreeHitsATenthApartKeepItSlowUntilTheLastHitsTimerEnds) {
    // At half speed the mower closes 0.1 units in 0.1 s: three hits 0.1 s apart.
    BaseZombie* zombies[3];
    for (int i = 0; i < 3; ++i) {
        zombies[i] = Spawn(kTough, 2, -4.71f + 0.1f * static_cast<float>(i));
        ASSERT_NE(zombies[i], nullptr);
        zombies[i]->speed = 0.0f;
    }
    h.Step();
    CarItem* mower = Mower(-5.0f, 2);
    EXPECT_FLOAT_EQ(mower->speedCut, 1.0f) << "half the scene's speed";
    EXPECT_FLOAT_EQ(mower->maxSpeed, 2.0f);
    h.Step();  // the first contact: it starts
    ASSERT_TRUE(mower->Started());
    EXPECT_TRUE(zombies[0]->isDead);
    EXPECT_FLOAT_EQ(mower->speed, 1.0f);
    const int firstTimer = mower->timerId;
    ASSERT_TRUE(h.StepUntil([&] { return zombies[2]->isDead; }, 0.5));
    const double third = Now();
    EXPECT_TRUE(zombies[1]->isDead);
    EXPECT_EQ(game::TimerMgr::Instance().FindTimer(firstTimer), nullptr) << "replaced";
    const int lastTimer = mower->timerId;
    EXPECT_NE(lastTimer, firstTimer);
    EXPECT_EQ(SoundsPlayed("lawnmower.ogg"), 1);
    EXPECT_TRUE(mower->Object().GetComponent<engine::Animator>()->IsInState("drive"));

    // The timer ends at the third 0.1 s tick of the timer manager after the hit: 0.2 to 0.3 s.
    StepTo(third + 0.18);
    EXPECT_FLOAT_EQ(mower->speed, 1.0f) << "still slow after the last hit";
    StepTo(third + 0.32);
    EXPECT_FLOAT_EQ(mower->speed, 2.0f) << "full speed once its timer is over";
    EXPECT_EQ(mower->timerId, 0);
}

TEST_F(MowerTest, ItDrivesOnAloneAndIsGonePastTheLawn) {
    BaseZombie* z = Spawn(kWalker, 1, 6.2f);
    CarItem* mower = Mower(6.0f, 1);
    h.Step();
    ASSERT_TRUE(z->isDead);
    const engine::ObjectRef obj(&mower->Object());
    h.Advance(0.6);
    EXPECT_TRUE(obj);
    h.Advance(0.4);
    EXPECT_FALSE(obj) << "past x = 7, with no zombie left in its row";
}

TEST_F(MowerTest, AMowerTakesItsTimerWithIt) {
    Spawn(kWalker, 1, 0.2f);
    CarItem* mower = Mower(0.0f, 1);
    h.Step();
    const int timer = mower->timerId;
    ASSERT_NE(game::TimerMgr::Instance().FindTimer(timer), nullptr);
    World().Destroy(&mower->Object());
    h.Step();
    EXPECT_EQ(game::TimerMgr::Instance().FindTimer(timer), nullptr);
}

}  // namespace
}  // namespace combat_test
