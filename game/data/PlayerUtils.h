#pragma once
// The player's name, last hand and hand size, over the settings store (PlayerPrefsUtils.h).

#include <string>
#include <string_view>
#include "game/battle/GameDef.h"

namespace game {

class PlayerUtils {
public:
    static constexpr std::string_view PlayerNameKey = GameDef::PlayerNameKey;
    static constexpr std::string_view PlayerLastSelectPlantsKey =
        GameDef::PlayerLastSelectPlantsKey;
    static constexpr int MaxCardSlotNum = 8;  // the card bar never holds more

    // "" until the naming panel stored a name.
    static std::string GetPlayerName();
    static void SetPlayerName(std::string_view name);

    // The plant ids of the last hand joined by "_" ("" before the first battle), passed through
    // as they are: the card selection panel builds and parses the text.
    static std::string GetLastSelectPlants();
    static void SetLastSelectPlants(std::string_view plants);

    // The hand size: one card per owned plant, at most MaxCardSlotNum.
    static int GetPlayerCardSlotNum();
};

}  // namespace game
