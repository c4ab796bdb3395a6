/*
 * Turns the pause panel's buttons into calls on the pause control, the panel manager and the stage
 * entry. Both ways out leave the battle first, then hide this panel, then move on.
 */
#include "game/ui/PausePanel.h"

#include "engine/core/ComponentType.h"
#include "game/battle/PauseControl.h"
#include "game/data/StageManager.h"
#include "game/ui/GameOverPanel.h"
#include "game/ui/SettingPanel.h"
#include "game/ui/StageEntry.h"
#include "game/ui/UIMgr.h"

namespace game {

void PausePanel::Register() {
    engine::RegisterComponent<PausePanel>("PausePanel");
}

void PausePanel::ClickBtn(const std::string& btnName) {
    BasePanel::ClickBtn(btnName);
    // Without a pause control, resuming does nothing, but the two ways out still work.
    PauseControl* pause = PauseControl::Instance();
    if (btnName == "btnResume") {
        if (pause != nullptr) pause->Resume(PauseReason::Player);
    } else if (btnName == "btnRestart") {
        if (pause != nullptr) pause->LeaveBattle();
        UIMgr::Instance().HidePanel<PausePanel>();
        // The id is read after LeaveBattle, so restarting relies on that call keeping it.
        StageEntry::Enter(StageManager::Instance().StageId());
    } else if (btnName == "btnStageList") {
        if (pause != nullptr) pause->LeaveBattle();
        UIMgr::Instance().HidePanel<PausePanel>();
        GameOverPanel::BackToStageList();
    } else if (btnName == "btnSetting") {
        UIMgr::Instance().ShowPanel<SettingPanel>(E_UILayer::Top);
    }
}

}  // namespace game
