#include "game/battle/RegisterBattle.h"

#include "game/battle/CameraMove.h"
#include "game/battle/GameMain.h"
#include "game/battle/HpControl.h"
#include "game/battle/HpObj.h"
#include "game/battle/ShovelControl.h"

namespace game {

void RegisterBattle() {
    CameraMove::Register();
    GameMain::Register();
    HpControl::Register();
    HpObj::Register();
    ShovelControl::Register();
}

}  // namespace game
