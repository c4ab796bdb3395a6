#pragma once
// A shooting plant's behaviour, beside its BasePlant. Once the plant is put, it looks for targets
// every shootIntervalTime: each bullet template of `bullets` whose bullet does not home is chosen
// only while some zombie of the list walks the plant's row (anywhere along it, behind the plant
// too), a homing (Track) one whenever any zombie is listed. A look that chose something sets the
// animation trigger "Atk" and is followed by one more interval of rest; so a plant with a target
// fires every 2 × shootIntervalTime (3 s by default). The attack animation calls ShootBullet at its
// firing moment, which fires the chosen templates as one volley, bulletIntervalTime apart, the
// i-th from the plant's position + bulletOffset[i], under the battle's bullet node.
//
// Looks chosen before the animation fired stay pending: a volley fires at most as many bullets as
// there are templates, from the front of the pending list, and takes that many off it.
//
// A template whose bulletOffset list is shorter than `bullets`, or holds a value that is not a
// finite number, is logged once at placement; such offsets count as zero.
//
// Like the zombies, the plant keeps its waits as due times checked in Update (no routines), so a
// battle frame allocates nothing.

#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/combat/EMoveType.h"
#include "game/combat/IPutPlant.h"

namespace engine {
class Animator;
class ObjectTemplate;
}  // namespace engine

namespace game {

class BaseZombie;

class AttackPlant : public engine::Component, public IPutPlant {
public:
    static void Register();

    static constexpr const char* AttackTrigger = "Atk";

    float shootIntervalTime = 1.5f;          // seconds between looks for a target
    float bulletIntervalTime = 0.2f;         // seconds between the bullets of one volley
    std::vector<engine::Vec3> bulletOffset;  // of the i-th bullet of a volley from the plant
    std::vector<engine::Asset<engine::ObjectTemplate>> bullets;  // one volley, in firing order
    engine::Vec3 putOffset;  // the plant moves by this when it is put

    void Start() override;
    void OnPut() override;
    void Update() override;
    // The volley: called by the attack animation's event at its firing moment.
    void ShootBullet();

    // Inspection: the pending choices (indices into `bullets`, oldest first).
    const std::vector<int>& PendingShots() const { return shootBullet; }

private:
    struct Volley {
        int next = 0;         // index into shootBullet of the next bullet
        double nextAt = 0.0;  // game time it is due
    };

    void Look();
    bool RowHasZombie() const;
    // Fires due bullets of the volley; true once the volley is over.
    bool StepVolley(Volley& volley);
    engine::Vec3 Offset(int i) const;

    std::vector<engine::Ref<BaseZombie>>* zombies = nullptr;  // ZombieManager's list
    int row = 0;
    engine::Ref<engine::Animator> animator;
    std::vector<int> shootBullet;  // pending shots: indices into `bullets`

    // Built at placement (later changes to the intervals do not count, like waits built once).
    double shootInterval_ = 1.5;
    double bulletInterval_ = 0.2;
    std::vector<EMoveType> moveTypes_;  // of each template's bullet (Line when it has none)
    bool put_ = false;
    bool resting_ = false;  // the extra interval after a look that chose something
    double nextLookAt_ = 0.0;
    std::vector<Volley> volleys_;
};

}  // namespace game
