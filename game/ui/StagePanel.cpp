/*
 * Shows the list of stages the player can enter and leads back to the title. ShowMe starts the
 * music on each show but builds the entries just once, guarded by init. BuildEntries copies the
 * template for each row it reaches and lets StageItem fill the copy and handle its taps.
 */
#include "game/ui/StagePanel.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/audio/MusicMgr.h"
#include "game/data/GameDataMgr.h"
#include "game/data/StageMapUtils.h"
#include "game/data/TableLoadError.h"
#include "game/ui/BeginPanel.h"
#include "game/ui/StageItem.h"
#include "game/ui/UIMgr.h"

namespace game {

void StagePanel::Register() {
    engine::RegisterComponent<StagePanel>("StagePanel")
        .Field("stageItem", &StagePanel::stageItem)
        .Field("content", &StagePanel::content);
}

void StagePanel::ShowMe() {
    MusicMgr::Instance().PlayBKMusic("gameScene.mp3");
    if (init) return;
    BuildEntries();
    // Set after BuildEntries, so an exception there leaves it false. An early return over an unset
    // reference counts as built, and later shows do not try again.
    init = true;
}

void StagePanel::BuildEntries() {
    engine::GameObject* source = stageItem.Get();
    engine::GameObject* parent = content.Get();
    if (source == nullptr || parent == nullptr) {
        engine::Log::Error("StagePanel: stageItem 或 content 未设置");
        return;
    }
    // Tables that cannot be read throw TableLoadError, which ends the run (TableLoadError.h); a
    // stage table without a stage leaves nothing to play either.
    const auto& stages = GameDataMgr::Instance().stageData.stageInfoList;
    if (stages.empty()) {
        const std::string message = "配置表 StageData.xml 中没有关卡";
        engine::Log::Error(message);
        throw TableLoadError(message);
    }
    const int passed = StageMapUtils::GetPlayerStageId();
    for (const auto& row : stages) {
        // With 4 passed, rows up to id 5 get an entry; with 0 passed, stage 1 still does.
        if (row->id > passed + 1) break;
        engine::GameObject* entry = GetWorld().Instantiate(*source, parent);
        entry->SetActive(true);  // the template waits inactive in the panel
        if (auto* item = entry->GetComponent<StageItem>()) {
            item->InitInfo(*row);
        } else {
            // The copy stays in the list unfilled, and the walk goes on with the next row.
            engine::Log::Error("StagePanel: stageItem 上没有 StageItem 组件");
        }
    }
}

void StagePanel::ClickBtn(const std::string& btnName) {
    BasePanel::ClickBtn(btnName);
    if (btnName == "btnBack") {
        UIMgr::Instance().ShowPanel<BeginPanel>(E_UILayer::Bottom);
        UIMgr::Instance().HidePanel<StagePanel>(false);
    }
}

}  // namespace game
