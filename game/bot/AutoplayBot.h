#pragma once
// `lawnguard --autoplay`: a bot that plays stages through the player's input path. Before every
// frame it looks at the screen and the world (BattleView, the panels on show) and, when it has
// something to do, feeds pointer events and typed text in design space into the world's Input
// (BotPointer), exactly where the window and --input feed theirs: its taps press the same
// buttons, cards, suns and cells a player's would, an input record hears them like any other,
// and it never calls the game to act. Beside the script player, it is the other producer of
// input.
//
// What it does, screen by screen (one action, then a short pause, kActionSeconds, as a quick
// player's hand would need):
//   naming panel    taps the field, types a name, taps "btnOK"
//   title           taps "btnBegin"
//   stage list      taps the next stage of the run (scrolling the list by a drag when the entry
//                   lies outside it); a stage the list does not show ends the run as failed
//   card selection  fills the bar with its hand (BattleStrategy::ChooseHand), taking out any card
//                   that is not in it, then taps "btnBegin"
//   battle          BattleStrategy::Decide: taps suns and the reward card; puts a plant by tapping
//                   its card and then its cell once the plant is held (drag mode: pressing the
//                   card, moving to the cell and releasing there); a plant held with no plan is
//                   let go with the secondary button
//   end panels      taps "btnBack"
// A paused game (time scale 0) is left alone: the bot never resumes a pause it did not make, and
// does nothing while it lasts. After the last stage of the run it stays idle (StageRun ends the
// run once the launcher is back).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/AppModule.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/GameOptions.h"
#include "game/bot/BattleStrategy.h"
#include "game/bot/BattleView.h"
#include "game/bot/PlantRoles.h"
#include "game/core/Callback.h"

namespace engine {
class Canvas;
class GameObject;
class World;
}  // namespace engine

namespace game {

class BotPointer;
class GameMain;

class AutoplayBot : public engine::AppModule {
public:
    static constexpr double kActionSeconds = 0.15;  // game time between two actions
    static constexpr double kLookSeconds = 0.1;     // game time between two looks, idle
    static constexpr double kSettleSeconds = 0.6;   // a new screen is looked at this long first
    static constexpr const char* kPlayerName = "园丁小机";

    AutoplayBot(GameOptions::Strategy strategy, GameOptions::StageSpan stages);
    ~AutoplayBot() override;

    void Init(engine::World& world, const engine::AppOptions& options) override;
    void BeginFrame(engine::World& world) override;
    const char* Name() const override { return "Autoplay"; }

private:
    enum class Screen { None, Naming, Title, StageList, CardSelection, Battle, EndPanel };

    Screen Look(engine::World& world);
    // The panel of class T on show in the UI (a direct child of one of the canvas's layers).
    template <class T>
    T* Panel(engine::World& world);
    // One screen's turn; true when it acted (the next action waits kActionSeconds).
    bool Naming(engine::World& world);
    bool Title(engine::World& world);
    bool StageList(engine::World& world);
    bool CardSelection(engine::World& world);
    bool Battle(engine::World& world);
    bool EndPanel(engine::World& world);
    // Continues a plant being put; true while it is under way.
    bool Placing(engine::World& world);
    bool TapControl(const engine::GameObject* control);
    // One line in the log for each plant put (info level): when, with how much sun, what, where.
    void Trace(engine::World& world, const BotAction& a) const;

    GameOptions::Strategy strategy_;
    GameOptions::StageSpan stages_;
    int target_ = 0;                    // the stage to play next; past stages_.last when done
    int entered_ = 0;                   // the stage whose battle was last seen
    engine::Ref<GameMain> battleSeen_;  // that battle's controller
    std::optional<PlantRoles> roles_;
    std::unique_ptr<BattleStrategy> battle_;
    std::unique_ptr<BotPointer> pointer_;
    Screen screen_ = Screen::None;
    double screenSince_ = 0.0;  // game time the current screen was first seen
    double nextActionAt_ = 0.0;
    int namingStep_ = 0;
    double wavesBeganAt_ = -1.0;
    Callback<> onGameBegin_;
    engine::Ref<engine::Canvas> canvas_;  // the UI's canvas, once the game has made it
    BattleView::Cache sight_;             // what a battle's views keep from one look to the next

    // A plant being put: the card was tapped (or pressed, in drag mode) and the bot waits for the
    // plant to follow the pointer before it taps (or releases over) the cell.
    struct Placement {
        BotAction action;
        uint64_t deadline = 0;  // frame by which the plant must be held
        bool moved = false;     // drag mode: the pointer is over the cell, the release is next
    };
    std::optional<Placement> placing_;
    // A drag of the stage list under way: the points still to move through.
    std::vector<engine::Vec2> drag_;
};

}  // namespace game
