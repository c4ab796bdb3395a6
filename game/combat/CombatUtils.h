#pragma once
// What the combatants share: the battle controller's parent objects (a battle without a
// controller, as in tests and tools, creates everything at the scene root), whether the defeat
// has begun, copies of templates from the object pool, and the game clock's "reached" test.

#include "engine/core/FrameTime.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace engine {
class GameObject;
class ObjectTemplate;
}  // namespace engine

namespace game {

class CombatUtils {
public:
    // GameMain's parents of bullets and effects, zombies and suns; nullptr without a GameMain.
    static engine::GameObject* BulletNode();
    static engine::GameObject* ZombieNode();
    static engine::GameObject* SunNode();
    // GameMain::isGameOver; false without a GameMain.
    static bool IsGameOver();

    // A copy of objTemplate from the object pool under parent, at world position `position`.
    static engine::GameObject* Spawn(const engine::ObjectTemplate& objTemplate,
                                     engine::GameObject* parent, engine::Vec3 position);
    // Gives a copy back to the pool (destroys it at the end of the frame when it came from none).
    static void Release(engine::GameObject* obj);

    // Game seconds now; 0 without a world.
    static double Now() {
        const engine::World* world = engine::World::Current();
        return world != nullptr ? world->Time().time : 0.0;
    }
    // Whether the game clock has reached `at`. Frame clocks are sums of frame times, which are
    // not exact in binary, so a moment a whole number of frames away counts as reached within the
    // engine's tolerance, as its waits do.
    static bool Reached(double at) { return Now() + engine::kTimeTolerance >= at; }
    // Whether `elapsed` seconds amount to `span`, with the same tolerance.
    static bool Covers(double elapsed, double span) {
        return elapsed + engine::kTimeTolerance >= span;
    }
};

}  // namespace game
