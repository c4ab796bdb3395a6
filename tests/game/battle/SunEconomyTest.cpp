// The sun economy on the field: a sun counted once however it is collected, the fall that stops
// above its limit, a produced sun tapped while it settles, the counter label ending on the latest
// total, producers and the sky starting and stopping with the battle, and a scene left while suns
// fly and the label counts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/TweenManager.h"
#include "game/battle/AutoProductionSun.h"
#include "game/battle/GameMain.h"
#include "game/battle/ProductionSun.h"
#include "game/battle/Sun.h"
#include "game/battle/SunText.h"
#include "game/core/EventCenter.h"
#include "game/data/PlantUtils.h"
#include "tests/game/battle/SunCardsTest.h"

namespace {

using engine::Vec3;
using game::E_EventType;
using game::Sun;

// Drives suns, producers, the sky and the label one frame at a time and judges them from outside:
// by the arrivals counted from E_SUN_FLY_END, by the sun total those arrivals add up to, and by
// which suns are still on the field. A test calls Count() before the first event it wants to see,
// since nothing raised earlier is counted.
class SunEconomyTest : public suncards_test::SunCardsTest {
protected:
    // The base fixture is built first, so the world already exists when the controller is added to
    // it; every test body finds `main` set.
    SunEconomyTest() : main(AddBattleController()) {}

    Sun* MakeSun(Vec3 at, int value, bool fall) {
        Sun* sun = Sun::Create(Component("SunDrop"), at, "test");
        // EXPECT and not ASSERT, because an ASSERT returns without a value and so cannot stand in
        // a function that returns one. A null sun is recorded as a failure and handed back.
        EXPECT_NE(sun, nullptr);
        if (sun != nullptr) sun->Init(value, fall);
        return sun;
    }
    // Searches the world afresh on each call, so a list taken earlier does not follow later
    // changes. Suns marked for destruction are left out, and the tests rely on suns back in their
    // pool not being listed either.
    std::vector<Sun*> SunsOnField() {
        std::vector<Sun*> out;
        for (engine::GameObject* root : World().Roots()) {
            for (Sun* s : root->GetComponentsInChildren<Sun>()) {
                if (!s->Object().IsDestroying()) out.push_back(s);
            }
        }
        return out;
    }
    // A plant's producer, its fields set before it wakes (as a template's would be).
    game::ProductionSun* MakeProducer(Vec3 at, float cd, int num) {
        engine::GameObject* plant = World().CreateObject("Plant");
        plant->SetActive(false);
        auto* producer = plant->AddComponent<game::ProductionSun>();
        producer->cd = cd;
        producer->num = num;
        producer->sunObj = Component("SunDrop");
        plant->SetPosition(at);
        plant->SetActive(true);
        // The producer comes back idle: its `cd` does not run until the test calls OnPut().
        return producer;
    }
    static void Raise(E_EventType event) { game::EventCenter::Instance().EventTrigger(event); }

