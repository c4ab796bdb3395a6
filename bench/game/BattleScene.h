#pragma once
// A battle at scale for the benchmarks (BM_BattleFrame, frame_alloc's battle case): a full lawn of
// 45 plants (each row: the plain, twin, frost, lobbing, piercing, homing and frost-and-ember
// shooters, the converting pepper and a blocker), N zombies walking and eating, and N bullets in
// flight of every kind. Its keeper tops both up every frame as the game would (zombies from the
// object pool at the rows' entry points as they die, bullets as they hit or leave), so a frame
// stays a battle frame however long the benchmark runs. The templates are built in code with the
// numbers of the shipped ones; the plants animate with the shipped controllers (their attack's
// event fires the volleys). Nothing is drawn.
//
// The crowd keeps the density of a busy lawn whatever N is: 100 zombies and 100 bullets a lawn,
// on N / 100 lawns of five rows stacked 13 units apart (farther than any target search reaches),
// the first of them the planted one. So the costs compared between N are those of more of the
// same battle, not of ever thicker crowds (whose contacts grow with the square of their density).
// Zombies of the unplanted lawns that walk past the plants' line are taken off as if a mower got
// them, and new ones come in at the entry points.
//
// The world's game time starts at 0; the scene steps 3 s before it is handed over, so the pools
// are warm and the crowd has settled.

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/World.h"

namespace engine {
class ObjectTemplate;
}

namespace battle_bench {

class BattleScene {
public:
    // Registers the engine's and the game's types, resets every manager and builds the battle in
    // `world` (its data folder the game's, for the sounds and the plants' animation).
    BattleScene(engine::World& world, int zombies, int bullets, uint64_t seed = 1);
    ~BattleScene();
    BattleScene(const BattleScene&) = delete;
    BattleScene& operator=(const BattleScene&) = delete;

    static constexpr double kFrameSeconds = 0.02;  // one fixed step a frame
    void Step() { world_.Step(kFrameSeconds); }

    int ZombieCount() const;
    int EatingCount() const;
    int BulletCount() const;

private:
    friend class Keeper;
    engine::World& world_;
};

}  // namespace battle_bench
