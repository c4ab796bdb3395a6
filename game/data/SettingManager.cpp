/*
 * Reads and flips the hit-point label flags; a flip changes the live flag first, then stores its
 * new value.
 */
#include "game/data/SettingManager.h"

#include "game/data/SettingPrefsUtils.h"

namespace game {

bool SettingManager::GetHpShow(bool isPlantHp) const {
    return isPlantHp ? plantHpShow : zombieHpShow;
}

bool SettingManager::SetHpShow(bool isPlantHp) {
    bool& flag = isPlantHp ? plantHpShow : zombieHpShow;
    flag = !flag;
    SettingPrefsUtils::SetHpShow(isPlantHp, flag);
    return flag;
}

}  // namespace game
