#pragma once
// The stages a run plays (`--stages A-B`): whoever gives the input — the bot (--autoplay), a
// script (--input) or a player in a window — the run follows the stages A, A+1, ..., B as they
// are entered from the stage list and prints one line for each on standard output when its
// battle is decided:
//
//   stage=3 result=won game_s=171.40 sun_spent=1225 plants=17 kills=25 hash=5c0ffee1badd00d5
//
//   game_s     game seconds from the battle's start (the waves' clock, E_GAME_BEGIN) to the end
//   sun_spent  the cost of every plant put on the lawn
//   plants     plants put on the lawn
//   kills      zombies of the waves that died on the lawn (by plant, mine or mower; not the ones
//              that walked into the house, not the line-up's)
//   hash       BattleHash of the battle at the end of the frame the battle was decided in
//
// A battle is decided by a zombie reaching the house (lost) or by the tap on the reward card
// (won). Once the last stage is decided and the launcher is back (its end panel's back button),
// the run ends with status 0. It ends with status 1, after a line on standard error, when a
// stage other than the next one is entered, when a stage cannot be entered (Fail, for the bot),
// when the game stalls (kStallSeconds of game time with no stage entered or decided), and when
// the run ends some other way (--frames, a closed window) before the last stage is decided. A stage
// left before it is decided (the card selection's back button) is not counted; it is expected
// again next. Game time stops while the game is paused, and so does the stall clock.
//
// Each decided stage also writes an info line to the log with its game time and wall time since
// it was entered and the process's peak RSS, and the last one a line with the whole run's game
// seconds per wall second (what bench/simspeed and bench/soak read).

#include <any>
#include <chrono>
#include <optional>
#include <string>

#include "engine/app/AppModule.h"
#include "game/GameOptions.h"
#include "game/core/Callback.h"

namespace engine {
class World;
}

namespace game {

class StageRun : public engine::AppModule {
public:
    static constexpr double kStallSeconds = 900.0;

    explicit StageRun(GameOptions::StageSpan span);
    ~StageRun() override;

    void Init(engine::World& world, const engine::AppOptions& options) override;
    bool EndFrame(engine::World& world) override;
    void Shutdown(engine::World& world) override;
    const char* Name() const override { return "Stage run"; }

    // Ends the run as failed: "lawnguard: <why>" on standard error and in the log, status 1.
    // The first failure of a run is the one told.
    static void Fail(engine::World& world, const std::string& why);

    // The stage the run expects next; 0 once every stage has been decided.
    int NextStage() const { return next_; }

private:
    struct Battle {
        int stage = 0;
        double beganAt = -1.0;  // game time of E_GAME_BEGIN
        int sunSpent = 0;
        int plants = 0;
        std::optional<bool> won{};  // decided: won or lost
        double decidedAt = 0.0;
        double enteredAt = 0.0;  // game time of E_SELECT_STAGE
        std::chrono::steady_clock::time_point enteredWall{};
    };

    void OnSelectStage(int id);
    void OnGameBegin();
    void OnPutPlant(int plantId);
    void Decide(bool won);
    void Report(engine::World& world);

    GameOptions::StageSpan span_;
    int next_ = 0;  // 0: every stage decided
    std::optional<Battle> battle_;
    double lastProgress_ = 0.0;  // game time of the last stage entered or decided
    engine::World* world_ = nullptr;
    // The listeners on the bus, kept to remove them with the module.
    Callback<int> onSelectStage_;
    Callback<> onGameBegin_;
    Callback<std::any> onPutPlant_;
    Callback<> onGameOver_;
    Callback<> onStagePass_;
    double firstGameTime_ = 0.0;  // when the run began, for the speed line at its end
    std::chrono::steady_clock::time_point firstWall_{};
    static inline bool failed_ = false;  // this run has failed (Fail)
};

}  // namespace game
