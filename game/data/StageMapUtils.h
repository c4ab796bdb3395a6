#pragma once
// Stage lookups, the player's highest passed stage and (with the battle field) the lawn grid.
//
// Sections: stage table · player stage · lawn geometry.

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "game/core/SingletonRegistry.h"
#include "game/data/PlantUtils.h"
#include "game/data/StageInfo.h"

namespace game {

class StageMapUtils {
public:
    // --- stage table ---

    // The stage's row, or nullptr after logging "[Force Log] 未找到关卡配置数据-id<id>".
    static std::shared_ptr<const StageInfo> GetStageInfoById(int id);
    // The row of the stage being played (StageManager::StageId).
    static std::shared_ptr<const StageInfo> GetStageInfo();
    // Icon of the plant pictured on a stage's entry: plant 1 for stages below 2, else the plant
    // won in the stage before. Nothing is delivered when a row is missing.
    static void GetStageShowPlantIcon(int id, PlantUtils::IconCallback callBack);
    // Icon of the plant won in stage `id`.
    static void GetStageGetPlantIcon(int id, PlantUtils::IconCallback callBack);

    // --- player stage ---

    static constexpr std::string_view PlayerStageIdKey = "PlayerStageId";

    // Id of the highest stage passed, 0 for none (the settings store, "PlayerStageId"). With
    // SettingManager::unlockAllStage: the last stage of the table, and the store is not read.
    static int GetPlayerStageId();
    static void SetPlayerStageId(int id);

    // The id of the stage table's last row once GetPlayerStageId needed it with every stage
    // unlocked; 0 until then.
    static inline int MaxStageId = 0;

    // --- lawn geometry ---
    // The battle field's grid (rows, columns, cell of a point, standing and entry points) joins
    // here with the battle issues.

private:
    friend class StageMapUtilsTest;

    // The plant pictured on stage `id`'s entry; none when the stage before has no row.
    static std::optional<int> GetStagePlantId(int id);

    // MaxStageId is a cache of the loaded stage table: tests that reset the managers reset it too.
    static void ResetMaxStageId() { MaxStageId = 0; }
    static inline SingletonRegistry::Entry maxStageIdEntry_{SingletonRegistry::Kind::Manager,
                                                            &StageMapUtils::ResetMaxStageId};
};

}  // namespace game
