#pragma once
// Fixture for the combat tests: a headless world (one physics step per frame: 0.02 s frames)
// reading the combat fixture data folder (tables of a few test zombies and plants, templates of
// test plants, bullets and a zombie, the game's sounds), every game type registered, and no
// manager left over from an earlier case.
//
// Plants are put as PlantManager puts them (position, row and column, then OnPut on their
// IPutPlant behaviours in order); zombies come through ZombieManager and its template load.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "game/core/SingletonRegistry.h"
#include "tests/common/Harness.h"

namespace game {
class BaseBullet;
class BasePlant;
class BaseZombie;
}  // namespace game

namespace combat_test {

// Zombie table ids of the fixture.
constexpr int kWalker = 1;  // 50 hit points, bites for 10
constexpr int kHollow = 2;  // 0 hit points
constexpr int kTough = 3;   // 1000 hit points, bites for 50
constexpr int kLost = 4;    // its template does not exist

inline std::filesystem::path FixtureData() {
    return COMBAT_FIXTURE_DATA;
}

// The engine's and the game's component types.
void RegisterTypes();

// Hit points on the label of a plant or a zombie; the colour of its sprite; whether a zombie is
// on ZombieManager's list.
int Hp(const engine::Component* plantOrZombie);
engine::Color Tint(const engine::Component* plantOrZombie);
bool Listed(const game::BaseZombie* zombie);

class CombatTest : public ::testing::Test {
protected:
    CombatTest();
    ~CombatTest() override;

    engine::World& World() { return h.World(); }
    double Now() { return h.World().Time().time; }
    // Steps frames until the frame whose game time is `at` (to within a microsecond) has run.
    void StepTo(double at) {
        while (Now() < at - 1e-6)
            h.Step();
    }

    // A fixture template, loaded synchronously ("prefab/plants", "TestShooter").
    std::shared_ptr<engine::ObjectTemplate> Template(std::string_view bundle,
                                                     std::string_view name);
    // A plant of the fixture template with `hp` hit points, put in (row, col).
    game::BasePlant* Put(std::string_view name, int row, int col, int hp = 60);
    // A zombie of the table id created through ZombieManager at (x, the row's walking line),
    // once its template has arrived, with its row set; it starts at the next frame.
    game::BaseZombie* Spawn(int zombieId, int row, float x);
    // A bullet of the fixture template at `at`, fired from `row` (a copy from the object pool, as
    // the game's are).
    game::BaseBullet* Fire(std::string_view name, engine::Vec3 at, int row);
    // The live bullets in the scene.
    std::vector<game::BaseBullet*> Bullets();
    // How many sounds of that clip have started since the fixture began.
    int SoundsPlayed(std::string_view clip) const;

    testing_support::Harness h{0.02};

private:
    std::vector<std::string> played_;
};

}  // namespace combat_test
