#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/routine/RoutineScheduler.h"

namespace engine {

World& Component::GetWorld() const {
    return owner_->GetWorld();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!owner_ || !owner_->ActiveInHierarchy() || destroyed_) return;
    World& world = owner_->GetWorld();
    if (enabled) {
        world.AwakeAndEnable(*this);
    } else if (live_) {
        world.ComponentStoppedLive(*this);
        World::Guarded("OnDisable", [this] { OnDisable(); });
    }
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && !destroyed_ && owner_ && owner_->ActiveInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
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

}  // namespace engine
