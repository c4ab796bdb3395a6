#pragma once
// The idle objects of one data pool, oldest first (reuse is first in, first out). The pool owns
// its idle objects; an object handed out belongs to the caller until it is pushed back.

#include <deque>
#include <memory>

#include "game/core/PoolObjectBase.h"

namespace game {

template <class T>
class PoolObject : public PoolObjectBase {
public:
    std::deque<std::unique_ptr<T>> poolObjs;
};

}  // namespace game
