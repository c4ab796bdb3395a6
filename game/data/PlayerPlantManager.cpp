#include "game/data/PlayerPlantManager.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/xml/XmlText.h"
#include "game/core/EventCenter.h"
#include "game/data/GameDataMgr.h"
#include "game/data/IdListUtils.h"
#include "game/data/PlayerPrefsUtils.h"
#include "game/data/SettingManager.h"

namespace game {

PlayerPlantManager::PlayerPlantManager() : playerPlants(GetPlayerPlants()) {
    EventCenter::Instance().AddEventListener<int>(
        E_EventType::E_PLAYER_PLANT_GET,
        Callback<int>(this, &PlayerPlantManager::OnPlayerPlantGet));
}

std::vector<int> PlayerPlantManager::GetPlayerPlants() {
    std::vector<int> plants;
    if (SettingManager::Instance().unlockAllStage) {
        for (const auto& plant : GameDataMgr::Instance().plantData.plantInfoList) {
            plants.push_back(plant->id);
        }
        return plants;
    }
    const std::string stored = PlayerPrefsUtils::GetUserData(PlayerPlantsKey, PlayerNormalPlantsID);
    const IdListUtils::Result parsed = IdListUtils::Parse(stored);
    const std::vector<int> starting = IdListUtils::Parse(PlayerNormalPlantsID).ids;

    const auto owns = [&plants](int id) {
        return std::find(plants.begin(), plants.end(), id) != plants.end();
    };
    bool repaired = !parsed.Ok();
    // A list without a starting plant is damaged: the starting plants go first again, as they
    // were owned before anything was won.
    for (const int id : starting) {
        if (std::find(parsed.ids.begin(), parsed.ids.end(), id) == parsed.ids.end()) {
            plants = starting;
            repaired = true;
            break;
        }
    }
    for (const int id : parsed.ids) {
        if (owns(id)) {
            repaired = true;  // the same id twice (or a starting plant already put back first)
        } else {
            plants.push_back(id);
        }
    }
    if (repaired) {
        engine::Log::Warning(engine::xml::XmlText::Cat(
            {"已拥有植物列表损坏：\"", stored, "\"，按 \"", IdListUtils::Join(plants), "\" 读取"}));
    }
    return plants;
}

void PlayerPlantManager::SetPlayerPlants(const std::vector<int>& plants) {
    PlayerPrefsUtils::SetUserData(PlayerPlantsKey, IdListUtils::Join(plants));
}

void PlayerPlantManager::OnPlayerPlantGet(int id) {
    if (std::find(playerPlants.begin(), playerPlants.end(), id) != playerPlants.end()) return;
    playerPlants.push_back(id);
    // With every stage unlocked the list is the whole table and nothing is stored.
    if (SettingManager::Instance().unlockAllStage) return;
    SetPlayerPlants(playerPlants);
}

}  // namespace game
