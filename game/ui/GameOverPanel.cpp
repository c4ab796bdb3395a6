#include "game/ui/GameOverPanel.h"

#include "engine/core/ComponentType.h"

namespace game {

void GameOverPanel::Register() {
    engine::RegisterComponent<GameOverPanel>("GameOverPanel");
}

}  // namespace game
