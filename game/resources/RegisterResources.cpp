#include "game/resources/RegisterResources.h"

#include <map>
#include <memory>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/World.h"
#include "game/core/PoolMgr.h"
#include "game/resources/GameLaunch.h"

namespace game {
namespace {

// Built-in templates the pools copy, held here so a memory collection never takes them away.
engine::GameObject* PoolTemplate(const std::string& path) {
    static std::map<std::string, std::shared_ptr<engine::ObjectTemplate>> kept;
    std::shared_ptr<engine::ObjectTemplate>& slot = kept[path];
    // A template of a world that is gone has no root any more: read it again in this one.
    if (slot == nullptr || slot->Root() == nullptr) {
        engine::World* world = engine::World::Current();
        slot =
            world ? engine::Assets::Of(*world).LoadBuiltin<engine::ObjectTemplate>(path) : nullptr;
    }
    return slot ? slot->Root() : nullptr;
}

}  // namespace

void RegisterResources() {
    GameLaunch::Register();
    PoolMgr::SetTemplateLoader(&PoolTemplate);
}

}  // namespace game
