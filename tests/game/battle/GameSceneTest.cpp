// The battle scene as shipped: every object the battle controller, the shovel, the toggles and
// the camera refer to is there and wired, and the scene starts as a battle starts (highlights
// and banner hidden, both labels kinds off, the camera on the lawn about to pan to the yard).
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/SceneManager.h"
#include "game/battle/CameraMove.h"
#include "game/battle/GameMain.h"
#include "game/battle/HpControl.h"
#include "game/battle/ShovelControl.h"
#include "game/core/EventCenter.h"
#include "game/data/StageManager.h"
#include "tests/game/battle/BattleTest.h"

namespace battle_test {
namespace {

class GameSceneTest : public BattleTest {};

TEST_F(GameSceneTest, TheShippedSceneHoldsTheBattleFieldWiredAndReadsWithoutErrors) {
    game::StageManager::Instance();  // the battle of stage 1, as the stage list opens it
    game::EventCenter::Instance().EventTrigger(game::E_EventType::E_SELECT_STAGE, 1);
    engine::LogCapture log;
    ASSERT_TRUE(World().Scenes().LoadSceneNow("GameScene"));
    h.Step(2);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << "a broken reference or missing art";

    game::GameMain* main = game::GameMain::Instance();
    ASSERT_NE(main, nullptr);
    for (const engine::ObjectRef* node :
         {&main->zombieNode, &main->bulletNode, &main->plantNode, &main->sunNode, &main->sunNumNode,
          &main->gameOverNode, &main->rowSelectEffect, &main->colSelectEffect}) {
        EXPECT_TRUE(*node);
    }
    engine::Camera* camera = engine::Camera::Main(World());
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(main->mainCamera.Get(), camera);
    EXPECT_NE(camera->Object().GetComponent<game::CameraMove>(), nullptr);
    EXPECT_FLOAT_EQ(camera->Object().Position().x, game::CameraMove::kLawnX);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 3.0f);

    EXPECT_FALSE(main->rowSelectEffect->ActiveSelf());
    EXPECT_FALSE(main->colSelectEffect->ActiveSelf());
    EXPECT_FALSE(main->gameOverNode->ActiveSelf());
    EXPECT_NE(main->gameOverNode->GetComponentInChildren<engine::TextMesh>(true), nullptr);

    // The sun counter's label sits beside the point suns fly to.
    engine::GameObject* counter = main->sunNumNode->Parent();
    ASSERT_NE(counter, nullptr);
    ASSERT_NE(counter->FindChild("SunText"), nullptr);
    EXPECT_NE(counter->FindChild("SunText")->GetComponent<engine::TextMesh>(), nullptr);

    // The shovel arrives with the card bar and rests where the bar's slide leaves it.
    game::ShovelControl* shovel = World().FindComponent<game::ShovelControl>();
    ASSERT_NE(shovel, nullptr);
    EXPECT_FALSE(shovel->HasRestingPlace());
    EXPECT_GT(shovel->Object().Position().y, 3.0f) << "above the view with the bar";
    game::EventCenter::Instance().EventTrigger(game::E_EventType::E_GAME_BEGIN);
    ASSERT_TRUE(h.StepUntil([&] { return shovel->HasRestingPlace(); }, 2.0));
    EXPECT_NEAR(shovel->NormalPos().x, 0.18f, 1e-4f);
    EXPECT_NEAR(shovel->NormalPos().y, 2.33f, 1e-4f);
    int toggles = 0;
    bool plants = false;
    bool zombies = false;
    for (engine::GameObject* root : World().Roots()) {
        for (game::HpControl* toggle : root->GetComponentsInChildren<game::HpControl>(true)) {
            ++toggles;
            ASSERT_TRUE(toggle->tips);
            EXPECT_EQ(toggle->tips->text, toggle->plantHp ? "显示植物HP" : "显示僵尸HP");
            (toggle->plantHp ? plants : zombies) = true;
        }
    }
    EXPECT_EQ(toggles, 2);
    EXPECT_TRUE(plants && zombies);
}

}  // namespace
}  // namespace battle_test
