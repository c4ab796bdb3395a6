/*
 * Switches a component on or off and passes the change to the world only while its owner is active
 * in the hierarchy; otherwise just the flag is kept.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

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

}  // namespace engine
