#include "game/GameApp.h"

#include "engine/core/Log.h"

namespace game {

int RunLawnguard(int /*argc*/, char** /*argv*/) {
    engine::Log::Info("Lawnguard");
    return 0;
}

}  // namespace game
