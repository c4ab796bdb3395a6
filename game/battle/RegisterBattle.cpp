#include "game/battle/RegisterBattle.h"

#include "game/battle/HpObj.h"

namespace game {

void RegisterBattle() {
    HpObj::Register();
}

}  // namespace game
