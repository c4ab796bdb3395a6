#pragma once
// The stage being played: set by E_SELECT_STAGE (int stage id) before the battle scene opens;
// E_PLAYER_STAGE_PASS records it as passed when it is higher than the stored highest passed
// stage (a replay of an earlier stage never lowers it). Create the manager before raising
// E_SELECT_STAGE: its listener is registered by the constructor.

#include "game/core/BaseManager.h"

namespace game {

class StageManager : public BaseManager<StageManager> {
public:
    // 0 until a stage is chosen.
    int StageId() const { return stageId; }

private:
    friend class BaseManager<StageManager>;
    StageManager();

    void OnSelectStage(int id);
    void OnPlayerStagePass();

    int stageId = 0;
};

}  // namespace game
