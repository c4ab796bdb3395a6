#pragma once
// What every entry of ResMgr's cache shares, whatever its resource type: the number of users.

namespace game {

class ResInfoBase {
public:
    virtual ~ResInfoBase() = default;

    int refCount = 0;

    void AddRefCount() { ++refCount; }
    // One user fewer. Going below 0 means a release without its load; that is logged at error
    // level and the count stays negative, so the mismatch stays visible.
    void SubRefCount();
};

}  // namespace game
