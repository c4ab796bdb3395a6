#pragma once
// The player's sun during a battle. Listens for the whole run (registered in the constructor):
//   E_SELECT_STAGE (int)  -> the total becomes the chosen stage's starting sun (defaultSun); the
//                            stage entry creates StageManager first, so the new stage is current
//   E_SUN_FLY_END (int)   -> a collected sun's value is added
//   E_PUT_PLANT_MAP (any) -> the placed plant's cost is paid
// After adding or paying it raises E_SUN_NUM_UPDATE with the total as it was before the change;
// listeners read the new total from TotalSunNum(). No limit is enforced either way.

#include <any>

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
    void OnSunFlyEnd(int value);
    void OnPutPlant(const std::any& plantId);

    int totalSunNum = 0;
};

}  // namespace game
