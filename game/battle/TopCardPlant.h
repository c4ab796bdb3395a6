#pragma once
// The battle's card bar. On E_GAME_BEGIN it warms the hand's plant templates (one load a frame,
// from the next frame on) and slides its body `aniNode` down to local y 2.58 over 0.5 s; once
// there it raises E_TOP_CARD_MOVE_END and deals one card per plant of the hand
// (PlantManager::PlayerSelectPlants), left to right, 0.52 apart under `plantCardNode`, 0.05 s of
// game time apart, each with the "tap.ogg" sound. A card is named "Card_<plant id>", filled with
// state checking on, and wired for the placing mode read as it is made (SettingManager's
// isDragMapCard): drag mode raises E_ON_POINT_DOWN_CARD on a press and E_ON_POINT_UP_CARD on a
// release, click mode E_SELECT_CARD on a click, each with the plant id.
//
// A plant of the hand without a table row gets no card (the lookup logs it once): the bar closes
// up, and nothing can ever be paid for it. The bar is dealt once per battle; a repeated
// E_GAME_BEGIN is ignored.

#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/core/BaseEventMono.h"

namespace engine {
class ObjectTemplate;
}

namespace game {

class MapPlantCard;

class TopCardPlant : public BaseEventMono {
public:
    static void Register();

    static constexpr float kShownY = 2.58f;       // aniNode's local y once slid in
    static constexpr float kSlideSeconds = 0.5f;  // length of the slide
    static constexpr float kCardSpacing = 0.52f;  // local x between two cards
    static constexpr float kDealSeconds = 0.05f;  // game time between two cards

    TopCardPlant() = default;
    // A copy takes the settings, never the cards dealt.
    TopCardPlant(const TopCardPlant& other);

    engine::Asset<engine::ObjectTemplate> mapPlantCard;  // the card template
    engine::ObjectRef plantCardNode;                     // parent of the cards
    engine::ObjectRef aniNode;                           // the bar's body, slid into view

    void Start() override;

    // The cards dealt so far, left to right (destroyed ones read empty).
    const std::vector<engine::Ref<MapPlantCard>>& Cards() const { return cards; }

private:
    void OnGameBegin();
    engine::Routine PreloadPlants(std::vector<int> ids);
    engine::Routine CreateCards(std::vector<int> ids);
    MapPlantCard* CreateCard(int index, int id);

    engine::WaitSeconds waitForSeconds{kDealSeconds};
    bool dealt = false;
    std::vector<engine::Ref<MapPlantCard>> cards;
};

}  // namespace game
