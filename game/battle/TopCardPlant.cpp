/*
 * Opens the card bar and fills it with the chosen hand. OnGameBegin filters the hand, then starts
 * the preload routine and the slide side by side; the slide's completion starts CreateCards, which
 * makes one card per step. Nothing makes the dealing wait for the preload to finish. Without
 * aniNode the preload still runs, but no card is dealt and E_TOP_CARD_MOVE_END is not raised.
 */
#include "game/battle/TopCardPlant.h"

#include <string>
#include <utility>

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "game/audio/MusicMgr.h"
#include "game/battle/GameDef.h"
#include "game/battle/MapPlantCard.h"
#include "game/battle/PlantManager.h"
#include "game/core/EventCenter.h"
#include "game/data/PlantUtils.h"
#include "game/data/SettingManager.h"

namespace game {

void TopCardPlant::Register() {
    engine::RegisterComponent<TopCardPlant>("TopCardPlant")
        .Field("mapPlantCard", &TopCardPlant::mapPlantCard)
        .Field("plantCardNode", &TopCardPlant::plantCardNode)
        .Field("aniNode", &TopCardPlant::aniNode);
}

// dealt and cards keep their defaults, so a copy of a bar that has dealt can still deal its own
// hand. A new setting has to be added to this list or copies lose it.
TopCardPlant::TopCardPlant(const TopCardPlant& other)
    : BaseEventMono(other),
      mapPlantCard(other.mapPlantCard),
      plantCardNode(other.plantCardNode),
      aniNode(other.aniNode) {}

void TopCardPlant::Start() {
    AddEventListener(E_EventType::E_GAME_BEGIN, Callback<>(this, &TopCardPlant::OnGameBegin));
    waitForSeconds = engine::WaitSeconds{kDealSeconds};
}

void TopCardPlant::OnGameBegin() {
    if (dealt) return;
    dealt = true;
    // The hand as the bar will show it: a plant without a row is left out here, with the one
    // line its lookup logs, so neither the preload nor the cards ask for it again.
    std::vector<int> hand;
    for (int id : PlantManager::Instance().PlayerSelectPlants()) {
        if (PlantUtils::GetPlantInfoById(id) != nullptr) hand.push_back(id);
    }
    // Has to come before the slide's callback, which moves hand away; the routine gets its own
    // copy.
    StartRoutine(PreloadPlants(hand));
    if (!aniNode) {
        engine::Log::Error("TopCardPlant: aniNode 未设置");
        return;
    }
    const engine::Ref<TopCardPlant> me(this);
    engine::tween::LocalMoveY(aniNode.Get(), kShownY, kSlideSeconds)
        .OnComplete([me, hand = std::move(hand)] {
            TopCardPlant* bar = me.Get();
            if (bar == nullptr) return;
            EventCenter::Instance().EventTrigger(E_EventType::E_TOP_CARD_MOVE_END);
            bar->StartRoutine(bar->CreateCards(hand));
        });
}

// The ids are taken by value because the routine outlives the call that starts it; a reference
// could dangle after the first co_await.
engine::Routine TopCardPlant::PreloadPlants(std::vector<int> ids) {
    for (int id : ids) {
        co_await engine::NextFrame{};
        PlantManager::Instance().LoadPlantAB(id, nullptr);
    }
}

engine::Routine TopCardPlant::CreateCards(std::vector<int> ids) {
    for (size_t i = 0; i < ids.size(); ++i) {
        // The result is not checked: a card that could not be made still uses up its slot, sound
        // and pause.
        CreateCard(static_cast<int>(i), ids[i]);
        MusicMgr::Instance().PlaySound(std::string(GameDef::TagClickSound));
        co_await waitForSeconds;
    }
}

MapPlantCard* TopCardPlant::CreateCard(int index, int id) {
    if (!mapPlantCard) {
        engine::Log::Error("TopCardPlant: 卡片模板 mapPlantCard 未设置");
        return nullptr;
    }
    engine::GameObject* copy = mapPlantCard->Instantiate(plantCardNode.Get());
    if (copy == nullptr) return nullptr;
    MapPlantCard* card = copy->GetComponent<MapPlantCard>();
    if (card == nullptr) {
        engine::Log::Error("TopCardPlant: 卡片模板 " + mapPlantCard->Name() +
                           " 上没有 MapPlantCard 组件");
        copy->GetWorld().DestroyImmediate(copy);
        return nullptr;
    }
    // Slots count from 0, so index 3 sits at local x 0.52 * 3 = 1.56.
    copy->SetLocalPosition({kCardSpacing * static_cast<float>(index), 0.0f, 0.0f});
    copy->SetName("Card_" + std::to_string(id));
    card->InitInfo(id, true);
    if (SettingManager::Instance().isDragMapCard) {
        // These callbacks capture nothing, so they do not depend on the bar still existing.
        card->SetBtnPointCall(
            [](int plantId) {
                EventCenter::Instance().EventTrigger(E_EventType::E_ON_POINT_DOWN_CARD, plantId);
            },
            [](int plantId) {
                EventCenter::Instance().EventTrigger(E_EventType::E_ON_POINT_UP_CARD, plantId);
            });
    } else {
        card->SetBtnClickCall([](int plantId) {
            EventCenter::Instance().EventTrigger(E_EventType::E_SELECT_CARD, plantId);
        });
    }
    cards.emplace_back(card);
    return card;
}

}  // namespace game
