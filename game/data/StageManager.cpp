/*
 * Tracks which stage is being played and raises the stored progress when it is passed. Both
 * handlers run through the event subscriptions made in the constructor.
 */
#include "game/data/StageManager.h"

#include "game/core/EventCenter.h"
#include "game/data/StageMapUtils.h"

namespace game {

StageManager::StageManager() {
    EventCenter& events = EventCenter::Instance();
    events.AddEventListener<int>(E_EventType::E_SELECT_STAGE,
                                 Callback<int>(this, &StageManager::OnSelectStage));
    events.AddEventListener(E_EventType::E_PLAYER_STAGE_PASS,
                            Callback<>(this, &StageManager::OnPlayerStagePass));
}

void StageManager::OnSelectStage(int id) {
    stageId = id;
}

void StageManager::OnPlayerStagePass() {
    // With every stage unlocked, GetPlayerStageId returns the last row's id, so passing that stage
    // writes nothing.
    if (StageMapUtils::GetPlayerStageId() < stageId) StageMapUtils::SetPlayerStageId(stageId);
}

}  // namespace game
