#pragma once
// One collectable sun on the field (the template "SunDrop" in "prefab/component"): it may fall
// and stop above fallMinY, collects itself autoCollectTime seconds after its first frame or sooner
// when tapped, then flies to the sun counter (GameMain::sunNumNode) and raises E_SUN_FLY_END with
// its value. A sun is counted once, however often it is tapped.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class Sun : public engine::Component {
public:
    static void Register();

    float autoCollectTime = 1.0f;  // seconds of game time after the first frame
    float flyTime = 1.0f;          // seconds of the flight to the counter
    std::string sunSound = "sunCollected.ogg";
    bool isFall = false;
    float fallSpeed = 0.5f;  // units per second
    engine::Vec3 normalPos;  // resting position; the fall moves it
    float fallMinY = -2.0f;  // a falling sun stops above this y

    // Set by whoever creates the sun, right after creating it and before its first frame.
    void Init(int sun, bool fall);
    // Starts the collection (the flight); nothing when already collected.
    void Move();

private:
    int sunNum = 25;
    bool collected = false;
};

}  // namespace game