    game::GameMain* main;
};

TEST_F(SunEconomyTest, ASunIsCountedOnceHoweverOftenItIsCollected) {
    Count(E_EventType::E_SUN_FLY_END);
    const int start = TotalSun();

    // A mine's sun is the smallest the game makes (scale 0.75): its tap area still reaches 0.29
    // either side of its centre. Tapped, then tapped again while it flies.
    Sun* tapped = MakeSun({0.0f, 0.0f, 0.0f}, 25, false);
    tapped->Object().SetLocalScale({0.75f, 0.75f, 0.75f});
    // Tapped in the very frame it collects itself (the tap comes first in the frame, the
    // routine later, and both flights would end together).
    Sun* sameFrame = MakeSun({2.0f, -1.0f, 0.0f}, 10, false);
    sameFrame->autoCollectTime = 0.0f;
    // Collected by itself, then tapped while it flies.
    Sun* flying = MakeSun({-2.0f, 1.0f, 0.0f}, 50, false);
    h.Step();
    Tap({{0.29f, 0.0f, 0.0f}, {2.0f, -1.0f, 0.0f}});
    EXPECT_TRUE(tapped->Collected());
    EXPECT_TRUE(sameFrame->Collected());
    Tap({-0.29f, 0.0f, 0.0f});
    // Move() called directly goes past the pointer and the tap area, so here the sun itself must
    // refuse a second flight once it is collected.
    tapped->Move();
    sameFrame->Move();

    ASSERT_TRUE(h.StepUntil([&] { return flying->Collected(); }, flying->autoCollectTime + 0.1))
        << "a sun nobody taps collects itself";
    Tap({-2.0f, 1.0f, 0.0f});
    flying->Move();
    // The third sun was collected last, so waiting out its flight covers the two earlier ones as
    // well; the 0.1 s is slack for the final frame.
    h.Advance(flying->flyTime + 0.1);
    EXPECT_EQ(Raised(E_EventType::E_SUN_FLY_END), 3);
    // One arrival each: 25 + 10 + 50 = 85. A second flight of any sun would show both here and in
    // the count of three.
    EXPECT_EQ(TotalSun(), start + 85);
    EXPECT_TRUE(SunsOnField().empty()) << "a sun that arrived has left the field";
}

TEST_F(SunEconomyTest, ASunTakenAgainFromItsPoolIsAsFreshAsANewOne) {
    Count(E_EventType::E_SUN_FLY_END);
    Sun* first = MakeSun({0.0f, 0.0f, 0.0f}, 25, true);
    // A scale that a new sun would not have, so that the check for 1.0 below fails if the pool
    // hands the sun out without resetting it.
    first->Object().SetLocalScale({1.5f, 1.5f, 1.5f});
    h.Step();
    // The sun is falling and has moved during the step, so the tap goes to where it is now and not
    // to where it was made.
    Tap(first->Object().Position());
    h.Advance(first->flyTime + 0.1);
    ASSERT_FALSE(first->Object().ActiveSelf()) << "back in its pool";

    Sun* again = MakeSun({1.0f, -1.0f, 0.0f}, 40, false);
    // Both names mean one object from here on. Without this check the test could pass on a brand
    // new sun and say nothing about reuse.
    ASSERT_EQ(again, first) << "the pool hands the same sun out again";
    EXPECT_FALSE(again->Collected());
    EXPECT_FALSE(again->isFall);
    EXPECT_FLOAT_EQ(again->Object().LocalScale().x, 1.0f);
    h.Step();
    // Checked after a frame has run, so that a fall or flight left over from the first use would
    // have had the chance to move it.
    EXPECT_EQ(again->Object().Position().x, 1.0f) << "its resting place is where it was put";
    Tap({1.0f, -1.0f, 0.0f});  // its tap area is back on
    ASSERT_TRUE(again->Collected());
    h.Advance(again->flyTime + 0.1);
    EXPECT_EQ(Raised(E_EventType::E_SUN_FLY_END), 2);
    // The second arrival carries 40, the value of the second Init(), and not the 25 of the first
    // use.
    EXPECT_EQ(LastInt(E_EventType::E_SUN_FLY_END), 40);
}

TEST_F(SunEconomyTest, AFallingSunStopsAboveItsLimitAndWaitsThere) {
    Sun* sun = MakeSun({0.0f, 0.0f, 0.0f}, 50, true);
    sun->fallSpeed = 1.0f;
    // At 1 unit a second a frame moves the sun 1/64. From 0, 31 steps reach -0.484375 and a 32nd
    // would land on -0.5 itself, so the fall has to end after the 31st, well inside the one second
    // allowed below.
    sun->fallMinY = -0.5f;
    // Long enough that the sun cannot collect itself during the two seconds of waiting, which
    // would hide whether it really rests.
    sun->autoCollectTime = 10.0f;
    h.Step();
    ASSERT_TRUE(h.StepUntil([&] { return !sun->isFall; }, 1.0));
    const float y = sun->Object().Position().y;
    EXPECT_GT(y, sun->fallMinY);
    // Together with the check above this pins the height from both sides: still above the limit,
    // but less than or exactly one step away from it.
    EXPECT_LE(y - sun->fallSpeed * static_cast<float>(h.FrameSeconds()), sun->fallMinY)
        << "it stops at the last step that stays above the limit";
    h.Advance(2.0);
    EXPECT_FLOAT_EQ(sun->Object().Position().y, y);
    EXPECT_FALSE(sun->Collected());
    Tap(sun->Object().Position());
    EXPECT_TRUE(sun->Collected()) << "a resting sun can still be tapped";
}

TEST_F(SunEconomyTest, ASunTappedWhileSettlingFliesToTheCounterInsteadAndIsCountedOnce) {
    Count(E_EventType::E_SUN_FLY_END);
    game::ProductionSun* producer = MakeProducer({1.0f, 0.5f, 0.0f}, 1.0f, 25);
    producer->OnPut();
    ASSERT_TRUE(h.StepUntil([&] { return !SunsOnField().empty(); }, 1.1));
    Sun* sun = SunsOnField().front();
    h.Step(4);  // part of the way to its resting place, still growing
    const Vec3 tappedAt = sun->Object().Position();
    // These two checks prove that the tap comes in the middle of the settle move; at either end of
    // it the test would not exercise the change from one move to the other.
    ASSERT_GT(tappedAt.x, 1.0f);
    ASSERT_LT(tappedAt.x, 1.0f + producer->sunOffset.x);
    const size_t tweens = World().Tweens().ActiveCount();  // the settle move and the growth
    Tap(tappedAt);
    ASSERT_TRUE(sun->Collected());
    // One move ends and one begins, so the count stays level. A flight running beside the settle
    // move would make it one higher, and the two would pull the sun to different places.
    EXPECT_EQ(World().Tweens().ActiveCount(), tweens)
        << "the flight took the settle move's place; the growth goes on";

    Vec3 last = tappedAt;
    // The position is read before each step, so `last` keeps the final place the sun had while
    // active, before it went back to its pool. The limit of 200 frames, about 3.1 s, ends the loop
    // if the sun never arrives.
    for (int frame = 0; sun->Object().ActiveSelf() && frame < 200; ++frame) {
        last = sun->Object().Position();
        h.Step();
    }
    const Vec3 counter = main->sunNumNode->Position();
    EXPECT_NEAR(last.x, counter.x, 0.01f) << "it arrived at the counter";
    EXPECT_NEAR(last.y, counter.y, 0.01f);
    EXPECT_EQ(Raised(E_EventType::E_SUN_FLY_END), 1);
    EXPECT_EQ(LastInt(E_EventType::E_SUN_FLY_END), producer->num);
}

TEST_F(SunEconomyTest, WithoutABattleControllerASunIsCountedWhereItIs) {
    // `main` points to a destroyed object from here on, so the rest of this test must not use it.
    World().DestroyImmediate(&main->Object());
    Count(E_EventType::E_SUN_FLY_END);
    Sun* sun = MakeSun({1.0f, -1.0f, 0.0f}, 25, false);
    h.Step();
    // The capture has to exist before Move(), which logs the warning during the call.
    engine::LogCapture log;
    sun->Move();
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "sunNumNode"), 1);
    h.Advance(sun->flyTime / 2);
    // Halfway through the flight time the sun has not moved, yet it is not counted at once: the
    // arrival still comes only after the full time, in the second advance.
    EXPECT_FLOAT_EQ(sun->Object().Position().x, 1.0f);
    h.Advance(sun->flyTime);
    EXPECT_EQ(Raised(E_EventType::E_SUN_FLY_END), 1);
}

