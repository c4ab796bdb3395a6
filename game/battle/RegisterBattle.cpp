/*
 * Gathers the registration of twelve battle component types in one function, each call handing
 * over to that type's own Register.
 */
#include "game/battle/RegisterBattle.h"

#include "game/battle/AutoProductionSun.h"
#include "game/battle/CameraMove.h"
#include "game/battle/GameMain.h"
#include "game/battle/HpControl.h"
#include "game/battle/HpObj.h"
#include "game/battle/MapPlantCard.h"
#include "game/battle/PauseControl.h"
#include "game/battle/ProductionSun.h"
#include "game/battle/ShovelControl.h"
#include "game/battle/Sun.h"
#include "game/battle/SunText.h"
#include "game/battle/TopCardPlant.h"

namespace game {

// Call this before loading a scene or template that uses these types; a new battle component needs
// its own line here.
void RegisterBattle() {
    CameraMove::Register();
    GameMain::Register();
    HpControl::Register();
    HpObj::Register();
    ShovelControl::Register();
    Sun::Register();
    SunText::Register();
    ProductionSun::Register();
    AutoProductionSun::Register();
    MapPlantCard::Register();
    PauseControl::Register();
    TopCardPlant::Register();
}

}  // namespace game
