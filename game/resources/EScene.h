#pragma once
// The game's two scenes, by the names of their files in the data folder's scenes/.

#include <cstdint>
#include <string>

namespace game {

enum class EScene : int32_t {
    Launcher = 0,  // "LaunchScene": the title, the naming panel and the stage list
    Game = 1,      // "GameScene": the lawn and the battle
};

// The scene name loaded for eScene.
std::string SceneName(EScene eScene);

}  // namespace game
