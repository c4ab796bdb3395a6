#pragma once
// A lawnmower at the left end of a row (placed in the battle scene, with a trigger collider). The
// first zombie that touches it starts it ("lawnmower.ogg", and the animation trigger "Start" that
// jolts its art from waiting into driving); it then drives right at `speed`, killing every zombie
// it touches, and is gone once past x = 7. Each hit slows it to half speed for 250 ms of real time
// counted from the latest hit (one timer, replaced by every hit, removed with the mower). A row
// whose mower has gone has none.
//
// The scene sets `speed`, the full speed; speedCut and maxSpeed follow from it when the mower is
// created, whatever the scene says for them.

#include "engine/core/Component.h"
#include "engine/physics/ContactListener.h"

namespace game {

class CarItem : public engine::Component, public engine::ContactListener {
public:
    static void Register();

    static constexpr const char* StartTrigger = "Start";

    float speed = 0.5f;     // world units per second now
    float speedCut = 2.0f;  // speed just after a hit: speed × 0.5 at creation
    float maxSpeed = 5.0f;  // full speed: speed at creation
    int timerId = 0;        // the pending speed-restore timer, 0 for none

    bool Started() const { return startMove; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnTriggerEnter2D(const engine::Contact2D& contact) override;

private:
    void RestoreSpeed();

    bool startMove = false;
};

}  // namespace game
