#pragma once
// One pool of scene objects made from the same template: the idle objects (a stack, the most
// recently returned is reused first) and the objects handed out and not yet returned (oldest
// first), with a cap on how many may be in use at once taken from the template's PoolObj.
//
// Objects are held by handle: one destroyed while pooled (with its scene, or by hand) drops out of
// the pool instead of being handed out again.

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

class PoolData {
public:
    // `root` is the "Pool" object the pool's own parent object goes under (used only with
    // PoolMgr::isOpenLayout); `usedObj` is the first object, already handed out.
    PoolData(engine::GameObject* root, const std::string& name, engine::GameObject* usedObj);

    // An idle object if there is one, else the object in use longest (taken over by the new
    // caller); activated, and detached to the scene root with layout on. nullptr when the pool
    // holds no live object at all.
    engine::GameObject* Pop();
    // Deactivates `obj`, parents it under the pool's object (layout on) and keeps it for reuse.
    void Push(engine::GameObject* obj);
    void PushUsedList(engine::GameObject* obj);

    int Count() const { return static_cast<int>(dataStack.size()); }
    int UsedCount() const { return static_cast<int>(usedList.size()); }
    bool NeedCreate() const { return UsedCount() < maxNum; }
    int MaxNum() const { return maxNum; }
    engine::GameObject* RootObj() const { return rootObj.Get(); }

    // Drops the handles of objects that were destroyed meanwhile.
    void ForgetDestroyed();

private:
    std::vector<engine::ObjectRef> dataStack;
    std::vector<engine::ObjectRef> usedList;
    int maxNum = 0;
    engine::ObjectRef rootObj;
};

}  // namespace game
