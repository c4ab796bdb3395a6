/*
 * Moves object handles between an idle stack and a list of objects in use. The constructor and
 * PushUsedList enter fresh objects as in use, Pop hands out an idle or taken-over one, and Push
 * brings it back. The cap is not enforced here: the caller asks NeedCreate and then decides
 * between Pop and a new copy.
 */
#include "game/core/PoolData.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/core/PoolMgr.h"
#include "game/core/PoolObj.h"

namespace game {

PoolData::PoolData(engine::GameObject* root, const std::string& name, engine::GameObject* usedObj) {
    if (PoolMgr::isOpenLayout) {
        engine::GameObject* own = usedObj->GetWorld().CreateObject(name, root);
        rootObj = own;
    }
    PushUsedList(usedObj);
    if (auto* cap = usedObj->GetComponent<PoolObj>()) {
        maxNum = cap->maxNum;
    } else {
        // maxNum stays 0, so NeedCreate is false and the object in use is handed over again
        // instead of a second being made.
        engine::Log::Error("请为使用缓存池功能的预设体对象挂载PoolObj脚本 用于设置数量上限");
    }
}

engine::GameObject* PoolData::Pop() {
    // Purges both lists first, so the handles read below still refer to live objects.
    ForgetDestroyed();
    engine::GameObject* obj = nullptr;
    if (!dataStack.empty()) {
        obj = dataStack.back().Get();
        dataStack.pop_back();
        usedList.push_back(obj);
    } else if (!usedList.empty()) {
        // Moves the oldest to the back as the newest use: A, B, C becomes B, C, A, and A is
        // returned.
        obj = usedList.front().Get();
        usedList.erase(usedList.begin());
        usedList.push_back(obj);
    } else {
        return nullptr;
    }
    obj->SetActive(true);
    if (PoolMgr::isOpenLayout) obj->SetParent(nullptr);
    return obj;
}

void PoolData::Push(engine::GameObject* obj) {
    const engine::ObjectRef ref(obj);
    // Pushed twice: one idle entry only, or two later callers would share the object.
    if (std::find(dataStack.begin(), dataStack.end(), ref) != dataStack.end()) return;
    obj->SetActive(false);
    if (PoolMgr::isOpenLayout) {
        // If the pool's parent object is gone, obj keeps its current parent.
        if (engine::GameObject* own = rootObj.Get()) obj->SetParent(own);
    }
    dataStack.push_back(ref);
    auto it = std::find(usedList.begin(), usedList.end(), ref);
    if (it != usedList.end()) usedList.erase(it);
}

void PoolData::PushUsedList(engine::GameObject* obj) {
    usedList.emplace_back(obj);
}

void PoolData::ForgetDestroyed() {
    // An object whose destruction is pending counts as gone: it would vanish under its new user.
    auto dead = [](const engine::ObjectRef& r) { return !r || r->IsDestroying(); };
    std::erase_if(dataStack, dead);
    std::erase_if(usedList, dead);
}

}  // namespace game
