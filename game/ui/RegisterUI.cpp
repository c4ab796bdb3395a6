/*
 * Registers the engine's UI components, then the game's panels and items, and last connects data
 * fault reports to the prompt display.
 */
#include "game/ui/RegisterUI.h"

#include "engine/ui/UISystem.h"
#include "game/data/DataFaults.h"
#include "game/ui/BattleHudPanel.h"
#include "game/ui/BeginPanel.h"
#include "game/ui/GameOverPanel.h"
#include "game/ui/GamePanel.h"
#include "game/ui/GetNewPlantPanel.h"
#include "game/ui/PausePanel.h"
#include "game/ui/PlantCardItem.h"
#include "game/ui/RenamePanel.h"
#include "game/ui/SettingPanel.h"
#include "game/ui/StageItem.h"
#include "game/ui/StagePanel.h"
#include "game/ui/TipsPanel.h"
#include "game/ui/TipsUtils.h"
#include "game/ui/WaveMeter.h"

namespace game {

// A new panel or item type needs its Register call here; otherwise template and scene files cannot
// use it.
void RegisterUI() {
    engine::RegisterUiComponents();
    BattleHudPanel::Register();
    BeginPanel::Register();
    GameOverPanel::Register();
    GamePanel::Register();
    GetNewPlantPanel::Register();
    PausePanel::Register();
    PlantCardItem::Register();
    RenamePanel::Register();
    SettingPanel::Register();
    StagePanel::Register();
    StageItem::Register();
    TipsPanel::Register();
    WaveMeter::Register();
    // Damaged data that leaves the game usable is said to the player with a prompt.
    DataFaults::SetPrompt(&TipsUtils::ShowTips);
}

}  // namespace game
