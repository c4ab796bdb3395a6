#pragma once
// Built-in resources (the data folder's resources/<path>: "UI/Canvas", "Sound/SoundObj", ...)
// loaded through the world's asset service, cached here by path and type with a count of users:
//
//   std::shared_ptr<engine::ObjectTemplate> canvas =
//   ResMgr::Instance().Load<engine::ObjectTemplate>("UI/Canvas");
//   ResMgr::Instance().UnloadAsset<engine::ObjectTemplate>("UI/Canvas", true);  // one user fewer
//
// The cache key is path + "_" + the type's plain name ("UI/Canvas_ObjectTemplate"): one path
// loaded as two types makes two entries. Every Load and LoadAsync counts one user; UnloadAsset
// releases one, and removes the entry once nobody uses it and it is marked for deletion.
// The resource itself is freed when its last holder lets go (the asset service lets go of it at
// the next memory collection).
//
// Timing: Load completes in the call. LoadAsync completes in a later frame, on a routine hosted
// by MonoMgr; requests for an entry still loading wait for that same load, and a Load of such an
// entry overtakes it: the load happens at once, the routine is stopped and everybody waiting is
// called back with the synchronously loaded resource, once.
//
// A path naming no built-in resource gives nullptr (the asset service logs it) and leaves the
// entry without a resource; the next Load of it tries again. The run-time typed forms keep their
// entries as ResInfo<void>; one key used through both a typed and a run-time typed form is a
// programming error (std::logic_error). Main thread only.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>

#include "engine/routine/Routine.h"
#include "game/core/BaseManager.h"
#include "game/core/Callback.h"
#include "game/core/MonoMgr.h"
#include "game/resources/ResInfo.h"

namespace game {

class ResMgr : public BaseManager<ResMgr> {
public:
    template <class T>
    std::shared_ptr<T> Load(const std::string& path);

    template <class T>
    void LoadAsync(const std::string& path, const Callback<std::shared_ptr<T>>& callBack) {
        LoadAsyncImpl<T>(path, typeid(T), callBack);
    }
    void LoadAsync(const std::string& path, std::type_index type,
                   const Callback<std::shared_ptr<void>>& callBack) {
        LoadAsyncImpl<void>(path, type, callBack);
    }

    // Releases one user when isSub, sets the deletion mark to isDel, and removes the entry when it
    // holds its resource, nobody uses it and it is marked. While the entry is still loading,
    // callBack (when given) stops waiting for it.
    template <class T>
    void UnloadAsset(const std::string& path, bool isDel = false,
                     const Callback<std::shared_ptr<T>>& callBack = {}, bool isSub = true) {
        UnloadImpl<T>(Key(path, typeid(T)), isDel, callBack, isSub);
    }
    void UnloadAsset(const std::string& path, std::type_index type, bool isDel,
                     const Callback<std::shared_ptr<void>>& callBack, bool isSub) {
        UnloadImpl<void>(Key(path, type), isDel, callBack, isSub);
    }

    // Users of the entry (0 when there is none).
    template <class T>
    int GetRefCount(const std::string& path) const {
        auto it = resDic.find(Key(path, typeid(T)));
        return it == resDic.end() ? 0 : it->second->refCount;
    }
    bool Contains(const std::string& path, std::type_index type) const {
        return resDic.count(Key(path, type)) != 0;
    }

    // On a routine: drops every entry nobody uses, then lets the engine free what nothing refers
    // to, then calls callBack in a later frame.
    void UnloadUnusedAssets(std::function<void()> callBack);
    // The same for every entry.
    void ClearDic(std::function<void()> callBack);

    // path + "_" + the type's name without namespaces.
    static std::string Key(const std::string& path, std::type_index type);

private:
    friend class BaseManager<ResMgr>;
    ResMgr() = default;

    template <class T>
    ResInfo<T>* Find(const std::string& key) const;
    template <class T>
    void LoadAsyncImpl(const std::string& path, std::type_index type,
                       const Callback<std::shared_ptr<T>>& callBack);
    template <class T>
    engine::Routine ReallyLoadAsync(std::string path, std::type_index type, std::string key,
                                    std::shared_ptr<ResInfoBase> entry);
    template <class T>
    void UnloadImpl(const std::string& key, bool isDel,
                    const Callback<std::shared_ptr<T>>& callBack, bool isSub);
    engine::Routine ReleaseRoutine(bool everything, std::function<void()> callBack);

