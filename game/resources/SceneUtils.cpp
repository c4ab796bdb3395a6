/*
 * Wraps a scene load so that the panels of the scene being left are dealt with before the caller's
 * own callback runs. A callback that shows a panel therefore acts after the clean-up.
 */
#include "game/resources/SceneUtils.h"

#include "game/resources/SceneMgr.h"
#include "game/ui/UIMgr.h"

namespace game {

void SceneUtils::OpenScene(EScene eScene, const std::function<void()>& callBack) {
    // The lambda holds its own copy of callBack, not a reference to the caller's argument.
    SceneMgr::Instance().LoadScene(SceneName(eScene), [eScene, callBack] {
        HideScenePanels(eScene);
        if (callBack) callBack();
    });
}

void SceneUtils::HideScenePanels(EScene eScene) {
    // By class name: the battle's panels are not all in the game yet.
    static constexpr const char* kLauncherCleanUp[] = {"GamePanel", "GetNewPlantPanel",
                                                       "GameOverPanel"};
    static constexpr const char* kGameCleanUp[] = {"BeginPanel", "StagePanel"};
    UIMgr& ui = UIMgr::Instance();
    // The list is chosen by the scene being entered; a value other than these two hides nothing.
    if (eScene == EScene::Launcher) {
        for (const char* name : kLauncherCleanUp)
            ui.HidePanel(name, true);
    } else if (eScene == EScene::Game) {
        for (const char* name : kGameCleanUp)
            ui.HidePanel(name, true);
    }
}

}  // namespace game
