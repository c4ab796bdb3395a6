/*
 * Lets the player pick the plants for a battle. ShowMe slides the two halves in and, when the
 * bottom one has arrived, requests the card template, from which a routine builds the cards one by
 * one. A tap moves a card between the grid and the bar; cardTopDic holds the chosen cards in bar
 * order, and its size against cardNum decides whether the start button shows. StartGame copies
 * that order to PlantManager, stores it as the last hand, slides the halves out, then raises
 * E_START_GAME and hides the panel.
 */
#include "game/ui/GamePanel.h"

#include <algorithm>
#include <string>

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/MusicMgr.h"
#include "game/battle/GameDef.h"
#include "game/battle/PlantManager.h"
#include "game/battle/SunManager.h"
#include "game/core/EventCenter.h"
#include "game/data/IdListUtils.h"
#include "game/data/PlantUtils.h"
#include "game/data/PlayerPlantManager.h"
#include "game/data/PlayerUtils.h"
#include "game/resources/ABResMgr.h"
#include "game/resources/SceneUtils.h"
#include "game/ui/PlantCardItem.h"
#include "game/ui/UIMgr.h"

namespace game {
namespace {
// Local y targets of the two halves: ShowMe uses the shown pair and StartGame the hidden one, so
// on the way out the top goes from 463 to 644 and the bottom from -73 to -1036.
constexpr float kTopShownY = 463.0f;
constexpr float kBottomShownY = -73.0f;
constexpr float kTopHiddenY = 644.0f;
constexpr float kBottomHiddenY = -1036.0f;

void PlayTap() {
    MusicMgr::Instance().PlaySound(std::string(GameDef::TagClickSound), false, true);
}
}  // namespace

void GamePanel::Register() {
    engine::RegisterComponent<GamePanel>("GamePanel")
        .Field("aniNodeTop", &GamePanel::aniNodeTop)
        .Field("aniNodeBottom", &GamePanel::aniNodeBottom)
        .Field("cardTopNode", &GamePanel::cardTopNode)
        .Field("cardNode", &GamePanel::cardNode)
        .Field("cardBg", &GamePanel::cardBg)
        .Field("cardNum", &GamePanel::cardNum)
        .Field("sunText", &GamePanel::sunText);
}

// Slots count from 0: slot 0 sits at kTopFirstX, and each further one is kTopStepX along at the
// same height.
engine::Vec3 GamePanel::GetTopCardPos(int index) {
    return {static_cast<float>(index) * kTopStepX + kTopFirstX, kTopY, 0.0f};
}

void GamePanel::ShowMe() {
    if (engine::Label* sun = sunText.Get()) {
        sun->SetText(std::to_string(SunManager::Instance().TotalSunNum()));
    }
    if (engine::GameObject* top = aniNodeTop.Get()) {
        engine::tween::LocalMoveY(top, kTopShownY, kSlideInTime);
    }
    if (engine::GameObject* bottom = aniNodeBottom.Get()) {
        // The tween can outlast the panel, so its handler holds a Ref and tests it instead of
        // capturing this.
        const engine::Ref<GamePanel> self(this);
        engine::tween::LocalMoveY(bottom, kBottomShownY, kSlideInTime).OnComplete([self] {
            if (GamePanel* panel = self.Get()) panel->CreateCards();
        });
    } else {
        // With no bottom node there is no slide to wait for, so the cards are requested at once.
        CreateCards();
    }
    startBtn = GetControl<engine::Button>("btnBegin");
    // On a first show the bar is empty, so this hides the button whatever cardNum holds: 0 of 0
    // fails the cardNum > 0 test, and 0 of 6 is not full.
    RefreshStartButton();
    cardNum = PlayerUtils::GetPlayerCardSlotNum();
    if (engine::RectTransform* bg = cardBg.Get()) {
        // 107 units per slot on a fixed 176.5, so 6 slots give 642 + 176.5 = 818.5.
        bg->SetWidth(static_cast<float>(cardNum) * 107.0f + 176.5f);
    }
    // "btnSelectLast" is offered once every card exists and a last hand is stored.
    if (auto* last = GetControl<engine::Button>("btnSelectLast")) {
        // On a first show the cards are still to come, so CreateCardsIe repeats this test when it
        // finishes; here it serves a later show.
        last->Object().SetActive(cardsDone && !PlayerUtils::GetLastSelectPlants().empty());
    }
}

void GamePanel::ClickBtn(const std::string& btnName) {
    BasePanel::ClickBtn(btnName);
    if (btnName == "btnBegin") {
        StartGame();
    } else if (btnName == "btnBack") {
        BackGame();
    } else if (btnName == "btnSelectLast") {
        SetLastSelectPlants();
    }
}

void GamePanel::BackGame() {
    // No callback is needed to close this panel: the Launcher clean-up list includes GamePanel.
    SceneUtils::OpenScene(EScene::Launcher);
}

void GamePanel::CreateCards() {
    // ShowMe can run again while the template is loading or the cards are being built; a second
    // request would run two building routines over the same maps.
    if (cardsRequested) return;
    cardsRequested = true;
    const engine::Ref<GamePanel> self(this);
    ABResMgr::Instance().LoadResAsync<engine::ObjectTemplate>(
        GameDef::AbUIPath, "BtnCard",
        [self](std::shared_ptr<engine::ObjectTemplate> cardTemplate) {
            GamePanel* panel = self.Get();
            // A null template ends the build here, and cardsDone stays false.
            if (panel == nullptr || cardTemplate == nullptr) return;
            panel->StartRoutine(panel->CreateCardsIe(std::move(cardTemplate), panel->cardNode));
        },
        false);
}

engine::Routine GamePanel::CreateCardsIe(std::shared_ptr<engine::ObjectTemplate> cardTemplate,
                                         engine::ObjectRef parent) {
    // The live list of owned plants, walked in stored order; one card every 0.03 s.
    const std::vector<int>& owned = PlayerPlantManager::Instance().PlayerPlants();
    // The size is tested after the wait, not in the loop header, so a plant added to the list
    // meanwhile still gets its card.
    for (size_t i = 0;; ++i) {
        co_await engine::WaitSeconds{kCardCreateDelay};
        if (i >= owned.size()) break;
        engine::GameObject* node = parent.Get();
        if (node == nullptr) break;
        const int id = owned[i];
        // A second card with the same id would share the first one's name, home position and map
        // entries.
        if (cards.count(id) != 0) {
            engine::Log::Warning("选卡面板：植物 " + std::to_string(id) + " 重复，只建一张卡");
            continue;
        }
        if (PlantUtils::GetPlantInfoById(id) == nullptr) continue;  // logged by the lookup
        engine::GameObject* card = cardTemplate->Instantiate(node);
        if (card == nullptr) break;
        // GetCardId reads the id back from this name, and taps, home positions and tweens depend
        // on it, so the format must stay in step with that method.
        card->SetName("card_" + std::to_string(id));
        // Counts the cards placed so far, not list entries, so a skipped entry leaves no gap. For
        // owned ids 1, 1, 2, with both plants known, the last entry has i = 2 but takes index 1.
        const int index = static_cast<int>(cardPosDic.size());
        // The remainder gives the column and the integer division the row: index kGridColumns is
        // back in column 0, one kGridStepY below the first row.
        const engine::Vec3 home{
            static_cast<float>((index % kGridColumns) * kGridStepX + kGridOriginX),
            static_cast<float>(kGridOriginY - (index / kGridColumns) * kGridStepY), 0.0f};
        cardPosDic[id] = home;
        cards[id] = card;
        if (auto* rect = card->GetComponent<engine::RectTransform>()) {
            rect->SetAnchoredPosition(home.XY());
        }
        if (auto* item = card->GetComponent<PlantCardItem>()) {
            const engine::Ref<GamePanel> self(this);
            const engine::ObjectRef cardRef(card);
            // Both objects are held by reference handles: with the panel gone the tap does
            // nothing, and with the card gone ClickCardEvent gets null and returns.
            item->InitInfo(id, [self, cardRef] {
                if (GamePanel* panel = self.Get()) panel->ClickCardEvent(cardRef.Get());
            });
        } else {
            engine::Log::Error("选卡面板：BtnCard 上没有 PlantCardItem 组件");
        }
        PlayTap();
    }
    // Also reached when the parent node is gone or a card could not be made, so the last hand is
    // then offered with the cards that exist.
    cardsDone = true;
    if (auto* last = GetControl<engine::Button>("btnSelectLast")) {
        // The bar can be full and the game started before the last card is built, hence the test
        // of starting.
        last->Object().SetActive(!starting && !PlayerUtils::GetLastSelectPlants().empty());
    }
}

// "card_12" gives 12. A null card, a name without an underscore or one with no number after it
// gives 0.
int GamePanel::GetCardId(const engine::GameObject* card) {
    if (card == nullptr) return 0;
    const std::string& name = card->Name();
    const auto sep = name.find('_');
    if (sep == std::string::npos) return 0;
    return std::atoi(name.c_str() + sep + 1);
}

// A card with no stored home gets a default Vec3.
engine::Vec3 GamePanel::GetCardNormalPos(engine::GameObject* card) const {
    auto it = cardPosDic.find(GetCardId(card));
    if (it == cardPosDic.end()) return {};
    return {it->second.x, it->second.y, 0.0f};
}

bool GamePanel::InTop(int id) const {
    return std::any_of(cardTopDic.begin(), cardTopDic.end(),
                       [id](const auto& entry) { return entry.first == id; });
}

// Entries stay in cardTweens after a tween has run out, so finding an id here does not mean that
// its card is still moving.
void GamePanel::KillCardTween(int id) {
    auto it = cardTweens.find(id);
    if (it == cardTweens.end()) return;
    it->second.Kill();
    cardTweens.erase(it);
}

void GamePanel::MoveCard(engine::GameObject* card, engine::GameObject* parent,
                         engine::Vec3 target) {
    const int id = GetCardId(card);
    // A card still gliding from an earlier tap would carry on over the new move.
    KillCardTween(id);
    // The parent changes before the tween starts because the target is a local position under the
    // new parent. With no parent given, the card stays under its present one.
    if (parent != nullptr) card->SetParent(parent, true);
    cardTweens[id] = engine::tween::LocalMove(card, target, kCardMoveTime);
}

void GamePanel::ClickCardEvent(engine::GameObject* card) {
    // A refused tap ends here, with no sound and no change to the start button.
    if (!ToggleCard(card)) return;
    PlayTap();
    RefreshStartButton();
}

// Moves a card to the other side and returns whether it did. Sound and button refresh are left to
// the callers, so SetLastSelectPlants can toggle many cards and still play a single tap.
bool GamePanel::ToggleCard(engine::GameObject* card) {
    if (card == nullptr) return false;
    const int id = GetCardId(card);
    if (InTop(id)) {
        const engine::Vec3 target = GetCardNormalPos(card);
        // The entry must go before the sort, which places cards by their position in the list:
        // with three cards in slots 0 to 2, removing the first moves the others to 0 and 1.
        cardTopDic.erase(std::remove_if(cardTopDic.begin(), cardTopDic.end(),
                                        [id](const auto& entry) { return entry.first == id; }),
                         cardTopDic.end());
        SortCardTopList();
        MoveCard(card, cardNode.Get(), target);
        return true;
    }
    if (static_cast<int>(cardTopDic.size()) >= cardNum) return false;  // full: silently refused
    // The slot is worked out before the card is appended: with 2 cards in the bar the new one gets
    // index 2, the third place.
    const engine::Vec3 target = GetTopCardPos(static_cast<int>(cardTopDic.size()));
    cardTopDic.emplace_back(id, card);
    MoveCard(card, cardTopNode.Get(), target);
    return true;
}

void GamePanel::SortCardTopList() {
    for (size_t k = 0; k < cardTopDic.size(); ++k) {
        engine::GameObject* card = cardTopDic[k].second.Get();
        if (card == nullptr) continue;
        KillCardTween(cardTopDic[k].first);  // placed at once: no tween may carry it back
        if (auto* rect = card->GetComponent<engine::RectTransform>()) {
            rect->SetAnchoredPosition(GetTopCardPos(static_cast<int>(k)).XY());
        }
    }
}

void GamePanel::RefreshStartButton() {
    if (engine::Button* start = startBtn.Get()) {
        // The bar must be exactly full: with 6 slots, 5 cards keep the button hidden. StartGame
        // makes the same test itself.
        start->Object().SetActive(!starting && static_cast<int>(cardTopDic.size()) == cardNum &&
                                  cardNum > 0);
    }
}

void GamePanel::SetLastSelectPlants() {
    // Once StartGame has copied the hand, changing the bar would no longer match it.
    if (starting) return;
    const std::string last = PlayerUtils::GetLastSelectPlants();
    if (last.empty()) return;
    const IdListUtils::Result parsed = IdListUtils::Parse(last);
    for (const std::string& bad : parsed.badPieces) {
        engine::Log::Warning("上次阵容中有无效的植物id \"" + bad + "\"，已跳过");
    }
    // Replace the selection: every card in the bar goes home first.
    while (!cardTopDic.empty()) {
        // ToggleCard removes the card from the list, which is what ends this loop. An entry whose
        // object is gone cannot be toggled, so it is popped directly. Working from the back leaves
        // the remaining cards in their slots.
        engine::GameObject* card = cardTopDic.back().second.Get();
        if (card == nullptr) {
            cardTopDic.pop_back();
            continue;
        }
        ToggleCard(card);
    }
    const std::vector<int>& owned = PlayerPlantManager::Instance().PlayerPlants();
    for (const int id : parsed.ids) {
        // A stored hand longer than the bar is cut: with 6 slots and 8 usable ids, the first 6 are
        // taken.
        if (static_cast<int>(cardTopDic.size()) >= cardNum) break;
        if (InTop(id)) continue;  // repeated in the stored list
        if (std::find(owned.begin(), owned.end(), id) == owned.end()) continue;  // no longer owned
        auto it = cards.find(id);
        if (it == cards.end() || !it->second) continue;  // no card: not a plant of the table
        ToggleCard(it->second.Get());
    }
    PlayTap();
    RefreshStartButton();
}

void GamePanel::StartGame() {
    // Once: a second tap during the slide-out must not start a second battle.
    if (starting) return;
    if (static_cast<int>(cardTopDic.size()) != cardNum || cardNum <= 0) return;
    // Set before the refresh, which reads it to hide the start button.
    starting = true;
    RefreshStartButton();
    // A reference to the manager's own list, so clearing and filling it changes the hand in place,
    // in bar order from slot 0 on.
    std::vector<int>& hand = PlantManager::Instance().PlayerSelectPlants();
    hand.clear();
    for (const auto& entry : cardTopDic)
        hand.push_back(entry.first);
    PlayerUtils::SetLastSelectPlants(IdListUtils::Join(hand));
    if (auto* last = GetControl<engine::Button>("btnSelectLast")) last->Object().SetActive(false);

    engine::GameObject* top = aniNodeTop.Get();
    engine::GameObject* bottom = aniNodeBottom.Get();
    // Grid and bar are hung under the sliding halves so that the cards leave the screen with them.
    if (engine::GameObject* grid = cardNode.Get(); grid != nullptr && bottom != nullptr) {
        grid->SetParent(bottom, true);
    }
    if (engine::GameObject* bar = cardTopNode.Get(); bar != nullptr && top != nullptr) {
        bar->SetParent(top, true);
    }
    if (bottom != nullptr) engine::tween::LocalMoveY(bottom, kBottomHiddenY, kSlideOutTime);
    // Captures nothing, so it does not rely on the panel; the event goes out before the panel is
    // asked to be destroyed.
    auto finish = [] {
        EventCenter::Instance().EventTrigger(E_EventType::E_START_GAME);
        UIMgr::Instance().HidePanel<GamePanel>(true);
    };
    if (top != nullptr) {
        const engine::Ref<GamePanel> self(this);
        // Only the top slide has a completion handler, so the battle starts once. If the panel
        // goes away during the slide, for instance through btnBack, finish is skipped and no
        // battle starts.
        engine::tween::LocalMoveY(top, kTopHiddenY, kSlideOutTime).OnComplete([self, finish] {
            if (self) finish();
        });
    } else {
        // With no top node there is no slide to wait for, so the battle starts at once.
        finish();
    }
}

}  // namespace game
