#include "game/battle/SunManager.h"

#include <any>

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
    // The battle cards listen to E_PUT_PLANT_MAP as well, boxed ("any"): the bus keeps one
    // payload kind per event, so the counter listens the same way.
    events.AddEventListener<std::any>(E_EventType::E_PUT_PLANT_MAP,
                                      Callback<std::any>([this](const std::any& plantId) {
                                          OnPutPlantMap(std::any_cast<int>(plantId));
                                      }));
}

void SunManager::OnSelectStage(int) {
    // A missing stage row is logged by the lookup; the counter then keeps its value.
    if (auto stage = StageMapUtils::GetStageInfo()) totalSunNum = stage->defaultSun;
}

void SunManager::OnSunFlyEnd(int sunNum) {
    const int old = totalSunNum;
    totalSunNum = old + sunNum;
    EventCenter::Instance().EventTrigger(E_EventType::E_SUN_NUM_UPDATE, old);
}

void SunManager::OnPutPlantMap(int plantId) {
    // A plant without a row cannot be priced: the lookup logs it and nothing is paid.
    auto plant = PlantUtils::GetPlantInfoById(plantId);
    if (plant == nullptr) return;
    const int old = totalSunNum;
    totalSunNum = old - plant->costSun;
    EventCenter::Instance().EventTrigger(E_EventType::E_SUN_NUM_UPDATE, old);
}

}  // namespace game
