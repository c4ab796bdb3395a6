#include "game/battle/SunManager.h"

#include "game/core/EventCenter.h"
#include "game/data/PlantUtils.h"
#include "game/data/StageMapUtils.h"

namespace game {

SunManager::SunManager() {
    EventCenter& events = EventCenter::Instance();
    events.AddEventListener<int>(E_EventType::E_SELECT_STAGE,
                                 Callback<int>(this, &SunManager::OnSelectStage));
    events.AddEventListener<int>(E_EventType::E_SUN_FLY_END,
                                 Callback<int>(this, &SunManager::OnSunFlyEnd));
    events.AddEventListener<std::any>(E_EventType::E_PUT_PLANT_MAP,
                                      Callback<std::any>(this, &SunManager::OnPutPlant));
}

void SunManager::OnSelectStage(int /*stageId*/) {
    // The stage id travels with the event, but the current stage is StageManager's: it has
    // already stored it (it was created, and so registered, first).
    if (auto stage = StageMapUtils::GetStageInfo()) totalSunNum = stage->defaultSun;
}

void SunManager::OnSunFlyEnd(int value) {
    const int old = totalSunNum;
    totalSunNum = old + value;
    EventCenter::Instance().EventTrigger<int>(E_EventType::E_SUN_NUM_UPDATE, old);
}

void SunManager::OnPutPlant(const std::any& plantId) {
    const int* id = std::any_cast<int>(&plantId);
    if (id == nullptr) return;
    auto plant = PlantUtils::GetPlantInfoById(*id);  // logs a missing id
    if (!plant) return;
    const int old = totalSunNum;
    totalSunNum = old - plant->costSun;
    EventCenter::Instance().EventTrigger<int>(E_EventType::E_SUN_NUM_UPDATE, old);
}

}  // namespace game
