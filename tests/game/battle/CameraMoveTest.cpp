// The opening camera pan: a wait of 1 s of real time, a 1 s move to the stop, then what follows
// (the card selection panel, the start of the battle, nothing on defeat); and a camera that goes
// mid-pan leaves no timer, tween or callback behind.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "game/battle/CameraMove.h"
#include "game/core/EventCenter.h"
#include "game/core/TimerMgr.h"
#include "game/ui/UIMgr.h"
#include "tests/game/battle/BattleTest.h"

namespace battle_test {
namespace {

using game::E_EventType;

class CameraMoveTest : public BattleTest {
protected:
    void SetUp() override {
        NewCamera();
        game::EventCenter::Instance().AddEventListener(E_EventType::E_GAME_BEGIN_CAMERA_MOVE_END,
                                                       game::Callback<>([this] { ++moveEnds; }));
    }
    void NewCamera() {
        camera = World().CreateObject("Main Camera");
        camera->SetTag(engine::Camera::kMainCameraTag);
        camera->SetPosition({-0.5f, 0.0f, -10.0f});
        camera->AddComponent<engine::Camera>();
        camera->AddComponent<game::CameraMove>();
    }
    float X() const { return camera->Position().x; }
    static bool PanelAsked() { return game::UIMgr::Instance().HasEntry("GamePanel"); }
    static int TimersLeft() {
        int n = 0;
        for (int id = 1; id < 64; ++id)
            n += game::TimerMgr::Instance().FindTimer(id) != nullptr ? 1 : 0;
        return n;
    }

    engine::LogCapture log;
    engine::GameObject* camera = nullptr;
    int moveEnds = 0;
};

// The waits run on the game's timers, which tick every 0.1 s at frame granularity: each stage of
// a pan is checked with that much room on either side.
TEST_F(CameraMoveTest, TheOpeningPansToTheYardThenAsksForTheCardSelection) {
    h.Advance(0.85);
    EXPECT_FLOAT_EQ(X(), -0.5f) << "a second's wait first";
    h.Advance(0.65);
    EXPECT_GT(X(), -0.4f);
    EXPECT_LT(X(), 1.6f);
    EXPECT_FALSE(PanelAsked());
    ASSERT_TRUE(h.StepUntil([&] { return X() == game::CameraMove::kYardX; }, 1.0));
    EXPECT_GE(World().Time().realTime, 1.9 - 1e-6);
    EXPECT_FLOAT_EQ(camera->Position().y, 0.0f);
    EXPECT_FLOAT_EQ(camera->Position().z, -10.0f);
    h.Step(3);
    EXPECT_TRUE(PanelAsked());
    EXPECT_EQ(moveEnds, 0);
}

TEST_F(CameraMoveTest, StartAndDefeatPanAfterASecondAndOnlyTheStartRaisesItsEnd) {
    struct Case {
        E_EventType event;
        float x;
        int moveEnds;
    };
    const Case cases[] = {{E_EventType::E_START_GAME, game::CameraMove::kLawnX, 1},
                          {E_EventType::E_GAME_OVER, game::CameraMove::kHouseX, 0}};
    ASSERT_TRUE(h.StepUntil([&] { return X() == game::CameraMove::kYardX; }, 3.0));
    for (const Case& c : cases) {
        moveEnds = 0;
        const float from = X();
        const double start = World().Time().realTime;
        game::EventCenter::Instance().EventTrigger(c.event);
        h.Advance(0.85);
        EXPECT_FLOAT_EQ(X(), from);
        h.Advance(0.9);
        EXPECT_NE(X(), from);
        EXPECT_EQ(moveEnds, 0);
        ASSERT_TRUE(h.StepUntil([&] { return X() == c.x; }, 1.0));
        EXPECT_GE(World().Time().realTime - start, 1.9 - 1e-6);
        h.Step();  // the tween may report its end a frame after it reached its value
        EXPECT_EQ(moveEnds, c.moveEnds);
    }
}

TEST_F(CameraMoveTest, ACameraGoneMidPanLeavesNothingRunning) {
    for (const double at : {0.5, 1.5}) {  // waiting, then moving
        if (camera == nullptr) NewCamera();
        log.Clear();
        h.Advance(at);
        World().DestroyImmediate(camera);
        camera = nullptr;
        EXPECT_EQ(TimersLeft(), 0);
        h.Advance(2.0);
        EXPECT_FALSE(PanelAsked()) << at;
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << at;
    }
}

}  // namespace
}  // namespace battle_test
