#include "game/data/PlantUtils.h"

#include <string>
#include <utility>

#include "engine/assets/Assets.h"
#include "engine/core/World.h"
#include "game/core/ILDebug.h"
#include "game/data/GameDataMgr.h"

namespace game {
namespace {

constexpr const char* kIconBundle = "icon";

// The loader hands over the sprite itself or a shared pointer to it (none when the bundle has no
// sprite of that name); the icon callback always gets a sprite, empty for none.
[[maybe_unused]] engine::Sprite ToSprite(const engine::Sprite& sprite) {
    return sprite;
}
template <class P>
requires requires(const P& p) {
    static_cast<bool>(p);
    engine::Sprite(*p);
}
engine::Sprite ToSprite(const P& pointer) {
    return pointer ? engine::Sprite(*pointer) : engine::Sprite();
}

}  // namespace

std::shared_ptr<const PlantInfo> PlantUtils::GetPlantInfoById(int id) {
    const auto& plants = GameDataMgr::Instance().plantDataDic;
    if (auto it = plants.find(id); it != plants.end()) return it->second;
    std::string message = "未找到植物配置数据-id";
    message += std::to_string(id);
    ILDebug::ForceLogError(message);
    return nullptr;
}

void PlantUtils::GetPlantIcon(int id, IconCallback callBack) {
    if (const auto plant = GetPlantInfoById(id))
        GetPlantIconByName(plant->icon, std::move(callBack));
}

void PlantUtils::GetPlantIconByName(const std::string& name, IconCallback callBack) {
    // Straight from the engine's bundles until the game's resource facade (ABResMgr) is in.
    engine::World* world = engine::World::Current();
    if (world == nullptr) return;
    engine::Assets::Of(*world).Load<engine::Sprite>(
        kIconBundle, name,
        [callBack = std::move(callBack)](const auto& sprite) {
            if (callBack) callBack(ToSprite(sprite));
        },
        false);
}

}  // namespace game
