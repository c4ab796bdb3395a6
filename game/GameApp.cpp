#include "game/GameApp.h"

#include <cstdio>
#include <string>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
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
    std::string error;
    if (!engine::AppOptions::Parse(argc, argv, options, error)) {
        std::fprintf(stderr, "lawnguard: %s\n", error.c_str());
        return 2;
    }
    if (options.showHelp) {
        std::fputs(engine::AppOptions::UsageText("lawnguard").c_str(), stdout);
        return 0;
    }
    if (options.showVersion) {
        std::printf("Lawnguard %s\n", engine::Application::Version().c_str());
        return 0;
    }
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
