// The bot's decisions on battles set up by hand: what comes first, where plants go for an
// economy, an open row, a giant and a zombie too close to plant in front of, the savings for
// the best card, the idle strategy, and the hand it picks.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/bot/BattleStrategy.h"

namespace {

using game::BattleStrategy;
using game::BattleView;
using game::BotAction;
using game::PlantRole;
using Role = PlantRole::Role;
using Reach = PlantRole::Reach;

constexpr int kBerry = 1, kDaisy = 2, kGourd = 3, kMine = 4, kMoss = 5, kTwin = 6, kLobber = 8,
              kPepper = 9, kStump = 12, kThistle = 13;

game::PlantRoles Roles() {
    auto role = [](int id, Role r, int cost, int hp) {
        PlantRole p;
        p.id = id;
        p.role = r;
        p.cost = cost;
        p.hp = hp;
        return p;
    };
    PlantRole berry = role(kBerry, Role::Shooter, 100, 60);
    berry.dps = 10.0f / 3;
    PlantRole twin = role(kTwin, Role::Shooter, 200, 60);
    twin.dps = 20.0f / 3;
    PlantRole thistle = role(kThistle, Role::Shooter, 275, 60);
    thistle.dps = 25.0f / 3;
    thistle.slows = thistle.burns = true;
    PlantRole lobber = role(kLobber, Role::Shooter, 125, 60);
    lobber.dps = 40.0f / 3;
    lobber.reach = Reach::Near;
    PlantRole daisy = role(kDaisy, Role::Producer, 50, 60);
    daisy.sunPerSecond = 2.5f;
    PlantRole moss = role(kMoss, Role::Producer, 25, 40);
    moss.sunPerSecond = 15.0f / 8;
    PlantRole mine = role(kMine, Role::Mine, 50, 60);
    mine.armSeconds = 5.0f;
    return game::PlantRoles({berry, twin, thistle, lobber, daisy, moss, mine,
                             role(kGourd, Role::Blocker, 50, 800),
                             role(kStump, Role::Blocker, 150, 2400),
                             role(kPepper, Role::Converter, 175, 60)});
}

// Every cell free and tappable, every mower waiting; cards given by id, ready unless listed in
// `cooling`.
BattleView View(const std::vector<int>& hand, const std::vector<int>& cooling = {}) {
    BattleView v;
    v.time = 60.0;
    v.sun = 1000;
    for (int row = 0; row < BattleView::kRows; ++row) {
        v.mower[static_cast<size_t>(row)] = true;
        for (int col = 0; col < BattleView::kCols; ++col) {
            v.cells[static_cast<size_t>(row)][static_cast<size_t>(col)].at =
                engine::Vec2{100.0f * static_cast<float>(col), 100.0f * static_cast<float>(row)};
        }
    }
    for (size_t i = 0; i < hand.size(); ++i) {
        const bool cools = std::find(cooling.begin(), cooling.end(), hand[i]) != cooling.end();
        v.cards.push_back({.plantId = hand[i],
                           .ready = !cools,
                           .cooling = cools,
                           .at = engine::Vec2{500.0f + 50.0f * static_cast<float>(i), 50.0f}});
    }
    return v;
}

void Put(BattleView& v, int row, int col, int plantId, int hp = 60) {
    v.cells[static_cast<size_t>(row)][static_cast<size_t>(col)].plantId = plantId;
    v.cells[static_cast<size_t>(row)][static_cast<size_t>(col)].hp = hp;
}

// Sun makers in both house columns of every row.
void Economy(BattleView& v) {
    for (int row = 0; row < BattleView::kRows; ++row) {
        Put(v, row, 0, kDaisy);
        Put(v, row, 1, kMoss, 40);
    }
}

void ExpectPlant(const BotAction& a, int plantId, int row, int col) {
    ASSERT_EQ(a.kind, BotAction::Kind::Plant);
    EXPECT_EQ(a.plantId, plantId);
    EXPECT_EQ(a.row, row);
    EXPECT_EQ(a.col, col);
}

class BattleStrategyTest : public ::testing::Test {
protected:
    game::PlantRoles roles = Roles();
    BattleStrategy bot{game::GameOptions::Strategy::Default, roles};
};

TEST_F(BattleStrategyTest, TheRewardComesFirstAndIsTappedOnceThenSuns) {
    BattleView v = View({kBerry, kDaisy});
    v.suns = {{300, 400}};
    v.reward = engine::Vec2{700, 500};
    BotAction a = bot.Decide(v);
    ASSERT_EQ(a.kind, BotAction::Kind::Tap);
    EXPECT_EQ(a.at, (engine::Vec2{700, 500}));
    // Tapped again it would fly anew: the bot waits for it instead, and plants nothing meanwhile.
    EXPECT_EQ(bot.Decide(v).kind, BotAction::Kind::None);
    v.reward.reset();
    a = bot.Decide(v);
    ASSERT_EQ(a.kind, BotAction::Kind::Tap);
    EXPECT_EQ(a.at, (engine::Vec2{300, 400}));
    // A new battle taps its own reward.
    bot.NewBattle();
    v.reward = engine::Vec2{10, 20};
    EXPECT_EQ(bot.Decide(v).kind, BotAction::Kind::Tap);
}

TEST_F(BattleStrategyTest, TheIdleStrategyOnlyTapsTheReward) {
    BattleStrategy idle(game::GameOptions::Strategy::Idle, roles);
    BattleView v = View({kBerry, kDaisy, kMine});
    v.suns = {{300, 400}};
    v.zombies = {{.row = 2, .x = 0.0f, .hp = 50, .speed = 0.5f, .atk = 10}};
    EXPECT_EQ(idle.Decide(v).kind, BotAction::Kind::None);
    v.reward = engine::Vec2{1, 2};
    EXPECT_EQ(idle.Decide(v).kind, BotAction::Kind::Tap);
}

TEST_F(BattleStrategyTest, SunMakersGoNextToTheHouseTheMiddleRowsFirst) {
    BattleView v = View({kBerry, kDaisy, kMoss});
    v.sun = 150;
    ExpectPlant(bot.Decide(v), kDaisy, 2, 0);  // the daisy makes more sun a second
    Put(v, 2, 0, kDaisy);
    ExpectPlant(bot.Decide(v), kDaisy, 1, 0);
    // A row whose zombie its shooter may not stop in time is left out: the next row down.
    v.zombies = {{.row = 1, .x = 2.5f, .hp = 50, .speed = 0.5f, .atk = 10}};
    Put(v, 1, 2, kBerry);
    ExpectPlant(bot.Decide(v), kDaisy, 3, 0);
}

TEST_F(BattleStrategyTest, AnOpenRowGetsAMineWhereTheZombieArrivesArmedElseAShooterFarBack) {
    BattleView v = View({kBerry, kDaisy, kMine});
    Economy(v);
    v.zombies = {{.row = 3, .x = 1.0f, .hp = 50, .speed = 0.5f, .atk = 10}};
    // In 6.2 s (arming and a margin) the zombie walks 3.1 units: the mine's cell is column 2.
    ExpectPlant(bot.Decide(v), kMine, 3, 2);
    v.cards[2].ready = false;  // the mine cools down
    v.cards[2].cooling = true;
    ExpectPlant(bot.Decide(v), kBerry, 3, 2);  // the free column farthest from it
}

TEST_F(BattleStrategyTest, NothingIsPutWhereTheZombieWouldEatItAtOnce) {
    BattleView v = View({kBerry, kDaisy, kGourd});
    Economy(v);
    // Right at column 2, with the sun makers behind it: no cell of the row is worth a plant.
    v.zombies = {{.row = 4, .x = BattleView::ColumnX(2) + 0.5f, .hp = 50, .speed = 0.5f, .atk = 10}};
    for (int i = 0; i < 3; ++i) {
        const BotAction a = bot.Decide(v);
        if (a.kind == BotAction::Kind::Plant) {
            EXPECT_NE(a.row, 4) << "column " << a.col;
            Put(v, a.row, a.col, a.plantId);
        }
    }
}

TEST_F(BattleStrategyTest, EachGiantOnTheLawnGetsAMineOfItsOwn) {
    BattleView v = View({kBerry, kDaisy, kMine});
    Economy(v);
    Put(v, 0, 2, kBerry);
    Put(v, 3, 2, kBerry);
    v.zombies = {{.row = 0, .x = 2.5f, .hp = 450, .speed = 0.25f, .atk = 50},
                 {.row = 3, .x = 4.0f, .hp = 450, .speed = 0.25f, .atk = 50}};
    // 2.5 - 0.25 × 6.2 - 0.4 = 0.55: column 6, ahead of the row's shooter.
    ExpectPlant(bot.Decide(v), kMine, 0, 6);
    Put(v, 0, 6, kMine);
    // The first has its mine waiting: the next mine is the second giant's, in column 8 (2.05).
    ExpectPlant(bot.Decide(v), kMine, 3, 8);
}

TEST_F(BattleStrategyTest, WhileTheBestShooterWaitsForSunLesserShootersWait) {
    BattleView v = View({kBerry, kDaisy, kGourd, kTwin, kThistle});
    Economy(v);
    for (int row = 0; row < BattleView::kRows; ++row) {
        Put(v, row, 2, kBerry);  // every row has its first shooter and its wall
        Put(v, row, 6, kGourd, 800);
    }
    v.sun = 250;               // the twin's 200, not the thistle's 275
    v.cards[4].ready = false;  // the thistle's cooldown is over: it waits for sun only
    EXPECT_EQ(bot.Decide(v).kind, BotAction::Kind::None);
    // With the thistle cooling down instead, there is nothing to save for: the twin goes in.
    v.cards[4].cooling = true;
    const BotAction a = bot.Decide(v);
    ASSERT_EQ(a.kind, BotAction::Kind::Plant);
    EXPECT_EQ(a.plantId, kTwin);
    EXPECT_EQ(a.col, 3);
}

TEST_F(BattleStrategyTest, TheHandIsEveryPlantOwnedOrTheRolesItNeeds) {
    const std::vector<int> few = {kBerry, kDaisy, kGourd};
    EXPECT_EQ(bot.ChooseHand(few, 3), few);
    const std::vector<int> all = {kBerry, kDaisy, kGourd, kMine,  kMoss,
                                  kTwin,  kLobber, kPepper, kStump, kThistle};
    const std::vector<int> hand = bot.ChooseHand(all, 8);
    ASSERT_EQ(hand.size(), 8u);
    for (int id : hand)
        EXPECT_EQ(std::count(hand.begin(), hand.end(), id), 1);
    for (int needed : {kDaisy, kMoss, kMine, kGourd, kStump, kThistle}) {
        EXPECT_NE(std::find(hand.begin(), hand.end(), needed), hand.end()) << needed;
    }
    auto holds = [](const std::vector<int>& h, int id) {
        return std::find(h.begin(), h.end(), id) != h.end();
    };
    // Two sun makers, the mine and two blockers leave three cards: a converter there would leave
    // two shooters, so three shooters come instead (the twin, a plain one, among the best two).
    const std::vector<int> noLobber = {kBerry, kDaisy, kGourd, kMine,    kMoss,
                                       kTwin,  kPepper, kStump, kThistle};
    const std::vector<int> tight = bot.ChooseHand(noLobber, 8);
    EXPECT_FALSE(holds(tight, kPepper));
    for (int shooter : {kBerry, kTwin, kThistle})
        EXPECT_TRUE(holds(tight, shooter)) << shooter;
    // With one blocker owned there is room: the converter comes with the plain shooter it
    // converts.
    const std::vector<int> oneWall = {kBerry, kDaisy, kGourd, kMine,   kMoss,
                                      kTwin,  kLobber, kPepper, kThistle};
    const std::vector<int> roomy = bot.ChooseHand(oneWall, 8);
    EXPECT_TRUE(holds(roomy, kPepper));
    EXPECT_TRUE(holds(roomy, kBerry) || holds(roomy, kTwin));
}

}  // namespace
