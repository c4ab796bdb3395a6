#pragma once
// One collectable sun on the field (the template "SunDrop" in "prefab/component"): it may fall
// and stop above fallMinY, collects itself autoCollectTime seconds after its first frame or sooner
// when tapped, then flies to the sun counter (GameMain::sunNumNode) and raises E_SUN_FLY_END with
// its value. A sun is counted once, however often it is tapped.
//
// Whoever creates a sun calls Init right after the copy is made (before its first frame):
//   Sun* sun = copy->GetComponent<Sun>();
//   sun->Init(50, true);  // worth 50, falling
//
// Suns come from the template's pool (PoolMgr) and go back to it when they arrive; a sun's life
// begins at its first frame after it is taken (IPoolObject::ResetInfo makes a reused one fresh).
// The flight is a tween on the sun's own object: it ends with the object, so a scene left while a
// sun is flying counts nothing and touches nothing freed. A move still under way when the sun is
// collected (a produced sun settling beside its plant) is ended first, so it cannot fight the
// flight. Without a battle controller (or its counter node) the sun is counted where it is.
//
// The template's object carries a BoxCollider2D: the tap area (at least 0.6 world units across at
// every scale the game gives suns). It is switched off once the flight starts, so a flying sun
// never takes a tap meant for what lies beneath it.

#include <string>
#include <string_view>

#include "engine/assets/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/input/PointerListener.h"
#include "engine/routine/Routine.h"
#include "game/core/IPoolObject.h"

namespace engine {
class ObjectTemplate;
}

namespace game {

class Sun : public engine::Component, public engine::PointerListener, public IPoolObject {
public:
    static void Register();

    // A sun of the template's pool under GameMain::sunNode (the scene root without a battle
    // controller) at world position `at`, before its first frame; the caller then calls Init.
    // nullptr, with an error naming `creator`, when the template is empty or has no Sun.
    static Sun* Create(const engine::Asset<engine::ObjectTemplate>& sunObj, engine::Vec3 at,
                       std::string_view creator);

    float autoCollectTime = 1.0f;  // seconds of game time after the first frame
    float flyTime = 1.0f;          // seconds of the flight to the counter
    std::string sunSound = "sunCollected.ogg";
    bool isFall = false;
    float fallSpeed = 0.5f;  // units per second
    engine::Vec3 normalPos;  // resting position (world); the fall moves it
    float fallMinY = -2.0f;  // a falling sun stops above this y

    // Set by whoever creates the sun, right after creating it and before its first frame.
    void Init(int sun, bool fall);
    // Starts the collection (the flight); nothing when already collected.
    void Move();

    int SunNum() const { return sunNum; }
    bool Collected() const { return collected; }

    void Update() override;  // the first one of each life starts it; then the fall
    void OnPointerClick(const engine::PointerEventData& e) override;
    void ResetInfo() override;

private:
    engine::Routine AutoCollect();

    int sunNum = 25;
    bool collected = false;
    bool lifeStarted_ = false;  // this life's first frame has come
};

}  // namespace game
