#pragma once
// The reward panel (Middle layer), shown after the reward card has flown to the middle of the
// lawn: the stage's reward plant with its name ("Name"), description ("Des") and card. By then
// the pass and the plant are already stored. "btnBack" returns to the launcher and opens the
// stage list there, which now includes the next stage.

#include <string>

#include "engine/core/Ref.h"
#include "game/ui/BasePanel.h"

namespace game {

class PlantCardItem;

class GetNewPlantPanel : public BasePanel {
public:
    static void Register();

    GetNewPlantPanel() = default;
    GetNewPlantPanel(const GetNewPlantPanel& other)
        : BasePanel(other), plantCardItem(other.plantCardItem) {}

    engine::Ref<PlantCardItem> plantCardItem;  // shows the reward plant

    void ShowMe() override;
    void HideMe() override {}

protected:
    void ClickBtn(const std::string& btnName) override;
};

}  // namespace game
