#include "game/data/StageMapUtils.h"

#include <string>

#include "game/core/ILDebug.h"
#include "game/data/GameDataMgr.h"
#include "game/data/PlayerPrefsUtils.h"
#include "game/data/SettingManager.h"
#include "game/data/StageManager.h"

namespace game {

std::shared_ptr<const StageInfo> StageMapUtils::GetStageInfoById(int id) {
    const auto& stages = GameDataMgr::Instance().stageDataDic;
    if (auto it = stages.find(id); it != stages.end()) return it->second;
    std::string message = "未找到关卡配置数据-id";
    message += std::to_string(id);
    ILDebug::ForceLogError(message);
    return nullptr;
}

std::shared_ptr<const StageInfo> StageMapUtils::GetStageInfo() {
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
    if (const auto stage = GetStageInfoById(id)) {
        PlantUtils::GetPlantIcon(stage->getPlant, std::move(callBack));
    }
}

int StageMapUtils::GetPlayerStageId() {
    if (!SettingManager::Instance().unlockAllStage) {
        return PlayerPrefsUtils::GetUserData(PlayerStageIdKey, 0);
    }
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
    PlayerPrefsUtils::SetUserData(PlayerStageIdKey, id);
}

}  // namespace game
