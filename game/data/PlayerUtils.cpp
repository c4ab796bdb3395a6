/*
 * Passes the player's name and last hand through to the settings store and derives the hand size
 * from the live list of owned plants.
 */
#include "game/data/PlayerUtils.h"

#include <algorithm>

#include "game/data/PlayerPlantManager.h"
#include "game/data/PlayerPrefsUtils.h"

namespace game {

std::string PlayerUtils::GetPlayerName() {
    return PlayerPrefsUtils::GetUserData(PlayerNameKey, "");
}

void PlayerUtils::SetPlayerName(std::string_view name) {
    PlayerPrefsUtils::SetUserData(PlayerNameKey, name);
}

std::string PlayerUtils::GetLastSelectPlants() {
    return PlayerPrefsUtils::GetUserData(PlayerLastSelectPlantsKey, "");
}

void PlayerUtils::SetLastSelectPlants(std::string_view plants) {
    PlayerPrefsUtils::SetUserData(PlayerLastSelectPlantsKey, plants);
}

int PlayerUtils::GetPlayerCardSlotNum() {
    const auto owned = static_cast<int>(PlayerPlantManager::Instance().PlayerPlants().size());
    // Owning 3 plants gives 3 slots, owning 12 gives 8.
    return std::min(owned, MaxCardSlotNum);
}

}  // namespace game
