/*
 * Turns battle events into one result line per stage and ends the run with a status. The bus
 * callbacks only note facts in battle_; EndFrame does the printing through Report, which also
 * moves next_ to the following stage, so a decision made in the middle of a frame is reported when
 * that frame ends. next_ serves both as the check on the stage being entered and, at 0, as the
 * mark that the stages are done. Failures go through the static Fail, whose flag is shared by all
 * instances.
 */
#include "game/bot/StageRun.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "game/bot/BattleHash.h"
#include "game/combat/ZombieManager.h"
#include "game/core/EventCenter.h"
#include "game/data/PlantInfo.h"
#include "game/data/PlantUtils.h"
#include "game/resources/EScene.h"

namespace game {

namespace {
// Linux gives ru_maxrss in kilobytes, the unit the log line prints; a failed call reads as 0.
long PeakRssKb() {
    rusage usage{};
    return getrusage(RUSAGE_SELF, &usage) == 0 ? usage.ru_maxrss : 0;
}
}  // namespace

StageRun::StageRun(GameOptions::StageSpan span) : span_(span), next_(span.first) {
    // The flag is static and outlives an instance, so a second run in the same process has to
    // clear it or its own failure would go untold.
    failed_ = false;
}

StageRun::~StageRun() {
    // The callbacks capture this, so they must be off the bus before the object is gone.
    EventCenter& events = EventCenter::Instance();
    events.RemoveEventListener(E_EventType::E_SELECT_STAGE, onSelectStage_);
    events.RemoveEventListener(E_EventType::E_GAME_BEGIN, onGameBegin_);
    events.RemoveEventListener(E_EventType::E_PUT_PLANT_MAP, onPutPlant_);
    events.RemoveEventListener(E_EventType::E_GAME_OVER, onGameOver_);
    events.RemoveEventListener(E_EventType::E_PLAYER_STAGE_PASS, onStagePass_);
}

void StageRun::Init(engine::World& world, const engine::AppOptions& /*options*/) {
    world_ = &world;
    firstGameTime_ = world.Time().time;
    firstWall_ = std::chrono::steady_clock::now();
    // The payload kinds are the ones the game's own listeners use (the bus keeps one per event).
    onSelectStage_ = Callback<int>([this](int id) { OnSelectStage(id); });
    onGameBegin_ = Callback<>([this] { OnGameBegin(); });
    onPutPlant_ = Callback<std::any>([this](const std::any& id) {
        // The pointer form of any_cast yields null for a payload of another type, which is then
        // ignored instead of throwing.
        if (const int* plantId = std::any_cast<int>(&id)) OnPutPlant(*plantId);
    });
    onGameOver_ = Callback<>([this] { Decide(false); });
    onStagePass_ = Callback<>([this] { Decide(true); });
    EventCenter& events = EventCenter::Instance();
    events.AddEventListener(E_EventType::E_SELECT_STAGE, onSelectStage_);
    events.AddEventListener(E_EventType::E_GAME_BEGIN, onGameBegin_);
    events.AddEventListener(E_EventType::E_PUT_PLANT_MAP, onPutPlant_);
    events.AddEventListener(E_EventType::E_GAME_OVER, onGameOver_);
    events.AddEventListener(E_EventType::E_PLAYER_STAGE_PASS, onStagePass_);
}

void StageRun::Fail(engine::World& world, const std::string& why) {
    if (failed_) return;  // the first failure is the one told
    failed_ = true;
    std::fprintf(stderr, "lawnguard: %s\n", why.c_str());
    std::fflush(stderr);
    engine::Log::Error(why);
    if (engine::Application* app = engine::Application::Current()) app->SetExitCode(1);
    world.RequestQuit();
}

void StageRun::Shutdown(engine::World& world) {
    // The run ended (--frames, a closed window, a script that stopped) with stages to play.
    if (next_ != 0 && !failed_ && !world.Failed()) {
        // A run of 3-5 closed during stage 4 fails here naming 4; once stage 5 has been reported
        // next_ is 0 and closing the window is no failure.
        Fail(world, "the run ended before stage " + std::to_string(next_) + " was decided");
    }
}

void StageRun::OnSelectStage(int id) {
    if (world_ == nullptr || world_->QuitRequested()) return;
    if (next_ == 0 || id != next_) {
        Fail(*world_,
             next_ == 0 ? "stage " + std::to_string(id) + " entered after the last stage of the run"
                        : "stage " + std::to_string(id) + " entered where stage " +
                              std::to_string(next_) + " was next");
        return;
    }
    // A stage entered again after it was left undecided starts over.
    battle_ = Battle{};
    battle_->stage = id;
    battle_->enteredAt = world_->Time().time;
    battle_->enteredWall = std::chrono::steady_clock::now();
    // Entering restarts the stall clock, so a battle has its own 900 game seconds to be decided.
    lastProgress_ = world_->Time().time;
}

void StageRun::OnGameBegin() {
    if (battle_ && battle_->beganAt < 0.0) battle_->beganAt = world_->Time().time;
}

void StageRun::OnPutPlant(int plantId) {
    // won is an optional, so this asks whether the battle is decided, lost ones included; plants
    // put after that do not count.
    if (!battle_ || battle_->won) return;
    ++battle_->plants;
    if (const auto info = PlantUtils::GetPlantInfoById(plantId)) battle_->sunSpent += info->costSun;
}

void StageRun::Decide(bool won) {
    if (!battle_ || battle_->won) return;  // the first decision stands
    battle_->won = won;
    battle_->decidedAt = world_->Time().time;
}

void StageRun::Report(engine::World& world) {
    const Battle& b = *battle_;
    // A battle decided without a begin event reports game_s=0.00. Entered at 10, begun at 25 and
    // decided at 100 gives game_s=75.00, while the log line below counts from the entry and says
    // 90.0.
    const double began = b.beganAt < 0.0 ? b.decidedAt : b.beganAt;
    const int kills = ZombieManager::Instance().KilledCount();
    std::printf("stage=%d result=%s game_s=%.2f sun_spent=%d plants=%d kills=%d hash=%s\n", b.stage,
                *b.won ? "won" : "lost", b.decidedAt - began, b.sunSpent, b.plants, kills,
                BattleHash::Hex(BattleHash::Of(world)).c_str());
    std::fflush(stdout);
    // For the benchmarks (bench/simspeed, bench/soak): how fast the stage ran and what the
    // process needed so far. The wall clock is read for this line only; nothing plays by it.
    const auto now = std::chrono::steady_clock::now();
    char line[200];
    std::snprintf(line, sizeof line,
                  "stage %d decided: %.1f game seconds in %.3f s of wall time, peak RSS %ld KB",
                  b.stage, world.Time().time - b.enteredAt,
                  std::chrono::duration<double>(now - b.enteredWall).count(), PeakRssKb());
    engine::Log::Info(line);
    // With the span 3-5, stage 3 leads to 4 and stage 5 to 0.
    next_ = b.stage < span_.last ? b.stage + 1 : 0;
    lastProgress_ = world.Time().time;
    if (next_ == 0) {
        std::snprintf(line, sizeof line,
                      "stages %d-%d: %.1f game seconds in %.3f s of wall time: game seconds per "
                      "wall second: %.0f",
                      span_.first, span_.last, world.Time().time - firstGameTime_,
                      std::chrono::duration<double>(now - firstWall_).count(),
                      (world.Time().time - firstGameTime_) /
                          std::max(1e-9, std::chrono::duration<double>(now - firstWall_).count()));
        engine::Log::Info(line);
    }
}

bool StageRun::EndFrame(engine::World& world) {
    if (world.QuitRequested()) return false;
    // Stage 0 marks a battle already reported. battle_ itself stays, so late events are still
    // recognised as coming after the decision.
    if (battle_ && battle_->won && battle_->stage != 0) {
        Report(world);
        battle_->stage = 0;  // reported; the battle's scene may still be up
    }
    const bool inLauncher = world.Scenes().ActiveSceneName() == SceneName(EScene::Launcher);
    if (next_ == 0 && inLauncher) {
        world.RequestQuit();
        return false;
    }
    // The clock also runs after the last stage, so a run whose launcher never comes back fails
    // after 900 s rather than waiting for ever.
    if (world.Time().time - lastProgress_ > kStallSeconds) {
        Fail(world, "the run stalled: nothing happened for " +
                        std::to_string(static_cast<int>(kStallSeconds)) +
                        " s of game time (next stage " + std::to_string(next_) + ")");
    }
    return false;
}

}  // namespace game
