#pragma once
// A bullet: moves every frame by its moveType, leaves the game once it ends a frame off the lawn
// (x above 7 or below -5), and at each zombie contact plays its hit sound and shows its impact
// effect. The zombie takes the damage itself, reading `atk` (BaseZombie). Optional components on
// the same template add buffs on contact (BuffBullet) or name the bullet it becomes at a
// converting plant (ConvertBullet). Template: tag "Bullet", a trigger BoxCollider2D.
//
// Motions (dt = the frame's game time):
//   Line      x += dt × speed.
//   Parabola  a fixed climb at 30° above +x whose speed is the launch speed that carries a body
//             over the remaining distance d to the target chosen at launch on level ground,
//             v = sqrt(g d / sin 60°) with g the physics world's gravity; ends within 0.1 of it.
//   Track     straight at the nearest living zombie within 12 units (any row), looked up every
//             frame; with none, on toward the last target, which is pushed away from the origin
//             (doubled) while its x is inside the play area and no coordinate has reached
//             ±1000 (a target at x = 0 would otherwise double for ever, to infinity).
//
// A plain (not penetrating) bullet is spent by its first zombie contact: its collider goes off at
// once, so it takes part in no further contact (not even another zombie's in the same physics
// step), every handler of that contact still reads it, and it goes back to the pool once the
// contacts of the step have been handled. A penetrating bullet hits each zombie it passes once.
// Copies come from the object pool; ResetInfo makes a returned copy as good as new.

#include <string>

#include "engine/assets/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/ContactListener.h"
#include "game/combat/EMoveType.h"
#include "game/core/IPoolObject.h"

namespace engine {
class BoxCollider2D;
class ObjectTemplate;
class Physics2D;
}  // namespace engine

namespace game {

class BaseBullet : public engine::Component, public engine::ContactListener, public IPoolObject {
public:
    static void Register();

    int atk = 1;         // hit points a zombie loses when this bullet's contact with it begins
    float speed = 1.0f;  // world units per second (Line, Track); a factor of the climb (Parabola)
    bool isPenetrate = false;
    EMoveType moveType = EMoveType::Line;
    int row = 0;                                    // the firing plant's row, set by InitInfo
    std::string bulletSound = "kernelpult2.ogg";    // played at each zombie contact
    engine::Asset<engine::ObjectTemplate> boomObj;  // impact effect, under the bullet node
    engine::Vec3 bulletOffset{0.2f, 0.0f, 0.0f};    // of the impact effect from the bullet
    float autoDestroyTime = 0.0f;                   // seconds of life when above 0

    // Called by whoever creates the bullet, right after placing it: stores the row, and a
    // Parabola bullet takes the nearest living zombie of that row within 12 units as its target
    // (none: the target stays at the origin).
    void InitInfo(int firingRow);

    // Whether a hit on `zombie` counts: a spent bullet counts only for the zombie it was spent on
    // (every handler of that one contact reads it; no other contact may).
    bool CanHit(const engine::GameObject& zombie) const;
    bool IsSpent() const { return spent_; }
    // Takes the bullet out of play: collider off at once, back to the pool after this frame's
    // contacts. `by` is the object it was spent on (nullptr: none may hit with it any more).
    void Spend(const engine::GameObject* by);

    engine::Vec3 ParabolaTargetPos() const { return parabolaTargetPos; }
    engine::Vec3 TargetPos() const { return targetPos; }

    void Awake() override;
    void Update() override;
    void OnTriggerEnter2D(const engine::Contact2D& contact) override;
    void ResetInfo() override;

private:
    void MoveLine(float dt, engine::Vec3& p) const;
    // Returns false when the bullet reached its target (and is gone).
    bool MoveParabola(float dt, engine::Vec3& p);
    void MoveTrack(float dt, engine::Vec3& p);

    engine::Vec3 parabolaTargetPos;
    engine::Vec3 targetPos;
    engine::Ref<engine::BoxCollider2D> collider_;
    engine::Physics2D* physics_ = nullptr;  // the world's, for the gravity (found once)
    bool spent_ = false;
    engine::ObjectRef spentOn_;
    bool lifeStarted_ = false;  // the start step of the current life has run
    double expireAt_ = 0.0;     // game time the lifetime runs out (with autoDestroyTime)
};

}  // namespace game
