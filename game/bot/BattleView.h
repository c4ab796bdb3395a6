#pragma once
// What the bot sees of a battle at one moment, read from the world without touching it: the sun,
// the cards of the bar and whether each can be picked, the suns lying on the lawn, the zombies
// by row, the plants by cell, the mowers still waiting, the reward card, whether a plant is held,
// and the screen points to tap for each. The strategy decides from this alone, so it can be
// tested on a view made by hand.

#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class World;
}

namespace game {

class BotPointer;
class CarItem;
class GameMain;
class TopCardPlant;

struct BattleView {
    static constexpr int kRows = 5;
    static constexpr int kCols = 9;

    struct Card {
        int plantId = 0;
        bool ready = false;              // can be picked now (cooldown over, sun enough)
        bool cooling = false;            // its cooldown is not over
        std::optional<engine::Vec2> at;  // where to tap it, when a tap would reach it
    };
    struct Zombie {
        int row = 0;
        float x = 0.0f;  // world x of its feet; the lawn runs from -4.5 to 2.7, the house at -5.1
        int hp = 0;
        float speed = 0.0f;  // world units a second, walking (halved while slowed)
        int atk = 0;         // a bite, once a second
    };
    struct Cell {
        int plantId = 0;  // 0: free (a dead plant's cell reads free)
        int hp = 0;
        std::optional<engine::Vec2> at;  // the cell's middle, when a tap there is not in the UI
    };

    double time = 0.0;  // game seconds since the battle's waves began
    int sun = 0;
    bool dragMode = false;  // cards are dragged to the lawn instead of tap, then tap
    bool gameOver = false;
    bool holding = false;  // a plant follows the pointer
    std::vector<Card> cards;
    std::vector<engine::Vec2> suns;  // uncollected suns a tap would reach
    std::vector<Zombie> zombies;     // the waves' zombies on or entering the lawn, alive
    std::array<std::array<Cell, kCols>, kRows> cells{};
    std::array<bool, kRows> mower{};     // the row's mower still waits
    std::optional<engine::Vec2> reward;  // the reward card, when a tap would reach it

    // What one battle's looks keep: the card bar, the mowers and where each cell is on the
    // screen (taken again when the camera has moved).
    struct Cache {
        engine::Ref<GameMain> battle;
        engine::Ref<TopCardPlant> bar;
        std::vector<std::pair<int, engine::Ref<CarItem>>> mowers;  // row, mower
        std::optional<float> cameraX;
        std::array<std::array<std::optional<engine::Vec2>, kCols>, kRows> cellPoints{};
    };

    // The battle as it stands (nothing when no battle controller is there).
    static std::optional<BattleView> Read(engine::World& world, const BotPointer& pointer,
                                          double wavesBeganAt, Cache& cache);
    // Whether a plant follows the pointer (the cheap part of Read).
    static bool Holding();

    // World x of a cell column's middle (the lawn's own formula).
    static float ColumnX(int col) { return -4.5f + 0.8f * (static_cast<float>(col) + 0.5f); }
};

}  // namespace game
