/*
 * Drives countdowns from two coroutines, one per clock, each of which waits for its next grid
 * point and then walks its table. The walk takes time off running items and calls back into game
 * code, which may re-enter the manager. While ticking_ is set, creations and removals are
 * therefore queued; the end of the walk recycles finished items first and applies the queues after
 * that. Outside a tick both changes take effect at once.
 */
#include "game/core/TimerMgr.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/FrameTime.h"
#include "engine/core/World.h"
#include "game/core/MonoMgr.h"
#include "game/core/PoolMgr.h"

namespace game {
namespace {
// The catch-all protects state too: an exception leaving Tick would skip clearing ticking_, so
// later creations and removals would only be queued.
void CallGuarded(const Callback<>& callback, int keyID) {
    try {
        callback();
    } catch (...) {
        engine::World::ReportFailure("TimerMgr: callback of timer " + std::to_string(keyID));
    }
}
}  // namespace

TimerMgr::TimerMgr() {
    Start();
}

void TimerMgr::Start() {
    MonoMgr& host = MonoMgr::Instance();
    // Ends earlier routines first, or each table would be ticked twice. The tables are untouched,
    // so timers keep their remaining time and continue on a new grid.
    Stop();
    timer = host.StartRoutine(TimingRoutine(false));
    realTimer = host.StartRoutine(TimingRoutine(true));
}

void TimerMgr::Stop() {
    if (MonoMgr* host = MonoMgr::Existing()) {
        host->StopRoutine(timer);
        host->StopRoutine(realTimer);
    }
    timer = {};
    realTimer = {};
}

engine::Routine TimerMgr::TimingRoutine(bool isRealTime) {
    // The ticks keep their own clock: tick k is due 0.1 s * k after the start. A frame rarely ends
    // exactly on a tick (at 144 fps 0.1 s is 14.4 frames), and waiting a plain 0.1 s from the
    // frame that ticked would add each tick's overshoot to the next, running every timer slow.
    // A frame that spans several due ticks (a long frame) runs them all, so the tables tick 10
    // times a second on average at any frame rate.
    const auto now = [isRealTime] {
        const engine::FrameTime& t = engine::World::Current()->Time();
        return isRealTime ? t.realTime : t.time;
    };
    const double start = now();
    uint64_t ticks = 0;
    for (;;) {
        // With start 0 and tick 1 run at 0.104, the next wait is 0.2 - 0.104 = 0.096 s, which
        // absorbs the overshoot.
        const double wait = start + static_cast<double>(ticks + 1) * intervalTime - now();
        if (isRealTime) {
            co_await engine::WaitRealSeconds{wait};
        } else {
            co_await engine::WaitSeconds{wait};
        }
        // Waking at 0.35 with no tick run yet executes ticks 1 to 3, then waits 0.05 s. The
        // tolerance accepts a clock that rounding left just short of the due time.
        while (start + static_cast<double>(ticks + 1) * intervalTime <=
               now() + engine::kTimeTolerance) {
            ++ticks;
            Tick(isRealTime ? realTimerDic : timerDic);
        }
    }
}

void TimerMgr::Tick(Table& table) {
    ticking_ = true;
    for (auto& [id, item] : table) {
        if (!item->isRuning || RemovalPending(id)) continue;
        if (item->callBack) {
            item->intervalTime -= kTickMs;
            if (item->intervalTime <= 0) {
                CallGuarded(item->callBack, id);
                // The overshoot is dropped, not carried over: an interval of 250 goes 150, 50,
                // -50, so it fires on every third tick, 300 ms apart.
                item->intervalTime = item->maxIntervalTime;
                if (RemovalPending(id)) continue;  // its own interval callback removed it
            }
        }
        item->allTime -= kTickMs;
        if (item->allTime <= 0) {
            CallGuarded(item->overCallBack, id);
            // Erasing here would invalidate the walk's iterator, so finished ids are collected.
            // The timer ends even if its end callback reset it.
            delList.push_back(id);
        }
    }
    for (int id : delList) {
        auto it = table.find(id);
        if (it == table.end()) continue;
        Recycle(std::move(it->second));
        table.erase(it);
    }
    delList.clear();
    ticking_ = false;
    ApplyPendingChanges();
}

int TimerMgr::CreateTimer(bool isRealTime, int allTime, Callback<> overCallBack, int intervalTime,
                          Callback<> callBack) {
    if (!overCallBack) throw std::invalid_argument("TimerMgr: a timer needs an end callback");
    const int id = ++TIMER_KEY;
    std::unique_ptr<TimerItem> item = PoolMgr::Instance().GetObj<TimerItem>("");
    item->InitInfo(id, allTime, std::move(overCallBack), intervalTime, std::move(callBack));
    // Ids rise, so a new entry would sort last in its map and a walk of that table would still
    // reach it, one tick too early.
    if (ticking_) {
        pendingAdds_.push_back({isRealTime, std::move(item)});
    } else {
        (isRealTime ? realTimerDic : timerDic).emplace(id, std::move(item));
    }
    return id;
}

void TimerMgr::RemoveTimer(int keyID) {
    for (auto it = pendingAdds_.begin(); it != pendingAdds_.end(); ++it) {
        if (it->item->keyID == keyID) {
            Recycle(std::move(it->item));
            pendingAdds_.erase(it);
            return;
        }
    }
    for (Table* table : {&timerDic, &realTimerDic}) {
        auto it = table->find(keyID);
        if (it == table->end()) continue;
        if (ticking_) {
            // The timer's own callback may be the caller; freeing the item now would destroy the
            // function being executed.
            if (!RemovalPending(keyID)) pendingRemovals_.push_back(keyID);
        } else {
            Recycle(std::move(it->second));
            table->erase(it);
        }
        return;
    }
}

void TimerMgr::ResetTimer(int keyID) {
    if (TimerItem* item = Find(keyID)) item->ResetTimer();
}

void TimerMgr::StartTimer(int keyID) {
    if (TimerItem* item = Find(keyID)) item->isRuning = true;
}

void TimerMgr::StopTimer(int keyID) {
    if (TimerItem* item = Find(keyID)) item->isRuning = false;
}

const TimerItem* TimerMgr::FindTimer(int keyID) const {
    return Find(keyID);
}

TimerItem* TimerMgr::Find(int keyID) const {
    // A timer awaiting removal counts as gone, so starting or resetting it does nothing.
    if (RemovalPending(keyID)) return nullptr;
    for (const Table* table : {&timerDic, &realTimerDic}) {
        auto it = table->find(keyID);
        if (it != table->end()) return it->second.get();
    }
    for (const PendingAdd& add : pendingAdds_) {
        if (add.item->keyID == keyID) return add.item.get();
    }
    return nullptr;
}

bool TimerMgr::RemovalPending(int keyID) const {
    return std::find(pendingRemovals_.begin(), pendingRemovals_.end(), keyID) !=
           pendingRemovals_.end();
}

void TimerMgr::Recycle(std::unique_ptr<TimerItem> item) {
    PoolMgr::Instance().PushObj(std::move(item), "");
}

void TimerMgr::ApplyPendingChanges() {
    for (int id : pendingRemovals_) {
        for (Table* table : {&timerDic, &realTimerDic}) {
            auto it = table->find(id);
            // An id that also finished in this tick was already recycled through delList, so a
            // miss here is normal.
            if (it == table->end()) continue;
            Recycle(std::move(it->second));
            table->erase(it);
            break;
        }
    }
    pendingRemovals_.clear();
    for (PendingAdd& add : pendingAdds_) {
        (add.isRealTime ? realTimerDic : timerDic).emplace(add.item->keyID, std::move(add.item));
    }
    pendingAdds_.clear();
}

}  // namespace game
