#pragma once
// The plants the player owns, in the order they were gained, loaded from the settings store when
// the manager is created and grown by E_PLAYER_PLANT_GET (int plant id): a plant not yet owned is
// appended and the whole list stored under "PlayerPlantsKey" as ids joined by "_".
//
// A new player owns plants 1, 2 and 3. With SettingManager::unlockAllStage the player owns every
// plant of the plant table, in table order, and the store is neither read nor written.
//
// A stored list that is damaged (a piece that is not a decimal id, an empty piece, an id twice)
// keeps the ids that are valid, in order, with a warning; the three starting plants are always
// owned. The store is left as it is until the next plant is won, which stores the repaired list.

#include <string_view>
#include <vector>
#include "game/battle/GameDef.h"

#include "game/core/BaseManager.h"

namespace game {

class PlayerPlantManager : public BaseManager<PlayerPlantManager> {
public:
    static constexpr std::string_view PlayerPlantsKey = GameDef::PlayerPlantsKey;
    static constexpr std::string_view PlayerNormalPlantsID = GameDef::PlayerNormalPlantsID;

    // The live list: readers iterate it directly.
    std::vector<int>& PlayerPlants() { return playerPlants; }
    const std::vector<int>& PlayerPlants() const { return playerPlants; }

private:
    friend class BaseManager<PlayerPlantManager>;
    PlayerPlantManager();

    static std::vector<int> GetPlayerPlants();
    static void SetPlayerPlants(const std::vector<int>& plants);
    void OnPlayerPlantGet(int id);

    std::vector<int> playerPlants;
};

}  // namespace game
