/*
 * Gathers the static Register calls of eleven combat component classes, so one call to
 * RegisterCombat makes them all known to the engine.
 */
#include "game/combat/RegisterCombat.h"

#include "game/combat/AttackPlant.h"
#include "game/combat/BaseBullet.h"
#include "game/combat/BasePlant.h"
#include "game/combat/BaseZombie.h"
#include "game/combat/BuffBullet.h"
#include "game/combat/BuffPlant.h"
#include "game/combat/BulletBombEffect.h"
#include "game/combat/CarItem.h"
#include "game/combat/ConvertBullet.h"
#include "game/combat/PotatoMine.h"
#include "game/combat/ZombieCreate.h"

namespace game {

// A combat component added later needs its own line here; ZombieCreate's Register shows the
// pattern, a component name followed by its fields.
void RegisterCombat() {
    BasePlant::Register();
    AttackPlant::Register();
    BuffPlant::Register();
    BaseBullet::Register();
    BuffBullet::Register();
    ConvertBullet::Register();
    BulletBombEffect::Register();
    BaseZombie::Register();
    CarItem::Register();
    PotatoMine::Register();
    ZombieCreate::Register();
}

}  // namespace game
