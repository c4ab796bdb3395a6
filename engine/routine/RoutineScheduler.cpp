/*
 * Keeps coroutines in a table of reusable slots and resumes each one when its wait is over. A
 * component's start request reads the world's clock, puts the coroutine in a slot and steps it to
 * its first wait; after that a phase hook walks the start-order list and steps those that are
 * ready. A handle pairs a slot index with a generation that changes when the slot is taken and
 * again when it is freed, so an old handle reads as finished. Stopping a coroutine that is
 * executing only flags it; it is destroyed once it has suspended.
 */
#include "engine/routine/RoutineScheduler.h"

#include <exception>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/FrameTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

bool RoutineHandle::IsRunning() const {
    World* world = World::Current();
    return world != nullptr && world->Routines().IsRunning(*this);
}

RoutineScheduler::RoutineScheduler(World& world) : world_(world) {
    world_.routines_ = this;
    world_.routineHost_ = this;
    hookId_ = world_.AddPhaseHook(FramePhase::Routines, [this] {
        const FrameTime& t = world_.Time();
        Resume(t.time, t.realTime, t.frameCount);
    });
}

RoutineScheduler::~RoutineScheduler() {
    // Comes first, while the world still points here: destroying a coroutine runs its locals'
    // destructors, and a call to World::Routines() with routines_ already null would make Of add
    // another scheduler.
    StopAll();
    world_.RemovePhaseHook(hookId_);
    world_.routines_ = nullptr;
    world_.routineHost_ = nullptr;
}

RoutineScheduler& RoutineScheduler::Of(World& world) {
    if (world.routines_ != nullptr) return *world.routines_;
    return world.AddService<RoutineScheduler>(world);
}

RoutineScheduler& World::Routines() {
    return RoutineScheduler::Of(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // On refusal the Routine parameter still owns the suspended coroutine and destroys it, so none
    // of its body runs.
    if (!owner_ || !owner_->ActiveInHierarchy() || destroyed_) {
        Log::Warning("StartRoutine on a component whose object is inactive: ignored");
        return {};
    }
    World& w = owner_->GetWorld();
    const FrameTime& t = w.Time();
    return w.Routines().Start(*this, std::move(routine), t.time, t.realTime, t.frameCount);
}

void Component::StopRoutine(RoutineHandle handle) {
    if (owner_) owner_->GetWorld().Routines().Stop(handle);
}

void Component::StopAllRoutines() {
    if (owner_) owner_->GetWorld().Routines().StopAllOf(*this);
}

const RoutineScheduler::Entry* RoutineScheduler::Find(RoutineHandle handle) const {
    const SlotId id = handle.id;
    // Generation 0 names no routine; Start and Finish skip it when the counter wraps.
    if (id.generation == 0 || id.index >= entries_.size()) return nullptr;
    const Entry& e = entries_[id.index];
    return (e.active && e.generation == id.generation) ? &e : nullptr;
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    return Find(handle) != nullptr;
}

RoutineHandle RoutineScheduler::Start(Component& host, Routine routine, double gameTime,
                                      double realTime, uint64_t frame) {
    Routine::Handle coro = routine.Release();
    if (!coro) return {};
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(entries_.size());
        entries_.push_back({});
    }
    Entry& e = entries_[index];
    e.coro = coro;
    e.host = &host;
    e.hostPtr = &host;
    ++host.routineCount_;
    // A fresh slot goes from 0 to 1 here and to 2 in Finish; its next routine gets 3, so a handle
    // with generation 1 no longer matches.
    if (++e.generation == 0) e.generation = 1;
    e.active = true;
    e.resuming = false;
    e.stopRequested = false;
    // Built before Step, which may already finish the routine; the caller then gets a handle that
    // reads as finished.
    const RoutineHandle handle{{index, e.generation}};
    order_.push_back({index, e.generation});
    ++running_;
    // Run at once up to the first wait, like any other resume. A routine may start another
    // while it runs: the outer clock comes back afterwards.
    const RoutineClock clock{gameTime, realTime, frame};
    const RoutineClock* outer = detail::gRoutineClock;
    detail::gRoutineClock = &clock;
    Step(index);
    detail::gRoutineClock = outer;
    return handle;
}

