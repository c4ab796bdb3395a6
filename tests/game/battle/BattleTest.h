#pragma once
// Fixture for the battle field's tests: a headless world on a copy of the packaged data folder
// (made once per run) that also holds small plant templates of its own and their table rows, and
// a small battle scene "BattleFixture" with the battle controller, its parent objects, the two
// highlights, the banner and the shovel. The game's types are registered and no manager is left
// over from an earlier case.
//
// Fixture plants (rows of PlantData.xml):
//   kSprout  "TestSproutPlant": SpriteRenderer (order 5 within its row), BoxCollider2D, BasePlant
//            between two PutProbes ("before" and "after"), a child "HpLabel" (HpObj + TextMesh);
//            its put effect is "TestPutEffect"; hp 50
//   kReed    "TestReedPlant": the same without probes and put effect; hp 80
//   kNoTemplate  a row whose template is not in the bundle

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "game/combat/IPutPlant.h"
#include "game/core/E_EventType.h"
#include "tests/common/Harness.h"

namespace game {
class BasePlant;
}

namespace battle_test {

constexpr int kSprout = 901;
constexpr int kReed = 902;
constexpr int kNoTemplate = 903;

// A plant behaviour that writes down when it was told the plant was put, and what the plant's
// collider said at that moment (BasePlant switches it on in its own OnPut).
class PutProbe : public engine::Component, public game::IPutPlant {
public:
    static void Register();
    std::string label;
    void OnPut() override;

    struct Entry {
        std::string label;
        bool colliderOn;
    };
    static std::vector<Entry>& Log();
};

class BattleTest : public ::testing::Test {
protected:
    BattleTest();
    ~BattleTest() override;

    engine::World& World() { return h.World(); }
    // Loads "BattleFixture" and runs its first frame.
    void LoadBattle();

    // Pointer input at a world point (through the main camera), fed for the next frame.
    void MoveTo(engine::Vec3 world);
    void Press(engine::Vec3 world, int button = 0);
    void Release(engine::Vec3 world, int button = 0);
    void Tap(engine::Vec3 world);
    // The window point of a world point, through the main camera.
    engine::Vec2 Screen(engine::Vec3 world);

    // The clips of the sound effects playing now.
    std::vector<std::string> Sounds();
    bool Playing(const std::string& clip);
    std::string Music();

    // Records the int payloads of an event from now on, in the order raised.
    std::vector<int>& Record(game::E_EventType event);

    // The plants under the scene root and the plant parent, by template name (destroyed ones
    // excluded).
    std::vector<engine::GameObject*> ObjectsNamed(const std::string& name);

    testing_support::Harness h;

private:
    std::vector<std::unique_ptr<std::vector<int>>> records_;
};

}  // namespace battle_test
