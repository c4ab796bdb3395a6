#pragma once
// Runs the world's routines: each frame, in the routine phase after the Update pass, resumes every
// routine whose wait is over, in the order the routines were started. A service of the world
// (World::Routines() creates it on first use), which tells it when a host stops. Routines started
// during the pass run at once to their first wait (a NextFrame wait started this frame resumes next
// frame). Entries of finished routines are recycled; the pass allocates nothing in a steady state.

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/routine/Routine.h"

namespace engine {

class Component;

class RoutineScheduler : public WorldService, public RoutineHost {
public:
    explicit RoutineScheduler(World& world);
    ~RoutineScheduler() override;
    static RoutineScheduler& Of(World& world);
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // `gameTime`/`realTime`/`frame` are the clock at the moment of the call.
    RoutineHandle Start(Component& host, Routine routine, double gameTime, double realTime,
                        uint64_t frame);
    void Stop(RoutineHandle handle);
    void StopAllOf(const Component& host) override;
    void StopAll();
    void OnWorldTeardown() override { StopAll(); }
    bool IsRunning(RoutineHandle handle) const;

    // The routine phase of one frame.
    void Resume(double gameTime, double realTime, uint64_t frame);

    size_t RunningCount() const { return running_; }

private:
    // 40 bytes; the wait itself lives in the routine's promise.
    struct Entry {
        Routine::Handle coro;
        Component* hostPtr = nullptr;  // valid while `host` resolves
        Ref<Component> host;
        uint32_t generation = 0;
        bool active = false;
        bool resuming = false;
        bool stopRequested = false;
    };

    // Resumes one entry (detail::gRoutineClock must point at the pass's clock); false when it
    // has ended.
    bool Step(uint32_t index);
    void Finish(uint32_t index);
    void ReportFailure(uint32_t index);
    bool Ready(const WaitRequest& w, const RoutineClock& clock) const;
    const Entry* Find(RoutineHandle handle) const;

    World& world_;
    int hookId_ = 0;
    std::vector<Entry> entries_;
    std::vector<uint32_t> free_;
    std::vector<SlotId> order_;  // (entry, generation) in start order; compacted after each pass
    size_t running_ = 0;
    bool orderDirty_ = false;
};

}  // namespace engine