TEST_F(SunEconomyTest, TheLabelCountsToEachNewTotalAndEndsOnTheLatest) {
    // The total is set before the label exists, so the label cannot learn it from an update and
    // has to read it for itself.
    SetSun(150);
    engine::GameObject* label = World().CreateObject("SunNum");
    auto* text = label->AddComponent<engine::TextMesh>();
    label->AddComponent<game::SunText>();
    // No frame has run since the component was added, so the text must be written as the component
    // wakes.
    EXPECT_EQ(text->text, "150") << "shows the total from the start";

    std::vector<int> shown;
    auto watch = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            h.Step();
            // Reads the label after every frame. std::stoi throws on text that does not begin with
            // a number, so the label has to show one at every moment of the count.
            shown.push_back(std::stoi(text->text));
        }
    };
    SetSun(200);  // a collection of 50
    // Three frames are 3/64 s, about 0.047 s, so the label is caught strictly between 150 and 200
    // and the payment below interrupts a count that is still rising.
    watch(3);     // less than the count's 0.1 s
    ASSERT_FALSE(shown.empty());
    EXPECT_GT(shown.back(), 150);
    EXPECT_LT(shown.back(), 200);
    const int cost = game::PlantUtils::GetPlantInfoById(1)->costSun;
    game::EventCenter::Instance().EventTrigger(E_EventType::E_PUT_PLANT_MAP, 1);  // pays
    // Drops the rising values, because the comparison at the end holds only for the count down.
    shown.clear();
    // Ten frames are about 0.156 s, enough for the second count to finish. Had the first count
    // gone on beside it, some value would rise again towards 200.
    watch(10);
    EXPECT_EQ(shown.back(), 200 - cost);
    for (size_t i = 1; i < shown.size(); ++i)
        EXPECT_LE(shown[i], shown[i - 1]) << "counts down only, never back to the first count";
}

