/*
 * Holds the parts of the resource cache that do not depend on a static type: key building, the
 * calls into the asset service's built-in loads, and the release routine. The header's templates
 * use the first two to fill resDic. UnloadUnusedAssets and ClearDic share the routine, differing
 * only in which entries it drops.
 */
#include "game/resources/ResMgr.h"

#include "engine/app/Device.h"
#include "engine/assets/AssetAddress.h"
#include "engine/assets/Assets.h"
#include "engine/core/ComponentType.h"
#include "engine/core/World.h"

namespace game {
namespace {

engine::World& CurrentWorld() {
    engine::World* world = engine::World::Current();
    if (world == nullptr) throw std::logic_error("ResMgr needs a world to load resources in");
    return *world;
}

}  // namespace

std::string ResMgr::Key(const std::string& path, std::type_index type) {
    return path + "_" + engine::DemangledName(type.name());
}

void ResMgr::KindMismatch(const std::string& key) {
    throw std::logic_error("ResMgr: '" + key +
                           "' is cached by the other form (typed or typed at run time); use one");
}

std::shared_ptr<void> ResMgr::LoadBuiltinNow(std::type_index type, const std::string& path) {
    const engine::AssetAddress address{std::string(engine::AssetAddress::kBuiltin), path};
    return engine::Assets::Of(CurrentWorld()).Resolve(type, address, nullptr);
}

void ResMgr::LoadBuiltinLater(std::type_index type, const std::string& path,
                              std::function<void(std::shared_ptr<void>)> done) {
    engine::Assets::Of(CurrentWorld()).LoadBuiltinAsync(type, path, std::move(done));
}

void ResMgr::UnloadUnusedAssets(std::function<void()> callBack) {
    MonoMgr::Instance().StartRoutine(ReleaseRoutine(false, std::move(callBack)));
}

void ResMgr::ClearDic(std::function<void()> callBack) {
    MonoMgr::Instance().StartRoutine(ReleaseRoutine(true, std::move(callBack)));
}

engine::Routine ResMgr::ReleaseRoutine(bool everything, std::function<void()> callBack) {
    if (everything) {
        resDic.clear();  // loads still running find their entry gone and stop
    } else {
        // Ignores the isDel mark and takes negative counts too. An entry still loading with no
        // users left also goes; its load routine then finds no matching entry and stops.
        std::erase_if(resDic, [](const auto& entry) { return entry.second->refCount <= 0; });
    }
    // Has to follow the erasing: until then the cache's own pointers still hold the resources.
    engine::Device::Of(CurrentWorld()).CollectMemory();
    // callBack is a by-value parameter, so it lives in the routine across this wait.
    co_await engine::NextFrame{};
    if (callBack) callBack();
}

}  // namespace game
