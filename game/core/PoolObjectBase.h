#pragma once
// Base of PoolMgr's data pools (PoolObject<T>), so pools of different types share one table.

namespace game {

class PoolObjectBase {
public:
    virtual ~PoolObjectBase() = default;
};

}  // namespace game
