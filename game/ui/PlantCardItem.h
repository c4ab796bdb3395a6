#pragma once
// A plant card of the card selection panel (the template "BtnCard") and of the reward panel: the
// plant's icon and sun cost, and its own button. InitInfo fills it for a plant id; a plant id
// without a table row leaves the card's texts empty (the lookup logs it).

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Image;
class Label;
}  // namespace engine

namespace game {

class PlantCardItem : public engine::Component {
public:
    static void Register();

    engine::Ref<engine::Label> costSunTxt;  // the plant's sun cost
    engine::Ref<engine::Image> image;       // the plant's icon
    engine::Ref<engine::Button> btn;        // the card's own button

    // Fills the card for plant id; call, if given, is added to the button's click.
    void InitInfo(int id, std::function<void()> call);

    int PlantId() const { return plantId; }

private:
    int plantId = 0;
};

}  // namespace game
