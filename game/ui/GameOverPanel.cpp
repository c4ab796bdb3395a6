/*
 * Answers the defeat panel's back button by opening the launcher scene and showing the stage list.
 */
#include "game/ui/GameOverPanel.h"

#include "engine/core/ComponentType.h"
#include "game/resources/SceneUtils.h"
#include "game/ui/StagePanel.h"
#include "game/ui/UIMgr.h"

namespace game {

void GameOverPanel::Register() {
    engine::RegisterComponent<GameOverPanel>("GameOverPanel");
}

void GameOverPanel::BackToStageList() {
    // The callback captures nothing, because the switch's clean-up asks for GameOverPanel to be
    // destroyed before it runs.
    SceneUtils::OpenScene(EScene::Launcher,
                          [] { UIMgr::Instance().ShowPanel<StagePanel>(E_UILayer::Middle); });
}

void GameOverPanel::ClickBtn(const std::string& btnName) {
    BasePanel::ClickBtn(btnName);
    if (btnName == "btnBack") BackToStageList();
}

}  // namespace game
