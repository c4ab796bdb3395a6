#include "game/ui/GamePanel.h"

#include "engine/core/ComponentType.h"

namespace game {

void GamePanel::Register() {
    engine::RegisterComponent<GamePanel>("GamePanel");
}

}  // namespace game
