#pragma once
// One countdown timer of TimerMgr, recycled through PoolMgr's data pool. Times in milliseconds.

#include "game/core/Callback.h"
#include "game/core/IPoolObject.h"

namespace game {

class TimerItem : public IPoolObject {
public:
    // Fills every field, sets the maxima to the given times and sets the timer running.
    void InitInfo(int keyID, int allTime, Callback<> overCallBack, int intervalTime,
                  Callback<> callBack);
    // Restores the full times and sets the timer running.
    void ResetTimer();
    // Forgets both callbacks (the item goes back into its pool).
    void ResetInfo() override;

    int keyID = 0;
    Callback<> overCallBack;  // when the total time has run out; required
    Callback<> callBack;      // each time the interval runs out; may be empty
    int allTime = 0;          // left
    int maxAllTime = 0;
    int intervalTime = 0;  // left of the current interval
    int maxIntervalTime = 0;
    bool isRuning = false;
};

}  // namespace game
