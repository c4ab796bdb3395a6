#pragma once
// Stage lookups, the player's highest passed stage and (with the battle field) the lawn grid.
//
// Sections: stage table · player stage · lawn geometry.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include "engine/core/Math.h"
#include "game/battle/GameDef.h"

#include "game/core/SingletonRegistry.h"
#include "game/data/PlantUtils.h"
#include "game/data/StageInfo.h"

namespace game {

class StageMapUtils {
public:
    // --- stage table ---

    // The stage's row, or nullptr after reporting "[Force Log] 未找到关卡配置数据-id<id>" (once a
    // run, with a prompt to the player: DataFaults.h).
    static std::shared_ptr<const StageInfo> GetStageInfoById(int id);
    // The row of the stage being played (StageManager::StageId).
    static std::shared_ptr<const StageInfo> GetStageInfo();
    // Icon of the plant pictured on a stage's entry: plant 1 for stages below 2, else the plant
    // won in the stage before. Nothing is delivered when a row is missing.
    static void GetStageShowPlantIcon(int id, PlantUtils::IconCallback callBack);
    // Icon of the plant won in stage `id`.
    static void GetStageGetPlantIcon(int id, PlantUtils::IconCallback callBack);

    // --- player stage ---

    static constexpr std::string_view PlayerStageIdKey = GameDef::PlayerStageIdKey;

    // Id of the highest stage passed, 0 for none (the settings store, "PlayerStageId"). With
    // SettingManager::unlockAllStage: the last stage of the table, and the store is not read.
    //
    // The game stores only ids of stages it saw passed, so a stored value that is not one is
    // damaged. It is logged once as a warning (per value and run) and read as:
    //   not an integer, or below 0      no stage passed (0): stage 1 is always listed
    //   above the table's last stage    that last stage (the largest id): everything this table
    //                                   holds has been passed. A table that lost stages (an
    //                                   older version after a newer one) takes none of the
    //                                   stages the player reached away; a value of nonsense size
    //                                   unlocks no more than the table has, and nothing is lost
    //                                   either way, where reading it as none would hide progress
    //                                   the player may really have
    // Reading never writes: the damaged value stays as it is until a stage is really passed,
    // and a pass never lowers it (a value above the table may be a later version's progress).
    static int GetPlayerStageId();
    static void SetPlayerStageId(int id);

    // The id of the stage table's last row once GetPlayerStageId needed it with every stage
    // unlocked; 0 until then.
    static inline int MaxStageId = 0;

    // --- lawn geometry ---
    // The lawn: 5 rows × 9 columns of GameDef::cellSize (0.8 × 1.0) spanning x -4.5..2.7 and
    // y 2.3..-2.7. Row 0 is the top row, column 0 the one at the house.

    static constexpr int ROW_MAX = 5;
    static constexpr int COL_MAX = 9;
    static constexpr float GRID_LEFT = -4.5f;
    static constexpr float GRID_RIGTH = 2.7f;
    static constexpr float GRID_TOP = 2.3f;
    static constexpr float GRID_BOTTOM = -2.7f;
    static inline float GRID_WIDTH = GameDef::cellSize.x;
    static inline float GRID_HEIGHT = GameDef::cellSize.y;

    // Whether the point lies on the lawn, all four edges included; z is ignored.
    static bool IsPointInMap(engine::Vec3 point);
    // The cell containing the point: col = floor((x + 4.5) / 0.8), row = floor((2.3 - y) / 1.0)
    // in single precision. Every point that passes IsPointInMap gets a cell of the 5 × 9 grid (the
    // right and bottom edges, and points so close to them that rounding reaches one past, count as
    // the last column or row). For points off the lawn the raw formula is returned (column -1 left
    // of the lawn, say); a quotient that is not a finite 32-bit value gives INT_MIN.
    static void GetRowAndCol(engine::Vec3 point, int& row, int& col);
    // Where a plant of cell (row, col) stands: (-4.0 + 0.8 col, 1.9 - row, 0), 0.1 right of and
    // above the cell's centre.
    static engine::Vec3 SetPlantPos(int row, int col);
    // A fresh entry point for a zombie of the row: x uniform in [4.7, 6.2] (the shared random
    // generator), y = 2.0 - row, z = 0.
    static engine::Vec3 SetZombiePos(int row);

private:
    friend class StageMapUtilsTest;

    // The plant pictured on stage `id`'s entry; none when the stage before has no row.
    static std::optional<int> GetStagePlantId(int id);

    // The stored highest passed stage made sense of; `problem` says what was wrong, if anything.
    struct StoredStage {
        int id = 0;
        std::string problem;
    };
    static StoredStage ReadStoredStage();

    // MaxStageId is a cache of the loaded stage table and reportedProblem_ the damage already
    // logged this run: tests that reset the managers reset them too.
    static void ResetMaxStageId() {
        MaxStageId = 0;
        reportedProblem_.clear();
    }
    static inline std::string reportedProblem_;
    static inline SingletonRegistry::Entry maxStageIdEntry_{SingletonRegistry::Kind::Manager,
                                                            &StageMapUtils::ResetMaxStageId};
};

}  // namespace game
