#pragma once
// Fixture for the sun economy's and the battle cards' tests: a headless world on the packaged data
// folder (the shipped tables and templates), 64 frames a second so that times are exact in binary,
// a main camera with pointer routing for taps, the game's types registered and no manager left over
// from an earlier case. Counts the events a test listens to.

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/core/Math.h"
#include "game/core/E_EventType.h"
#include "tests/common/Harness.h"

namespace game {
class GameMain;
}

namespace engine {
class GameObject;
class ObjectTemplate;
}  // namespace engine

namespace suncards_test {

class SunCardsTest : public ::testing::Test {
protected:
    SunCardsTest();
    ~SunCardsTest() override;

    engine::World& World() { return h.World(); }

    // A battle controller with the two nodes the sun economy uses: "Suns" (where suns are made)
    // and the counter's sun "SunNum" at the view's top left, where collected suns fly.
    game::GameMain* AddBattleController();

    // A template of the bundle "prefab/component", as a template field would hold it.
    engine::Asset<engine::ObjectTemplate> Component(const std::string& name);
    // Pointer input at world points, through the main camera of the moment, each call stepping
    // one frame: a press, a release, or a press and a release at each point in order (taps).
    engine::Vec2 Screen(engine::Vec3 world);
    void Press(engine::Vec3 world);
    void Release(engine::Vec3 world);
    void Tap(std::initializer_list<engine::Vec3> points);
    void Tap(engine::Vec3 world) { Tap({world}); }

    // From now on, counts how often `event` is raised (any payload) and keeps its last int payload.
    void Count(game::E_EventType event);
    int Raised(game::E_EventType event) const;
    int LastInt(game::E_EventType event) const;

    // Sun collected so far: a sun's flight ends with E_SUN_FLY_END, which the counter adds.
    int TotalSun() const;
    void SetSun(int total);

    testing_support::Harness h{1.0 / 64.0};

private:
    struct Heard {
        int count = 0;
        int last = 0;
    };
    std::map<game::E_EventType, std::shared_ptr<Heard>> heard_;
};

}  // namespace suncards_test
