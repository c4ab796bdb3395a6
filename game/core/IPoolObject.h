#pragma once
// A plain data object that can be recycled through PoolMgr's data pools.

namespace game {

class IPoolObject {
public:
    virtual ~IPoolObject() = default;
    // Clears the object's state before it goes back into its pool.
    virtual void ResetInfo() = 0;
};

}  // namespace game
