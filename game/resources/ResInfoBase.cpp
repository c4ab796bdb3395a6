/*
 * Decrements before checking, so a release at count 0 logs the error and leaves -1.
 */
#include "game/resources/ResInfoBase.h"

#include "engine/core/Log.h"

namespace game {

void ResInfoBase::SubRefCount() {
    --refCount;
    if (refCount < 0) engine::Log::Error("引用计数小于0了，请检查使用和卸载是否配对执行");
}

}  // namespace game
