#pragma once
// One entry of ResMgr's cache: a built-in resource of type T (void for the entries made by the
// forms that take the type at run time), the callers waiting for its asynchronous load, and that
// load's routine.

#include <memory>

#include "engine/routine/RoutineHandle.h"
#include "game/core/CallbackList.h"
#include "game/resources/ResInfoBase.h"

namespace game {

template <class T>
class ResInfo : public ResInfoBase {
public:
    std::shared_ptr<T> asset;                   // nullptr while an asynchronous load is in flight
    CallbackList<std::shared_ptr<T>> callBack;  // waiting for that load
    engine::RoutineHandle coroutine;            // the load's routine on MonoMgr; empty when idle
    bool isDel = false;                         // unload once nobody uses it
};

}  // namespace game
