#pragma once
// The battle's sun counter. It starts at 0 and is reset to the chosen stage's defaultSun on every
// E_SELECT_STAGE (read through StageManager's current stage, so StageManager must exist first:
// the stage entry touches StageManager, then SunManager, then raises the event). Collected suns
// (E_SUN_FLY_END, the sun's value) add to it and placed plants (E_PUT_PLANT_MAP, the plant id)
// pay their costSun; both raise E_SUN_NUM_UPDATE with the value before the change, so listeners
// read the new one from TotalSunNum. No bound is enforced either way.
//
//   if (SunManager::Instance().CheckSunEnough(plant->costSun)) ...

#include "game/core/BaseManager.h"

namespace game {

class SunManager : public BaseManager<SunManager> {
public:
    int TotalSunNum() const { return totalSunNum; }
    // Having exactly the cost is enough.
    bool CheckSunEnough(int costNum) const { return totalSunNum - costNum >= 0; }

private:
    friend class BaseManager<SunManager>;
    SunManager();

    void OnSelectStage(int stageId);
    void OnSunFlyEnd(int sunNum);
    void OnPutPlantMap(int plantId);

    int totalSunNum = 0;
};

}  // namespace game
