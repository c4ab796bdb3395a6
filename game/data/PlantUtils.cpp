/*
 * Resolves a plant id to its table row and, through the row's icon name, to a sprite loaded from a
 * bundle. The icon path runs the row lookup first, so an unknown id is reported there and no load
 * starts.
 */
#include "game/data/PlantUtils.h"

#include <string>
#include <utility>

#include "game/data/DataFaults.h"
#include "game/data/GameDataMgr.h"
#include "game/resources/ABResMgr.h"

namespace game {
namespace {

constexpr const char* kIconBundle = "icon";

}  // namespace

std::shared_ptr<const PlantInfo> PlantUtils::GetPlantInfoById(int id) {
    const auto& plants = GameDataMgr::Instance().plantDataDic;
    if (auto it = plants.find(id); it != plants.end()) return it->second;
    DataFaults::Report("未找到植物配置数据-id" + std::to_string(id));
    return nullptr;
}

void PlantUtils::GetPlantIcon(int id, IconCallback callBack) {
    if (const auto plant = GetPlantInfoById(id))
        GetPlantIconByName(plant->icon, std::move(callBack));
}

void PlantUtils::GetPlantIconByName(const std::string& name, IconCallback callBack) {
    // The callback is moved into the lambda because the load finishes after this function has
    // returned.
    ABResMgr::Instance().LoadResAsync<engine::Sprite>(
        kIconBundle, name,
        [callBack = std::move(callBack)](std::shared_ptr<engine::Sprite> sprite) {
            // No sprite of that name in the bundle: the callback gets an empty sprite.
            if (callBack) callBack(sprite ? *sprite : engine::Sprite());
        },
        false);
}

}  // namespace game
