#include "game/resources/ResMgr.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/app/Device.h"
#include "engine/assets/AssetAddress.h"
#include "engine/assets/Assets.h"
#include "engine/core/World.h"

namespace game {
namespace {

engine::World& CurrentWorld() {
    engine::World* world = engine::World::Current();
    if (world == nullptr) throw std::logic_error("ResMgr needs a world to load resources in");
    return *world;
}

// The demangled name cut after its last "::" outside template arguments ("ObjectTemplate").
std::string PlainName(std::type_index type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    size_t cut = 0;
    int depth = 0;
    for (size_t i = 0; i + 1 < name.size(); ++i) {
        if (name[i] == '<') ++depth;
        if (name[i] == '>') --depth;
        if (depth == 0 && name[i] == ':' && name[i + 1] == ':') cut = i + 2;
    }
    return name.substr(cut);
}

}  // namespace

std::string ResMgr::Key(const std::string& path, std::type_index type) {
    return path + "_" + PlainName(type);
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
        std::erase_if(resDic, [](const auto& entry) { return entry.second->refCount <= 0; });
    }
    engine::Device::Of(CurrentWorld()).CollectMemory();
    co_await engine::NextFrame{};
    if (callBack) callBack();
}

}  // namespace game
