#include "game/resources/SceneUtils.h"

#include "game/resources/SceneMgr.h"

namespace game {

void SceneUtils::OpenScene(EScene eScene, const std::function<void()>& callBack) {
    SceneMgr::Instance().LoadScene(SceneName(eScene), [eScene, callBack] {
        HideScenePanels(eScene);
        if (callBack) callBack();
    });
}

void SceneUtils::HideScenePanels(EScene) {
    // The UI manager's step; see SceneUtils.h.
}

}  // namespace game
