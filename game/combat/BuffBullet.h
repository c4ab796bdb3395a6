#pragma once
// Beside BaseBullet on a bullet that sets zombies on fire or freezes them: at each zombie contact
// that counts for the bullet (a spent bullet counts only for the zombie it was spent on) it adds
// fresh buffs of the listed kinds to that zombie (BuffManager; a dead zombie refuses them).

#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/ContactListener.h"
#include "game/combat/EBuffType.h"

namespace game {

class BuffBullet : public engine::Component, public engine::ContactListener {
public:
    static void Register();

    std::vector<EBuffType> buffTypes;  // in files: buffTypes="Fire" or "Fire;Freeze"

    void OnTriggerEnter2D(const engine::Contact2D& contact) override;
};

}  // namespace game
