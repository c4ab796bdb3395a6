/*
 * Both ways of switching scenes clear the battle state first and then pass the scene's name to the
 * current world's scene manager. The synchronous path runs its callback and the memory collection
 * before it returns. The asynchronous path hands a coroutine to MonoMgr, which looks at the load
 * once per frame and reports through EventCenter.
 */
#include "game/resources/SceneMgr.h"

#include <stdexcept>

#include "engine/app/Device.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "game/audio/MusicMgr.h"
#include "game/battle/PlantManager.h"
#include "game/combat/BuffManager.h"
#include "game/combat/ZombieManager.h"
#include "game/core/EventCenter.h"
#include "game/core/MonoMgr.h"
#include "game/core/PoolMgr.h"

namespace game {
namespace {

engine::World& CurrentWorld() {
    engine::World* world = engine::World::Current();
    if (world == nullptr) throw std::logic_error("SceneMgr needs a world to switch scenes in");
    return *world;
}

}  // namespace

void SceneMgr::ClearAllData() {
    MusicMgr::Instance().ClearSound();
    PoolMgr::Instance().ClearPool();
    // The battle's managers, in this order: buffs, plants, zombies.
    BuffManager::Instance().ClearAllData();
    PlantManager::Instance().ClearAllData();
    ZombieManager::Instance().ClearAllData();
}

void SceneMgr::LoadScene(const std::string& name, const std::function<void()>& callBack) {
    ClearAllData();
    engine::World& world = CurrentWorld();
    world.Scenes().LoadScene(name);
    // Calling an empty std::function throws, so a caller may pass none.
    if (callBack) callBack();
    engine::Device::Of(world).CollectMemory();
}

void SceneMgr::LoadSceneAsyn(const std::string& name, std::function<void()> callBack) {
    ClearAllData();
    MonoMgr::Instance().StartRoutine(ReallyLoadSceneAsyn(name, std::move(callBack)));
}

// Name and callback are taken by value because the coroutine outlives the call that started it;
// references could dangle after the first suspension.
engine::Routine SceneMgr::ReallyLoadSceneAsyn(std::string name, std::function<void()> callBack) {
    const auto operation = CurrentWorld().Scenes().LoadSceneAsync(name);
    EventCenter& events = EventCenter::Instance();
    while (!operation->IsDone()) {
        events.EventTrigger<float>(E_EventType::E_SceneLoadChange, operation->Progress());
        co_await engine::NextFrame{};
    }
    if (!operation->Succeeded()) co_return;  // the engine said why
    // The loop ends without reporting the finished state, so listeners get their closing 1 here,
    // ahead of the callback.
    events.EventTrigger<float>(E_EventType::E_SceneLoadChange, 1.0f);
    if (callBack) callBack();
}

}  // namespace game
