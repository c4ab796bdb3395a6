#pragma once
// Recycles short-lived things so they are not created and destroyed over and over:
//
// - Scene objects made from object templates, one PoolData per template path, with a per-template
//   cap on how many may be in use at once (the template's PoolObj). When the cap is reached the
//   object in use longest is taken over by the new caller. Idle objects are reused last in,
//   first out.
//     GameObject* player = PoolMgr::Instance().GetObj("Sound/SoundObj");
//     PoolMgr::Instance().PushObj(player);          // back into the pool named by its name
// - Plain data objects implementing IPoolObject, one first-in first-out queue per type and name
//   space (key nameSpace + "_" + type name, e.g. "_TimerItem"). An object handed out is owned by
//   the caller until it is pushed back.
//     std::unique_ptr<TimerItem> item = PoolMgr::Instance().GetObj<TimerItem>("");
//     PoolMgr::Instance().PushObj(std::move(item), "");
//
// - Scene objects copied from loaded object templates of resource bundles (the battle's bullets,
//   zombies and impact effects), one TemplatePool per template, named after the template
//   ("prefab/component:BerryBullet"). These pools have no cap and never take over an object in
//   use; Recycle returns an object to its pool, or destroys it when it has none.
//     GameObject* bullet = PoolMgr::Instance().GetObj(*bulletTemplate, bulletNode);
//     PoolMgr::Instance().Recycle(bullet);
//
// With isOpenLayout (the default) idle objects of built-in templates sit under per-pool objects
// inside the root object "Pool", and objects in use are detached to the scene root.
//
// Where templates come from. GetObj(path) asks the template loader for the template at `path`
// (a built-in resource such as "Sound/SoundObj", loaded synchronously and kept by the loader) and
// copies it. The resources layer installs its loader at start-up with SetTemplateLoader; tests
// install their own. Until one is installed, GetObj of a new template throws std::runtime_error.
//
// ClearPool forgets every pool (at scene switches); the pooled scene objects are not destroyed
// there, they go with their scene. Main thread only.

#include <concepts>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/core/BaseManager.h"
#include "game/core/IPoolObject.h"
#include "game/core/PoolData.h"
#include "game/core/PoolObject.h"
#include "game/core/PoolObjectBase.h"
#include "game/core/TemplatePool.h"
#include "game/core/TypeName.h"

namespace game {

class PoolMgr : public BaseManager<PoolMgr> {
public:
    // Returns the loaded template object at a built-in resource path (the loader keeps it), or
    // nullptr when the path names none. May throw; the error reaches the caller of GetObj.
    using TemplateLoader = std::function<engine::GameObject*(const std::string& path)>;
    static void SetTemplateLoader(TemplateLoader loader);

    // Idle scene objects are parented under "Pool" and in-use ones detached to the scene root;
    // when false the pools leave parents alone and no root is made.
    static inline bool isOpenLayout = true;

    // An active scene object made from the template at `name`, named `name`.
    engine::GameObject* GetObj(const std::string& name);
    // Returns `obj` to the pool named by its object name. An object whose name has no pool (not
    // from GetObj, renamed, or handed out before ClearPool) is a programming error:
    // std::out_of_range, and the object is left as it was.
    void PushObj(engine::GameObject* obj);

    // An idle T of the pool nameSpace + "_" + T's name, oldest first, or a new T.
    template <class T>
    requires std::derived_from<T, IPoolObject> && std::default_initializable<T> std::unique_ptr<T>
    GetObj(const std::string& nameSpace);
    // Resets `obj` (ResetInfo) and keeps it for reuse; nullptr is ignored.
    template <class T>
    requires std::derived_from<T, IPoolObject>
    void PushObj(std::unique_ptr<T> obj, const std::string& nameSpace);

    // An active copy of objTemplate under parent (the scene root when nullptr): an idle one of its
    // pool, or a new one. nullptr, with an error in the log, when the template is empty.
    engine::GameObject* GetObj(const engine::ObjectTemplate& objTemplate,
                               engine::GameObject* parent);
    // Gives obj back to the template pool named by its object name (its IPoolObject components
    // are reset there). An object no template pool knows (copied by hand, or handed out before
    // ClearPool) is destroyed at the end of the frame instead, so callers need not know where
    // an object came from. nullptr is ignored.
    void Recycle(engine::GameObject* obj);

    void ClearPool();

    // Inspection: the pool of a template path (nullptr when none) and the "Pool" root.
    const PoolData* FindPool(const std::string& name) const;
    // The pool of a loaded template by its name ("prefab/zombies:ShamblerZombie"), or nullptr.
    const TemplatePool* FindTemplatePool(const std::string& name) const;
    engine::GameObject* PoolRoot() const { return poolObj.Get(); }

private:
    friend class BaseManager<PoolMgr>;
    PoolMgr();

    engine::GameObject* CreateCopy(const std::string& name);
    void EnsureRoot();
    template <class T>
    static std::string DataKey(const std::string& nameSpace) {
        return nameSpace + "_" + TypeName<T>();
    }

    // Two types of the same plain name in different namespaces would share a key: refuse that
    // rather than hand out an object of the wrong type.
    template <class T>
    static PoolObject<T>& Typed(PoolObjectBase& pool, const std::string& nameSpace) {
        auto* typed = dynamic_cast<PoolObject<T>*>(&pool);
        if (typed == nullptr) {
            throw std::logic_error("PoolMgr: the data pool '" + DataKey<T>(nameSpace) +
                                   "' holds another type");
        }
        return *typed;
    }

    static inline TemplateLoader templateLoader_;

    std::unordered_map<std::string, std::unique_ptr<PoolData>> poolDic;
    std::unordered_map<std::string, std::unique_ptr<PoolObjectBase>> poolObjectDic;
    std::unordered_map<std::string, std::unique_ptr<TemplatePool>> templatePoolDic;
    engine::ObjectRef poolObj;
};

template <class T>
requires std::derived_from<T, IPoolObject> && std::default_initializable<T> std::unique_ptr<T>
PoolMgr::GetObj(const std::string& nameSpace) {
    auto it = poolObjectDic.find(DataKey<T>(nameSpace));
    if (it != poolObjectDic.end()) {
        auto& queue = Typed<T>(*it->second, nameSpace).poolObjs;
        if (!queue.empty()) {
            std::unique_ptr<T> obj = std::move(queue.front());
            queue.pop_front();
            return obj;
        }
    }
    return std::make_unique<T>();
}

template <class T>
requires std::derived_from<T, IPoolObject>
void PoolMgr::PushObj(std::unique_ptr<T> obj, const std::string& nameSpace) {
    if (!obj) return;
    std::unique_ptr<PoolObjectBase>& slot = poolObjectDic[DataKey<T>(nameSpace)];
    if (!slot) slot = std::make_unique<PoolObject<T>>();
    obj->ResetInfo();
    Typed<T>(*slot, nameSpace).poolObjs.push_back(std::move(obj));
}

}  // namespace game
