/*
 * Fills, rewinds and clears one countdown; each maximum keeps the starting value that its running
 * counter is later restored from.
 */
#include "game/core/TimerItem.h"

#include <utility>

namespace game {

void TimerItem::InitInfo(int keyID, int allTime, Callback<> overCallBack, int intervalTime,
                         Callback<> callBack) {
    this->keyID = keyID;
    this->overCallBack = std::move(overCallBack);
    this->callBack = std::move(callBack);
    this->allTime = maxAllTime = allTime;
    this->intervalTime = maxIntervalTime = intervalTime;
    isRuning = true;
}

void TimerItem::ResetTimer() {
    allTime = maxAllTime;
    intervalTime = maxIntervalTime;
    isRuning = true;
}

// Only the callbacks go, with whatever they hold; the counters keep stale values until InitInfo
// overwrites them.
void TimerItem::ResetInfo() {
    overCallBack = {};
    callBack = {};
}

}  // namespace game
