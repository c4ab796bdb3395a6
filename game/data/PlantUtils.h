#pragma once
// Lookups in the plant table, with the game's messages for missing ids.

#include <functional>
#include <memory>
#include <string>

#include "engine/render/Sprite.h"
#include "game/data/PlantInfo.h"

namespace game {

class PlantUtils {
public:
    // Receives the loaded icon (an empty sprite when the icon bundle has no sprite of that name).
    using IconCallback = std::function<void(engine::Sprite)>;

    // The plant's row, or nullptr after reporting "[Force Log] 未找到植物配置数据-id<id>" (once a
    // run, with a prompt to the player: DataFaults.h).
    static std::shared_ptr<const PlantInfo> GetPlantInfoById(int id);

    // Loads the plant's icon from the bundle "icon" and hands it to callBack in a later frame.
    // An id without a row logs the message above and never calls back.
    static void GetPlantIcon(int id, IconCallback callBack);

private:
    static void GetPlantIconByName(const std::string& name, IconCallback callBack);
};

}  // namespace game