    // The asset service's blocking and completing-later built-in loads.
    static std::shared_ptr<void> LoadBuiltinNow(std::type_index type, const std::string& path);
    static void LoadBuiltinLater(std::type_index type, const std::string& path,
                                 std::function<void(std::shared_ptr<void>)> done);
    [[noreturn]] static void KindMismatch(const std::string& key);

    std::unordered_map<std::string, std::shared_ptr<ResInfoBase>> resDic;
};

template <class T>
ResInfo<T>* ResMgr::Find(const std::string& key) const {
    auto it = resDic.find(key);
    if (it == resDic.end()) return nullptr;
    auto* info = dynamic_cast<ResInfo<T>*>(it->second.get());
    if (info == nullptr) KindMismatch(key);
    return info;
}

template <class T>
std::shared_ptr<T> ResMgr::Load(const std::string& path) {
    const std::string key = Key(path, typeid(T));
    if (ResInfo<T>* info = Find<T>(key)) {
        info->AddRefCount();
        if (info->asset == nullptr) {
            if (MonoMgr* host = MonoMgr::Existing()) host->StopRoutine(info->coroutine);
            info->coroutine = {};
            info->asset = std::static_pointer_cast<T>(LoadBuiltinNow(typeid(T), path));
            CallbackList<std::shared_ptr<T>> waiting = std::move(info->callBack);
            info->callBack.Clear();
            std::shared_ptr<T> asset = info->asset;  // a callback may unload the entry
            waiting.Invoke(asset);
            return asset;
        }
        return info->asset;
    }
    auto info = std::make_shared<ResInfo<T>>();
    info->asset = std::static_pointer_cast<T>(LoadBuiltinNow(typeid(T), path));
    info->AddRefCount();
    resDic[key] = info;
    return info->asset;
}

template <class T>
void ResMgr::LoadAsyncImpl(const std::string& path, std::type_index type,
                           const Callback<std::shared_ptr<T>>& callBack) {
    const std::string key = Key(path, type);
    if (ResInfo<T>* info = Find<T>(key)) {
        info->AddRefCount();
        if (info->asset == nullptr) {
            info->callBack.Add(callBack);
        } else if (callBack) {
            callBack(info->asset);
        }
        return;
    }
    auto info = std::make_shared<ResInfo<T>>();
    info->AddRefCount();
    info->callBack.Add(callBack);
    resDic[key] = info;
    info->coroutine = MonoMgr::Instance().StartRoutine(ReallyLoadAsync<T>(path, type, key, info));
}

template <class T>
engine::Routine ResMgr::ReallyLoadAsync(std::string path, std::type_index type, std::string key,
                                        std::shared_ptr<ResInfoBase> entry) {
    auto result = std::make_shared<std::pair<bool, std::shared_ptr<void>>>();
    LoadBuiltinLater(type, path, [result](std::shared_ptr<void> loaded) {
        *result = {true, std::move(loaded)};
    });
    while (!result->first)
        co_await engine::NextFrame{};

    // Cleared meanwhile (ClearDic, or released and dropped): the load is nobody's any more.
    auto it = resDic.find(key);
    if (it == resDic.end() || it->second != entry) co_return;
    auto* info = static_cast<ResInfo<T>*>(entry.get());
    info->asset = std::static_pointer_cast<T>(result->second);
    info->coroutine = {};
    if (info->refCount <= 0) {
        // Every user let go during the load.
        UnloadImpl<T>(key, info->isDel, {}, false);
        co_return;
    }
    CallbackList<std::shared_ptr<T>> waiting = std::move(info->callBack);
    info->callBack.Clear();
    waiting.Invoke(info->asset);
}

template <class T>
void ResMgr::UnloadImpl(const std::string& key, bool isDel,
                        const Callback<std::shared_ptr<T>>& callBack, bool isSub) {
    ResInfo<T>* info = Find<T>(key);
    if (info == nullptr) return;
    if (isSub) info->SubRefCount();
    info->isDel = isDel;
    if (info->asset != nullptr && info->refCount <= 0 && info->isDel) {
        resDic.erase(key);
    } else if (info->asset == nullptr && callBack) {
        info->callBack.Remove(callBack);
    }
}

}  // namespace game
