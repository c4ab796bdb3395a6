/*
 * Gathers the type registrations that the ResourcesTest constructor runs anew for each case,
 * before the data folder is set.
 */
#include "tests/game/resources/ResourcesTest.h"

#include "engine/render/RenderService.h"
#include "game/audio/RegisterAudio.h"
#include "game/core/PoolObj.h"
#include "game/resources/RegisterResources.h"

namespace resources_test {

void RegisterTypes() {
    engine::RegisterRenderComponents();
    game::PoolObj::Register();
    game::RegisterAudio();
    game::RegisterResources();
}

}  // namespace resources_test
