/*
 * Publishes the cap as a named field, so templates can set it.
 */
#include "game/core/PoolObj.h"

#include "engine/core/ComponentType.h"

namespace game {

void PoolObj::Register() {
    engine::RegisterComponent<PoolObj>("PoolObj").Field("maxNum", &PoolObj::maxNum);
}

}  // namespace game