// An event that ends the battle for producers and sky alike, with a name that SCOPED_TRACE adds to
// failure messages. Both tests below loop over the same table, so a new row is tried on both.
struct StopCase {
    const char* name;
    E_EventType event;
};
const StopCase kStops[] = {{"defeat", E_EventType::E_GAME_OVER},
                           {"reward card", E_EventType::E_DROP_CARD}};

TEST_F(SunEconomyTest, AProducerYieldsFromItsPutUntilTheBattleEndsAndItsSunsStillCount) {
    Count(E_EventType::E_SUN_FLY_END);
    for (const StopCase& stop : kStops) {
        SCOPED_TRACE(stop.name);
        game::ProductionSun* producer = MakeProducer({-1.0f, 0.5f, 0.0f}, 2.0f, 15);

        // Longer than the `cd` of 2 s, so a producer that started on waking would already have
        // made a sun.
        h.Advance(3.0);
        EXPECT_TRUE(SunsOnField().empty()) << "a plant that is not put yields nothing";
        producer->OnPut();
        // 127 frames are 1.984375 s and the next one makes exactly 2 s. The frame length is exact
        // in binary, so the sun can be expected on that very frame.
        h.Step(127);  // 2 s less one frame
        EXPECT_TRUE(SunsOnField().empty());
        h.Step();
        ASSERT_EQ(SunsOnField().size(), 1u);
        Sun* sun = SunsOnField().front();
        EXPECT_EQ(sun->SunNum(), 15);
        EXPECT_FALSE(sun->isFall);
        h.Advance(game::ProductionSun::kSettleSeconds);
        const Vec3 rest = sun->Object().Position();
        EXPECT_NEAR(rest.x, -1.0f + producer->sunOffset.x, 1e-4f);
        EXPECT_NEAR(rest.y, 0.5f + producer->sunOffset.y, 1e-4f);
        EXPECT_FLOAT_EQ(sun->Object().LocalScale().x, 1.0f);

        const int before = TotalSun();
        // Count() was called once, before the loop, so the number keeps growing from case to case;
        // each case compares with its own starting value.
        const int arrived = Raised(E_EventType::E_SUN_FLY_END);
        Raise(stop.event);
        // No frame runs between the event and this check, so production must stop inside the event
        // itself.
        EXPECT_FALSE(producer->IsProducing());
        // Enough for the sun that is out to collect itself and fly, and for two more periods in
        // which a producer still running would have made new ones.
        h.Advance(sun->autoCollectTime + sun->flyTime + 2.0 * producer->cd);
        EXPECT_TRUE(SunsOnField().empty()) << "no new suns";
        EXPECT_EQ(Raised(E_EventType::E_SUN_FLY_END), arrived + 1) << "the one out still counts";
        EXPECT_EQ(TotalSun(), before + 15);
        // The next case makes a producer of its own, and one left here would be a second source of
        // suns.
        World().DestroyImmediate(&producer->Object());
    }
}

