/*
 * Builds the frame and game-time prefix of ELog lines in development builds; without a current
 * world both numbers are zero.
 */
#include "game/core/ILDebug.h"

#ifndef NDEBUG
#include "engine/core/World.h"

namespace game {

std::string ILDebug::ELogPrefix() {
    const engine::World* world = engine::World::Current();
    const uint64_t frames = world ? world->Time().frameCount : 0;
    const float gameTime = world ? static_cast<float>(world->Time().time) : 0.0f;
    return "[" + TextForm(frames) + "](" + TextForm(gameTime) + ") ";
}

}  // namespace game
#endif
