#include "game/ui/PlantCardItem.h"

#include <string>

#include "engine/core/ComponentType.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/data/PlantUtils.h"

namespace game {

void PlantCardItem::Register() {
    engine::RegisterComponent<PlantCardItem>("PlantCardItem")
        .Field("costSunTxt", &PlantCardItem::costSunTxt)
        .Field("image", &PlantCardItem::image)
        .Field("btn", &PlantCardItem::btn);
}

void PlantCardItem::InitInfo(int id, std::function<void()> call) {
    plantId = id;
    const auto row = PlantUtils::GetPlantInfoById(id);
    if (engine::Label* cost = costSunTxt.Get())
        cost->SetText(row ? std::to_string(row->costSun) : "");
    if (row) {
        const engine::Ref<engine::Image> target = image;
        PlantUtils::GetPlantIcon(id, [target](engine::Sprite icon) {
            // The card may be gone by the time the icon arrives. The icon is fitted into the
            // card's picture area (the template keeps the aspect), not blown up to the art's
            // authoring size.
            if (engine::Image* img = target.Get()) {
                img->SetSprite(std::move(icon));
                img->color.a = 1.0f;
            }
        });
    }
    if (call) {
        if (engine::Button* button = btn.Get()) button->onClick.AddListener(std::move(call));
    }
}

}  // namespace game