TEST_F(SunEconomyTest, TheSkyDropsFromTheGameBeginUntilTheBattleEndsAndItsSunsStillCount) {
    Count(E_EventType::E_SUN_FLY_END);
    for (const StopCase& stop : kStops) {
        SCOPED_TRACE(stop.name);
        engine::GameObject* sky = World().CreateObject("AutoProductionSun");
        sky->SetActive(false);
        auto* dropper = sky->AddComponent<game::AutoProductionSun>();
        dropper->cd = 0.25f;
        dropper->num = 40;
        dropper->sunObj = Component("SunDrop");
        // Woken only now, with its fields already set, like the plant's producer.
        sky->SetActive(true);

        // Four periods of 0.25 s pass without E_GAME_BEGIN, so waking alone must not start the
        // drops.
        h.Advance(1.0);
        EXPECT_TRUE(SunsOnField().empty()) << "nothing falls before the waves begin";
        Raise(E_EventType::E_GAME_BEGIN);
        // 0.25 s is 16 frames: after 15 the field is still empty and the 16th brings the first
        // sun.
        h.Step(15);
        EXPECT_TRUE(SunsOnField().empty());
        h.Step();  // 0.25 s
        ASSERT_EQ(SunsOnField().size(), 1u);
        Sun* first = SunsOnField().front();
        EXPECT_EQ(first->SunNum(), 40);
        EXPECT_TRUE(first->isFall);
        // Read in the frame the sun was made, before the fall has lowered it.
        EXPECT_FLOAT_EQ(first->Object().Position().y, dropper->createY);
        EXPECT_FLOAT_EQ(first->Object().LocalScale().x, game::AutoProductionSun::kSkySunScale);

        h.Advance(2.0);  // eight more; the first ones are still falling
        const std::vector<Sun*> out = SunsOnField();
        // 2.0 / 0.25 = 8 suns join the first one. Finding all nine also shows that none has
        // collected itself yet, which the numbers taken below depend on.
        EXPECT_EQ(out.size(), 9u);
        for (Sun* s : out) {
            EXPECT_GE(s->Object().Position().x, dropper->createMinX);
            EXPECT_LE(s->Object().Position().x, dropper->createManX);
        }
        const int before = TotalSun();
        const int arrived = Raised(E_EventType::E_SUN_FLY_END);
        Raise(stop.event);
        EXPECT_FALSE(dropper->IsDropping());
        // The ninth sun was made in the last frame of the two seconds, so it has nearly all its
        // waiting and flying ahead; the extra second leaves room for it.
        h.Advance(first->autoCollectTime + first->flyTime + 1.0);
        EXPECT_TRUE(SunsOnField().empty()) << "no new suns";
        EXPECT_EQ(Raised(E_EventType::E_SUN_FLY_END), arrived + 9) << "those out still count";
        EXPECT_EQ(TotalSun(), before + 9 * 40);
        World().DestroyImmediate(sky);
    }
}

TEST_F(SunEconomyTest, LeavingTheSceneWhileSunsFlyAndTheLabelCountsTouchesNothing) {
    Count(E_EventType::E_SUN_FLY_END);
    engine::GameObject* label = World().CreateObject("SunNum");
    label->AddComponent<engine::TextMesh>();
    label->AddComponent<game::SunText>();
    Sun* sun = MakeSun({0.0f, 0.0f, 0.0f}, 25, false);
    h.Step();
    sun->Move();
    SetSun(500);  // the label starts counting
    h.Step();
    // The flight and the count are both under way here. `sun`, `label` and `main` must not be used
    // after this call.
    World().DestroySceneObjects();
    // Runs far enough for leftover moves, counts or routines to act on the destroyed objects, if
    // any were still alive.
    h.Advance(2.0);
    // SetSun() changes the total by raising this same event, which is the one arrival heard. The
    // sun's flight, had it survived the scene, would have made it two.
    EXPECT_EQ(Raised(E_EventType::E_SUN_FLY_END), 1) << "only the test's own change was heard";
}

}  // namespace
