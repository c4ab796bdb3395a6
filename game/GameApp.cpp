#include "game/GameApp.h"

#include <string>

#include "engine/app/Application.h"
#include "engine/app/CommandLine.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "game/GameOptions.h"
#include "game/audio/RegisterAudio.h"
#include "game/battle/RegisterBattle.h"
#include "game/combat/RegisterCombat.h"
#include "game/core/PoolObj.h"
#include "game/resources/RegisterResources.h"
#include "game/ui/RegisterUI.h"

namespace game {
namespace {
// The scene the program opens when --scene is not given: the launcher.
constexpr const char* kDefaultScene = "LaunchScene";

// The game's component types and resource types, so scene and template files can use them: one
// registration function per subsystem.
void RegisterGameTypes() {
    PoolObj::Register();
    RegisterAudio();
    RegisterBattle();
    RegisterCombat();
    RegisterResources();
    RegisterUI();
}
}  // namespace

int RunLawnguard(int argc, char** argv) {
    engine::AppOptions options;
    engine::CommandLine cli(options, {.program = "lawnguard",
                                      .about = "Lawnguard: hold the lawn against waves of zombies.",
                                      .version = "Lawnguard " + engine::Application::Version()});
    GameOptions& gameOptions = GameOptions::Current();
    gameOptions = GameOptions{};  // a run in the same process starts from the defaults
    gameOptions.Declare(cli.Parser());
    if (const auto status = cli.Parse(argc, argv)) return *status;
    RegisterGameTypes();
    engine::Application app(options);
    const std::string scene = options.scene.empty() ? kDefaultScene : options.scene;
    return app.Run([&scene](engine::World& world) {
        if (!world.Scenes().LoadSceneNow(scene)) {
            engine::Log::Error("Start scene '" + scene + "' could not be opened");
        }
    });
}

}  // namespace game
