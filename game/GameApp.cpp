#include "game/GameApp.h"

#include <charconv>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "engine/app/Application.h"
#include "engine/app/CommandLine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/InputRecorder.h"
#include "engine/routine/Routine.h"
#include "engine/scene/SceneManager.h"
#include "game/GameOptions.h"
#include "game/audio/RegisterAudio.h"
#include "game/battle/RegisterBattle.h"
#include "game/bot/AutoplayBot.h"
#include "game/bot/StageRun.h"
#include "game/combat/RegisterCombat.h"
#include "game/core/FailureTexts.h"
#include "game/core/MonoMgr.h"
#include "game/core/PoolObj.h"
#include "game/data/GameDataMgr.h"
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
// The game's options that do not go together (nothing when they all do).
const char* RefusedCombination(const engine::AppOptions& options, const GameOptions& game) {
    if (game.autoplay && game.stage) return "--autoplay and --stage cannot be given together";
    if (game.autoplay && !options.scene.empty())
        return "--autoplay and --scene cannot be given together";
    if (game.stages && game.stage) return "--stages and --stage cannot be given together";
    if (game.stages && !options.scene.empty())
        return "--stages and --scene cannot be given together";
    if (game.strategy != GameOptions::Strategy::Default && !game.autoplay)
        return "--strategy needs --autoplay";
    return nullptr;
}

// Every stage of the table, first to last (the table is read here, blocking, as the game's
// first lookup would read it).
GameOptions::StageSpan AllStages() {
    const auto& stages = GameDataMgr::Instance().stageData.stageInfoList;
    return {.first = 1, .last = stages.empty() ? 1 : stages.back()->id};
}

// --record FILE: what reaches the input, for the life of the run. The first line tells how to
// replay it: the same seed and frame time (and stages) with --input FILE.
class RecordModule : public engine::AppModule {
public:
    RecordModule(std::string path, std::optional<GameOptions::StageSpan> stages)
        : path_(std::move(path)), stages_(stages) {}

    void Init(engine::World& world, const engine::AppOptions& options) override {
        std::string header =
            "# --seed " + std::to_string(options.seed.value_or(engine::Random::kDefaultSeed));
        if (options.fixedDt > 0.0) {
            char step[32];
            const auto [end, ec] = std::to_chars(step, step + sizeof step, options.fixedDt);
            header += " --fixed-dt " + std::string(step, ec == std::errc() ? end : step);
        } else {
            engine::Log::Warning(
                "--record without --fixed-dt: frames took the time they took, so a replay plays "
                "the same input on different frame times and need not end the same way");
        }
        if (stages_) {
            header +=
                " --stages " + std::to_string(stages_->first) + "-" + std::to_string(stages_->last);
        }
        recorder_ = std::make_unique<engine::InputRecorder>(world, path_, header);
        if (!recorder_->Ok()) FailRun();
    }
    void Shutdown(engine::World& /*world*/) override { recorder_.reset(); }
    const char* Name() const override { return "Input record"; }

private:
    std::string path_;
    std::optional<GameOptions::StageSpan> stages_;
    std::unique_ptr<engine::InputRecorder> recorder_;
};

// The run's own modules: the record, the stages' report and the bot, in that order, so the
// record hears the bot's input like any other and the report sees each frame after the bot.
void AddRunModules(const GameOptions& game) {
    engine::Application* app = engine::Application::Current();
    if (app == nullptr) return;
    std::optional<GameOptions::StageSpan> stages = game.stages;
    if (game.autoplay && !stages) stages = AllStages();
    if (!game.record.empty()) app->AddModule(std::make_unique<RecordModule>(game.record, stages));
    if (stages) app->AddModule(std::make_unique<StageRun>(*stages));
    if (game.autoplay) app->AddModule(std::make_unique<AutoplayBot>(game.strategy, *stages));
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
    if (const char* why = RefusedCombination(options, gameOptions)) {
        std::fprintf(stderr, "lawnguard: %s\n", why);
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
        AddRunModules(gameOptions);
    });
}

}  // namespace game
