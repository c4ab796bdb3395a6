#pragma once
// Countdown timers with a resolution of 100 ms, in two tables: game time (slows down and stops
// with the time scale) and real time. A timer calls its end callback once when its total time has
// run out, and its interval callback (optional) each time the interval runs out before that.
//
//   int id = TimerMgr::Instance().CreateTimer(true, 1000, Callback<>(this, &CameraMove::Pan));
//   TimerMgr::Instance().RemoveTimer(id);
//
// Two routines hosted on MonoMgr tick the tables every 0.1 s (at frame granularity): each tick
// takes 100 ms off every running timer, the interval before the total, so a timer of T ms ends at
// the ceil(T/100)-th tick after its creation. Ticks are due on a fixed 0.1 s grid from the
// routine's start, not 0.1 s after the frame that last ticked, so they do not drift with the frame
// rate: 30 ticks in 3 s at 60 fps, and at 144 fps as well; a frame that spans several due ticks
// runs them all. Ids start at 1, are shared by both tables and are
// never reused within a run; operations on ids that no table holds do nothing. Items are recycled
// through PoolMgr's data pool (name space "").
//
// Callbacks may create, remove, stop, start or reset timers: timers created during a tick join
// their table after it (their first tick is the next one), timers removed during a tick are not
// called again and leave their table after it. A callback that throws is logged and the tick goes
// on; the timer still ends (an escaping exception would end the timing routine, and with it every
// timer of the table for the rest of the run). Main thread only.

#include <map>
#include <memory>
#include <vector>

#include "engine/routine/Routine.h"
#include "game/core/BaseManager.h"
#include "game/core/Callback.h"
#include "game/core/TimerItem.h"

namespace game {

class TimerMgr : public BaseManager<TimerMgr> {
public:
    // allTime and intervalTime in milliseconds; without callBack the interval is ignored. The
    // timer runs at once. An empty overCallBack is a programming error (std::invalid_argument).
    int CreateTimer(bool isRealTime, int allTime, Callback<> overCallBack, int intervalTime = 0,
                    Callback<> callBack = {});
    void RemoveTimer(int keyID);
    // Restores the full times and sets it running.
    void ResetTimer(int keyID);
    void StartTimer(int keyID);
    void StopTimer(int keyID);

    // Starts both timing routines on MonoMgr (the constructor does); restarts them if running.
    void Start();
    // Stops both timing routines.
    void Stop();

    // The timer with that id, or nullptr (inspection; timers created during a tick included).
    const TimerItem* FindTimer(int keyID) const;

private:
    friend class BaseManager<TimerMgr>;
    TimerMgr();

    using Table = std::map<int, std::unique_ptr<TimerItem>>;

    engine::Routine TimingRoutine(bool isRealTime);
    void Tick(Table& table);
    TimerItem* Find(int keyID) const;
    bool RemovalPending(int keyID) const;
    void Recycle(std::unique_ptr<TimerItem> item);
    void ApplyPendingChanges();

    static constexpr double intervalTime = 0.1;  // seconds between ticks
    static constexpr int kTickMs = 100;

    int TIMER_KEY = 0;
    Table timerDic;      // game time
    Table realTimerDic;  // real time
    std::vector<int> delList;
    engine::RoutineHandle timer;
    engine::RoutineHandle realTimer;

    // Changes made by callbacks while a tick walks a table, applied after it.
    bool ticking_ = false;
    struct PendingAdd {
        bool isRealTime;
        std::unique_ptr<TimerItem> item;
    };
    std::vector<PendingAdd> pendingAdds_;
    std::vector<int> pendingRemovals_;
};

}  // namespace game