bool RoutineScheduler::Ready(const WaitRequest& w, const RoutineClock& clock) const {
    // Holds even a wait of 0 s back until the frame after it was booked.
    if (clock.frame < w.frame) return false;
    switch (w.kind) {
        case WaitKind::None:
        case WaitKind::NextFrame:
            return true;
        case WaitKind::GameSeconds:
            // A 0.5 s wait booked at 2.0 has until = 2.5; the tolerance accepts a clock that
            // rounding left just below that.
            return clock.gameTime >= w.until - kTimeTolerance;
        case WaitKind::RealSeconds:
            return clock.realTime >= w.until - kTimeTolerance;
        case WaitKind::Routine:
            // If the awaited routine stands earlier in order_ and ends in this pass, the waiter
            // goes on in the same pass; if it stands later, the waiter is checked again in the
            // next one.
            return !IsRunning(w.routine);
    }
    return true;
}

bool RoutineScheduler::Step(uint32_t index) {
    Routine::Handle coro = entries_[index].coro;
    entries_[index].resuming = true;
    coro.resume();  // may start or stop other routines: entries_ may grow, so re-index below
    Entry& e = entries_[index];
    e.resuming = false;
    // An exception that leaves the routine's body is kept in the promise and the coroutine counts
    // as done, so it is noticed here. It has to be reported before Finish destroys the promise.
    if (coro.done() || e.stopRequested) {
        if (coro.promise().error) ReportFailure(index);
        Finish(index);
        return false;
    }
    return true;
}

void RoutineScheduler::ReportFailure(uint32_t index) {
    try {
        // Thrown again so that World::ReportFailure runs inside a handler, with the routine's
        // exception as the current one.
        std::rethrow_exception(entries_[index].coro.promise().error);
    } catch (...) {
        World::ReportFailure("Routine");
    }
}

void RoutineScheduler::Finish(uint32_t index) {
    Entry& e = entries_[index];
    if (!e.active) return;
    e.active = false;
    if (++e.generation == 0) e.generation = 1;
    Routine::Handle coro = e.coro;
    e.coro = {};
    if (e.host) --e.hostPtr->routineCount_;  // the host may be gone already
    e.host = nullptr;
    e.hostPtr = nullptr;
    --running_;
    // The stale pair stays in order_ for now, because Resume may be walking that list by position.
    orderDirty_ = true;
    free_.push_back(index);
    // Last, when the slot is already released: these destructors may start or stop routines, which
    // can reuse the slot or grow entries_, so e must not be used afterwards.
    coro.destroy();  // runs the destructors of the routine's locals
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!Find(handle)) return;
    Entry& e = entries_[handle.id.index];
    if (e.resuming) {
        e.stopRequested = true;  // a routine stopping itself ends when it next suspends
        return;
    }
    Finish(handle.id.index);
}

void RoutineScheduler::StopAllOf(const Component& host) {
    if (host.routineCount_ == 0) return;
    for (uint32_t i = 0; i < entries_.size(); ++i) {
        // Fetched anew each round, since Finish can run code that grows entries_.
        Entry& e = entries_[i];
        if (!e.active || e.host.Id() != host.Id()) continue;
        if (e.resuming) {
            e.stopRequested = true;
        } else {
            Finish(i);
        }
    }
}

void RoutineScheduler::StopAll() {
    for (uint32_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].active && !entries_[i].resuming) Finish(i);
    }
}

void RoutineScheduler::Resume(double gameTime, double realTime, uint64_t frame) {
    const RoutineClock clock{gameTime, realTime, frame};
    const RoutineClock* outer = detail::gRoutineClock;
    detail::gRoutineClock = &clock;  // the clock the awaiters book against (Step needs it set)
    // order_ may grow while we walk it (routines started by routines); read its size each time.
    for (size_t k = 0; k < order_.size(); ++k) {
        const uint32_t index = order_[k].index;
        const Entry& e = entries_[index];
        // A finished entry has a new generation; none is mid-resume here (the pass is not
        // re-entered), so the generation alone tells whether this routine still runs.
        if (e.generation != order_[k].generation) continue;
        if (!Ready(e.coro.promise().wait, clock)) continue;
        Step(index);
    }
    detail::gRoutineClock = outer;
    if (orderDirty_) {
        // Drops pairs whose slot was freed, or freed and taken again; the rest keep their start
        // order.
        std::erase_if(order_, [this](SlotId id) {
            return !entries_[id.index].active || entries_[id.index].generation != id.generation;
        });
        orderDirty_ = false;
    }
}

}  // namespace engine
