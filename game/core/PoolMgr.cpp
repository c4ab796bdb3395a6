/*
 * Routes requests to three families of pools: capped pools by template path, queues of plain data,
 * and uncapped pools of loaded templates. For the path pools, GetObj decides between reuse and a
 * new copy, and CreateCopy loads and names that copy. The object's name is the only link back to
 * its pool, so renaming an object in use breaks PushObj and Recycle.
 */
#include "game/core/PoolMgr.h"

#include <stdexcept>

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/World.h"

namespace game {

void PoolMgr::SetTemplateLoader(TemplateLoader loader) {
    templateLoader_ = std::move(loader);
}

PoolMgr::PoolMgr() {
    EnsureRoot();
}

void PoolMgr::EnsureRoot() {
    // Also runs on each GetObj by path, so a root that was destroyed or dropped by ClearPool is
    // made anew.
    if (!isOpenLayout || poolObj) return;
    if (engine::World* world = engine::World::Current()) poolObj = world->CreateObject("Pool");
}

engine::GameObject* PoolMgr::GetObj(const std::string& name) {
    EnsureRoot();
    auto it = poolDic.find(name);
    if (it != poolDic.end()) {
        PoolData& pool = *it->second;
        pool.ForgetDestroyed();
        // Reuse an idle object, or take over the oldest in use once the cap is reached.
        if (pool.Count() > 0 || (!pool.NeedCreate() && pool.UsedCount() > 0)) return pool.Pop();
    }
    engine::GameObject* copy = CreateCopy(name);
    if (it != poolDic.end()) {
        it->second->PushUsedList(copy);
    } else {
        // The pool is added only once the copy exists, so a failed load leaves no empty pool
        // behind.
        poolDic.emplace(name, std::make_unique<PoolData>(poolObj.Get(), name, copy));
    }
    return copy;
}

engine::GameObject* PoolMgr::CreateCopy(const std::string& name) {
    if (!templateLoader_) {
        throw std::runtime_error("PoolMgr: no template loader installed to load '" + name + "'");
    }
    engine::GameObject* original = templateLoader_(name);
    if (original == nullptr) {
        throw std::runtime_error("PoolMgr: no built-in resource template at '" + name + "'");
    }
    engine::GameObject* copy = original->GetWorld().Instantiate(*original);
    // PushObj looks the pool up by this name, so it must equal the key used in GetObj.
    copy->SetName(name);
    copy->SetActive(true);
    return copy;
}

void PoolMgr::PushObj(engine::GameObject* obj) {
    if (obj == nullptr) return;
    auto it = poolDic.find(obj->Name());
    if (it == poolDic.end()) {
        throw std::out_of_range("PoolMgr: no pool named '" + obj->Name() + "'");
    }
    it->second->Push(obj);
}

engine::GameObject* PoolMgr::GetObj(const engine::ObjectTemplate& objTemplate,
                                    engine::GameObject* parent) {
    // The lookup inserts an empty slot for a new name, which the next line fills.
    std::unique_ptr<TemplatePool>& pool = templatePoolDic[objTemplate.Name()];
    if (!pool) pool = std::make_unique<TemplatePool>(objTemplate.Name());
    return pool->Pop(objTemplate, parent);
}

void PoolMgr::Recycle(engine::GameObject* obj) {
    if (obj == nullptr) return;
    auto it = templatePoolDic.find(obj->Name());
    if (it == templatePoolDic.end()) {
        obj->GetWorld().Destroy(obj);
        return;
    }
    it->second->Push(obj);
}

void PoolMgr::ClearPool() {
    poolDic.clear();
    // Dropping the handle makes the next GetObj by path create a fresh root for the new pools.
    poolObj = nullptr;
    poolObjectDic.clear();
    templatePoolDic.clear();
}

const PoolData* PoolMgr::FindPool(const std::string& name) const {
    auto it = poolDic.find(name);
    return it == poolDic.end() ? nullptr : it->second.get();
}

const TemplatePool* PoolMgr::FindTemplatePool(const std::string& name) const {
    auto it = templatePoolDic.find(name);
    return it == templatePoolDic.end() ? nullptr : it->second.get();
}

}  // namespace game
