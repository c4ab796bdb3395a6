/*
 * Registers the component under its name with buffBullet as its one settable field.
 */
#include "game/combat/ConvertBullet.h"

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/ComponentType.h"

namespace game {

void ConvertBullet::Register() {
    engine::RegisterComponent<ConvertBullet>("ConvertBullet")
        .Field("buffBullet", &ConvertBullet::buffBullet);
}

}  // namespace game
