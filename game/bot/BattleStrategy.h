#pragma once
// How the bot plays: the hand it picks and, moment by moment, the one thing it does next in a
// battle, decided from a BattleView and what it knows of the plants (PlantRoles). The bot module
// (AutoplayBot) turns the decision into taps.
//
// The hand: every plant owned when they fit (at most 8); otherwise two sun makers, the mine, two
// blockers, the converter when the hand has a plain line shooter to convert and room for three
// shooters beside it, and the rest shooters by harm a second, between per sun and per cell (over
// the square root of the cost), counting slowing, burning, piercing, reaching any row and making
// sun as worth more, and a lobber as worth half (it reaches only what chews on the blocker in
// front of it).
//
// The battle (default strategy): one action at a time, the first of these that can be done:
//   1. the reward card is tapped (once: a second tap would start its flight over);
//   2. a sun lying on the lawn is tapped;
//   3. a giant (300 hit points or more) on the lawn gets a mine where it will arrive once the
//      mine has armed;
//   4. a row with a zombie on the lawn and nothing shooting along it: a mine where the zombie
//      will be once the mine has armed; else a shooter as far from the zombie as the row
//      allows; else a blocker in its way;
//   5. rows about to be overrun get help, the worst first (see below);
//   6. sun makers in the two columns next to the house (the middle rows first), up to ten,
//      never in a row whose zombies would soon eat them;
//   7. rows under pressure get help, the worst first;
//   8. once six sun makers stand, the formation: a shooter in every row; with the economy
//      built, a blocker in every row, a second shooter, the cell behind the blocker, shooters
//      up to the blocker, walls in front of the wall.
// A row's pressure is the time its shooters need to kill its zombies over the time the
// leading zombie needs to reach (and eat through) the row's front plant; a row without its
// mower counts it half again. Help for a row: a mine for a tough leader (or a row far behind),
// a first shooter, a blocker in front of the shooters when tough, hard-biting or many zombies
// come, a lobber or converter right behind the blocker, another shooter. Shooters stand in
// columns 2 to 4 (and 5), never in front of the row's blocker; blockers in column 6; nothing is
// put where the row's leading zombie would be eating it at once. While the hand's best shooter
// waits only for sun, the sun is saved for it instead of going to what is not urgent.
// The idle strategy picks a hand, starts and does nothing more than tap the reward card
// (should the mowers alone clear a stage) and the end panels.

#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "game/GameOptions.h"
#include "game/bot/BattleView.h"
#include "game/bot/PlantRoles.h"

namespace game {

struct BotAction {
    enum class Kind { None, Tap, Plant };
    Kind kind = Kind::None;
    engine::Vec2 at;  // Tap: the point; Plant: the card
    int plantId = 0;  // Plant
    int row = 0;      // Plant: the cell
    int col = 0;
    engine::Vec2 cell;  // Plant: the cell's point
};

class BattleStrategy {
public:
    BattleStrategy(GameOptions::Strategy strategy, const PlantRoles& roles);

    // The hand to play with, `size` plants out of those owned (size <= owned.size()).
    std::vector<int> ChooseHand(const std::vector<int>& owned, int size) const;

    // A new battle begins (forgets what it planted in the last one).
    void NewBattle();
    // The one thing to do now.
    BotAction Decide(const BattleView& view);

private:
    struct RowState {
        float dps = 0.0f;  // fire reaching the row: its shooters and a share of homing ones
        int shooters = 0;
        int frontCol = -1;
        int frontShooterCol = -1;
        int nextShooterCol = -1;  // the free shooter column nearest the house, or -1
        bool blocker = false;     // a blocker stands in front of the shooters
        int blockerCol = -1;
        bool berries = false;  // a plain line shooter a converter would improve
        bool converter = false;
        int zombies = 0;
        int hp = 0;          // the row's zombies' hit points together
        float leadX = 1e9f;  // the leading zombie's x
        float leadSpeed = 0.0f;
        int leadHp = 0;
        int toughest = 0;       // the most hit points of one zombie
        int hardestBite = 0;    // the hardest bite of one
        float pressure = 0.0f;  // time to kill / time to arrive: above 1 the row is lost
    };

    std::vector<RowState> Rows(const BattleView& view) const;
    std::optional<BotAction> Giants(const BattleView& view) const;
    std::optional<BotAction> Emergency(const BattleView& view, const std::vector<RowState>& rows);
    std::optional<BotAction> Economy(const BattleView& view, const std::vector<RowState>& rows);
    std::optional<BotAction> Formation(const BattleView& view, const std::vector<RowState>& rows);
    std::optional<BotAction> Losing(const BattleView& view, const std::vector<RowState>& rows);
    std::optional<BotAction> Pressure(const BattleView& view, const std::vector<RowState>& rows);
    // Helps the rows whose pressure is at least `atLeast`, the worst first.
    std::optional<BotAction> HelpRows(const BattleView& view, const std::vector<RowState>& rows,
                                      float atLeast) const;
    // What helps a row under pressure most, first that can be done now.
    std::optional<BotAction> HelpRow(const BattleView& view, int row, const RowState& r) const;
    // A lobber or a converter behind the row's blocker.
    std::optional<BotAction> Special(const BattleView& view, int row, const RowState& r) const;

    // The best ready card of the role (lobbers aside for shooters), or nothing.
    const BattleView::Card* ReadyCard(const BattleView& view, PlantRole::Role role) const;
    std::optional<BotAction> PlantAt(const BattleView& view, const BattleView::Card* card, int row,
                                     int col) const;
    std::optional<BotAction> MineFor(const BattleView& view, int row, const RowState& r) const;
    int Producers(const BattleView& view) const;
    // The most harm a second of the hand's shooters (lobbers aside), ready or not.
    float BestShooterDps(const BattleView& view) const;
    // The best shooter's card waits for sun only (its cooldown is over): save for it.
    bool Saving(const BattleView& view) const;
    bool Free(const BattleView& view, int row, int col) const;

    GameOptions::Strategy strategy_;
    const PlantRoles& roles_;
    bool rewardTapped_ = false;
    bool hardZombiesSeen_ = false;  // tough or hard-biting zombies came this battle
};

}  // namespace game
