#include "game/GameApp.h"

#include <cstdio>
#include <exception>
#include <string>

#include "engine/app/Application.h"
#include "engine/app/CommandLine.h"
#include "engine/routine/Routine.h"
#include "engine/scene/SceneManager.h"
#include "game/GameOptions.h"
#include "game/audio/RegisterAudio.h"
#include "game/battle/RegisterBattle.h"
#include "game/combat/RegisterCombat.h"
#include "game/core/FailureTexts.h"
#include "game/core/MonoMgr.h"
#include "game/core/PoolObj.h"
#include "game/resources/RegisterResources.h"
#include "game/ui/RegisterUI.h"
#include "game/ui/StageEntry.h"
#include "game/ui/UIMgr.h"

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

// --stage N: the launcher's first frame applies its settings (the control mode, the volumes,
// unlockAllStage) as every run does; then the stage is entered as its stage-list entry would
// enter it, or the run ends with status 2 when the list would not show it. The launcher's own
// panels are still loading then and are dropped with the switch (the naming panel too: the
// player came for the battle).
engine::Routine EnterStageAtStart(int stage) {
    co_await engine::NextFrame{};
    std::string why;
    if (!StageEntry::IsListed(stage, &why)) {
        std::fprintf(stderr, "lawnguard: --stage %d refused: %s\n", stage, why.c_str());
        if (engine::Application* app = engine::Application::Current()) app->SetExitCode(2);
        if (engine::World* world = engine::World::Current()) world->RequestQuit();
        co_return;
    }
    UIMgr::Instance().HidePanel("RenamePanel", true);
    StageEntry::Enter(stage);
}
}  // namespace

int RunLawnguard(int argc, char** argv) {
    engine::AppOptions options;
    GameOptions& gameOptions = GameOptions::Current();
    try {
        engine::CommandLine cli(options,
                                {.program = "lawnguard",
                                 .about = "Lawnguard: hold the lawn against waves of zombies.",
                                 .version = "Lawnguard " + engine::Application::Version()});
        gameOptions = GameOptions{};  // a run in the same process starts from the defaults
        gameOptions.Declare(cli.Parser());
        if (const auto status = cli.Parse(argc, argv)) return *status;
    } catch (const std::exception& e) {
        // Two layers declaring one option, say: a programming error, found before anything runs.
        std::fprintf(stderr, "lawnguard: the command line could not be read: %s\n", e.what());
        return 1;
    }
    if (gameOptions.stage && !options.scene.empty()) {
        std::fprintf(stderr, "lawnguard: --stage and --scene cannot be given together\n");
        return 2;
    }
    const std::string scene = options.scene.empty() ? kDefaultScene : options.scene;
    const engine::FailureNotice notice{.title = FailureTexts::kTitle,
                                       .unexpected = FailureTexts::kUnexpected,
                                       .button = FailureTexts::kClose};
    return engine::Application::Main(options, notice, [&scene, &gameOptions](engine::World& world) {
        RegisterGameTypes();
        // The scene manager has logged why; the player is told, and the run ends.
        if (!world.Scenes().LoadSceneNow(scene)) {
            world.Fail(FailureTexts::kMissingScene);
            return;
        }
        if (gameOptions.stage)
            MonoMgr::Instance().StartRoutine(EnterStageAtStart(*gameOptions.stage));
    });
}

}  // namespace game
