/*
 * Decides whether a stage may be entered on the current profile and carries out the entry.
 * IsListed works from the stage table and the highest passed stage id; Enter announces the id
 * through EventCenter and then opens the battle scene. Enter makes no check of its own, so a
 * caller with an arbitrary id asks IsListed first.
 */
#include "game/ui/StageEntry.h"

#include "game/battle/SunManager.h"
#include "game/core/EventCenter.h"
#include "game/data/GameDataMgr.h"
#include "game/data/StageManager.h"
#include "game/data/StageMapUtils.h"
#include "game/resources/SceneUtils.h"

namespace game {

bool StageEntry::IsListed(int id, std::string* why) {
    const auto& stages = GameDataMgr::Instance().stageData.stageInfoList;
    const int passed = StageMapUtils::GetPlayerStageId();
    bool exists = false;
    for (const auto& row : stages) {
        if (row->id == id) exists = true;
    }
    if (!exists) {
        if (why != nullptr) {
            *why = "stage " + std::to_string(id) + " is not in the stage table";
            if (!stages.empty()) {
                *why += " (its stages run from " + std::to_string(stages.front()->id) + " to " +
                        std::to_string(stages.back()->id) + ")";
            }
        }
        return false;
    }
    // The walk ends at the first row above passed + 1, so file order matters: with 3 passed and
    // ids 1, 2, 6, 4 it stops at 6 and stage 4 is refused. StagePanel::BuildEntries stops by the
    // same rule; change both together.
    for (const auto& row : stages) {
        if (row->id > passed + 1) break;
        if (row->id == id) return true;
    }
    if (why != nullptr) {
        *why = "stage " + std::to_string(id) + " is not reached yet on this profile (" +
               (passed > 0 ? "stage " + std::to_string(passed) + " is the highest passed"
                           : std::string("no stage is passed yet")) +
               ", so the stage list goes up to stage " + std::to_string(passed + 1) + ")";
    }
    return false;
}

void StageEntry::Enter(int id) {
    StageManager::Instance();
    SunManager::Instance();
    EventCenter::Instance().EventTrigger(E_EventType::E_SELECT_STAGE, id);
    SceneUtils::OpenScene(EScene::Game);
}

}  // namespace game
