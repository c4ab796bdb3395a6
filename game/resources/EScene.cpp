/*
 * Maps a scene value to its scene name; any value other than Game gives "LaunchScene".
 */
#include "game/resources/EScene.h"

namespace game {

std::string SceneName(EScene eScene) {
    return eScene == EScene::Game ? "GameScene" : "LaunchScene";
}

}  // namespace game
