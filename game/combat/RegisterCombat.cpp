#include "game/combat/RegisterCombat.h"

#include "game/combat/BasePlant.h"

namespace game {

void RegisterCombat() {
    BasePlant::Register();
}

}  // namespace game
