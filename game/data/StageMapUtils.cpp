/*
 * Resolves stage ids to table rows and plant icons, works out how far the player has got, and
 * converts between world points and lawn cells. Row lookups go through GetStageInfoById, which
 * reports a missing row, so callers simply stop on null. ReadStoredStage judges the stored
 * progress without logging or writing; GetPlayerStageId logs what it found and returns the usable
 * id.
 */
#include "game/data/StageMapUtils.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include "game/data/DataFaults.h"
#include "game/data/GameDataMgr.h"
#include "game/data/PlayerPrefsUtils.h"
#include "game/data/SettingManager.h"
#include "game/data/StageManager.h"

namespace game {

std::shared_ptr<const StageInfo> StageMapUtils::GetStageInfoById(int id) {
    const auto& stages = GameDataMgr::Instance().stageDataDic;
    if (auto it = stages.find(id); it != stages.end()) return it->second;
    DataFaults::Report("未找到关卡配置数据-id" + std::to_string(id));
    return nullptr;
}

std::shared_ptr<const StageInfo> StageMapUtils::GetStageInfo() {
    // Before a stage is chosen this looks up id 0, which is reported as missing unless the table
    // has such a row.
    return GetStageInfoById(StageManager::Instance().StageId());
}

std::optional<int> StageMapUtils::GetStagePlantId(int id) {
    if (id < 2) return 1;
    if (const auto previous = GetStageInfoById(id - 1)) return previous->getPlant;
    return std::nullopt;
}

void StageMapUtils::GetStageShowPlantIcon(int id, PlantUtils::IconCallback callBack) {
    // A missing row of the stage before is logged by the lookup; nothing is delivered then.
    if (const auto plantId = GetStagePlantId(id))
        PlantUtils::GetPlantIcon(*plantId, std::move(callBack));
}

void StageMapUtils::GetStageGetPlantIcon(int id, PlantUtils::IconCallback callBack) {
    // Without a row callBack never runs, so a caller must not wait for it.
    if (const auto stage = GetStageInfoById(id)) {
        PlantUtils::GetPlantIcon(stage->getPlant, std::move(callBack));
    }
}

StageMapUtils::StoredStage StageMapUtils::ReadStoredStage() {
    StoredStage stored;
    const auto type = PlayerPrefsUtils::GetUserDataType(PlayerStageIdKey);
    if (!type) return stored;  // a fresh profile
    if (*type != engine::SettingsValueType::Int) {
        stored.problem = std::string("存的不是整数（") +
                         (*type == engine::SettingsValueType::Text ? "是文本" : "是小数") +
                         "），按未通过任何关卡处理";
        return stored;
    }
    const int value = PlayerPrefsUtils::GetUserData(PlayerStageIdKey, 0);
    if (value < 0) {
        stored.problem = "为 " + std::to_string(value) + "（不能为负），按未通过任何关卡处理";
        return stored;
    }
    int last = 0;  // (the table is needed, and loaded, only for some progress)
    if (value > 0) {
        // Takes the largest id, whatever order the rows are in.
        for (const auto& row : GameDataMgr::Instance().stageData.stageInfoList)
            last = std::max(last, row->id);
    }
    // An empty table leaves last at 0 and the stored value is accepted as it is. With a largest id
    // of 10, a stored 12 reads as 10 with a problem, while 10 passes cleanly.
    if (last > 0 && value > last) {
        stored.id = last;
        stored.problem = "为 " + std::to_string(value) + "，超出关卡表的最后一关 " +
                         std::to_string(last) + "，按 " + std::to_string(last) + " 处理";
        return stored;
    }
    stored.id = value;
    return stored;
}

int StageMapUtils::GetPlayerStageId() {
    if (!SettingManager::Instance().unlockAllStage) {
        const StoredStage stored = ReadStoredStage();
        // The text of a numeric problem contains the value, so repeated reads of -1 log once, but
        // a later -3 logs again.
        if (!stored.problem.empty() && stored.problem != reportedProblem_) {
            reportedProblem_ = stored.problem;
            SingletonRegistry::Track(maxStageIdEntry_);
            engine::Log::Warning("玩家进度有误：已通过的最高关卡（" +
                                 std::string(PlayerStageIdKey) + "）" + stored.problem);
        }
        return stored.id;
    }
    // 0 means not cached yet; an empty table keeps it at 0, so the next call tries again.
    if (MaxStageId == 0) {
        const auto& stages = GameDataMgr::Instance().stageData.stageInfoList;
        if (!stages.empty()) {
            MaxStageId = stages.back()->id;
            SingletonRegistry::Track(maxStageIdEntry_);
        }
    }
    return MaxStageId;
}

void StageMapUtils::SetPlayerStageId(int id) {
    // Writes unconditionally; StageManager compares with the current progress first, so that a
    // replay does not lower it.
    PlayerPrefsUtils::SetUserData(PlayerStageIdKey, id);
}

// --- lawn geometry ---

namespace {
// floor(q) as a 32-bit int; what does not fit (NaN, the infinities, huge quotients) is INT_MIN,
// the value the processor's own conversion gives, made explicit because the C++ conversion of an
// out-of-range float is undefined.
int FloorToInt(float q) {
    const float f = std::floor(q);
    // The negated test also catches NaN, for which both comparisons are false. The upper bound is
    // exclusive because 2147483648 is one past INT_MAX.
    if (!(f >= -2147483648.0f && f < 2147483648.0f)) return INT_MIN;
    return static_cast<int>(f);
}
}  // namespace

bool StageMapUtils::IsPointInMap(engine::Vec3 point) {
    return point.x >= GRID_LEFT && point.x <= GRID_RIGTH && point.y >= GRID_BOTTOM &&
           point.y <= GRID_TOP;
}

void StageMapUtils::GetRowAndCol(engine::Vec3 point, int& row, int& col) {
    // Point (0, 0) gives 4.5 / 0.8 = 5.625, column 5, and 2.3 / 1.0, row 2. Flooring matters left
    // of the lawn: x = -4.6 gives -0.125 and so column -1, where truncation would give 0.
    col = FloorToInt((point.x - GRID_LEFT) / GRID_WIDTH);
    row = FloorToInt((GRID_TOP - point.y) / GRID_HEIGHT);
    if (IsPointInMap(point)) {
        // On the lawn every point has a cell of the grid: the right and bottom edges belong to the
        // last column and row.
        col = std::clamp(col, 0, COL_MAX - 1);
        row = std::clamp(row, 0, ROW_MAX - 1);
    }
}

engine::Vec3 StageMapUtils::SetPlantPos(int row, int col) {
    // The offset runs from the cell's top-left corner, so it is added to x but subtracted from y.
    // Row 2, column 3 gives (-1.6, -0.1); indices are not range-checked.
    const float x =
        (GRID_LEFT + GameDef::plantCellOffsetSize.x) + GRID_WIDTH * static_cast<float>(col);
    const float y =
        (GRID_TOP - GameDef::plantCellOffsetSize.y) - GRID_HEIGHT * static_cast<float>(row);
    return {x, y, 0.0f};
}

engine::Vec3 StageMapUtils::SetZombiePos(int row) {
    engine::World* world = engine::World::Current();
    // Without a current world there is no generator, so the zombie enters at the nearest distance,
    // x = 4.7.
    const float r = world != nullptr ? world->Rng().Range(2.0f, 3.5f) : 2.0f;
    return {GRID_RIGTH + r, 2.0f - GRID_HEIGHT * static_cast<float>(row), 0.0f};
}

}  // namespace game
