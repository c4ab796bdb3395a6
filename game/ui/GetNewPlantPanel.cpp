/*
 * Fills the reward panel from the current stage's row: its getPlant id leads to the plant's name,
 * its description and the card. Leaving by the back button is handed to GameOverPanel.
 */
#include "game/ui/GetNewPlantPanel.h"

#include "engine/core/ComponentType.h"
#include "engine/ui/RichLabel.h"
#include "game/data/PlantUtils.h"
#include "game/data/StageMapUtils.h"
#include "game/ui/GameOverPanel.h"
#include "game/ui/PlantCardItem.h"

namespace game {

void GetNewPlantPanel::Register() {
    engine::RegisterComponent<GetNewPlantPanel>("GetNewPlantPanel")
        .Field("plantCardItem", &GetNewPlantPanel::plantCardItem);
}

void GetNewPlantPanel::ShowMe() {
    const auto stage = StageMapUtils::GetStageInfo();
    // Without a stage row the id is 0 and the plant lookup is skipped.
    const int id = stage ? stage->getPlant : 0;
    // A reward plant without a row (or no stage row) leaves the texts empty; the lookups log it.
    const auto plant = stage ? PlantUtils::GetPlantInfoById(id) : nullptr;
    if (auto* name = GetControl<engine::RichLabel>("Name")) name->SetText(plant ? plant->name : "");
    if (auto* des = GetControl<engine::RichLabel>("Des")) des->SetText(plant ? plant->des : "");
    // The null call adds no click listener, so the card only displays. It is filled even when no
    // plant row was found.
    if (PlantCardItem* card = plantCardItem.Get()) card->InitInfo(id, nullptr);
}

void GetNewPlantPanel::ClickBtn(const std::string& btnName) {
    BasePanel::ClickBtn(btnName);
    if (btnName == "btnBack") GameOverPanel::BackToStageList();
}

}  // namespace game
