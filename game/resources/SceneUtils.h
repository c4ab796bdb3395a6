#pragma once
// The one way the game switches scenes. The UI canvas and its panels outlive scenes, so the
// panels that belong to the scene being left are hidden and destroyed on the way:
//
//   SceneUtils::OpenScene(EScene::Game);                               // from the stage list
//   SceneUtils::OpenScene(EScene::Launcher, [] { /* show StagePanel */ });
//
// OpenScene asks SceneMgr.LoadScene for the scene of eScene; its completion (inside the call,
// before the new scene exists) runs the panel clean-up, then callBack (none is allowed).
// Clean-up, each panel hidden with destroy set, in this order:
//   Launcher: GamePanel, GetNewPlantPanel, GameOverPanel
//   Game:     BeginPanel, StagePanel
//
// HideScenePanels asks the UI manager (UIMgr::HidePanel by class name, since the battle's panel
// classes are not all known here); a panel that is not shown is left alone.

#include <functional>

#include "game/resources/EScene.h"

namespace game {

class SceneUtils {
public:
    static void OpenScene(EScene eScene, const std::function<void()>& callBack = {});

private:
    // Hides and destroys the panels of the scene being left when eScene is entered (see above).
    static void HideScenePanels(EScene eScene);
};

}  // namespace game
