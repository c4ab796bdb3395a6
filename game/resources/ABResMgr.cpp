/*
 * Reads SettingManager's isABMode once, at construction; a later change of that setting does not
 * reach isDebug.
 */
#include "game/resources/ABResMgr.h"

#include "game/data/SettingManager.h"

namespace game {

ABResMgr::ABResMgr() : isDebug(!SettingManager::Instance().isABMode) {}

}  // namespace game
