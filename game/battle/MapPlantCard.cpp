/*
 * Runs one plant card: price, cooldown, overlays and input. InitInfo fills the card and starts its
 * cooldown, and the UpdateCd routine redraws the overlay each frame until the time is up.
 * UpdateCardState then derives the state from the clock and the sun, and the pointer handlers
 * consult that state through CheckCanPut. putTime and cd are the basis of all cooldown decisions,
 * so the overlay and the state cannot disagree about when it ends.
 */
#include "game/battle/MapPlantCard.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/battle/GameDef.h"
#include "game/battle/SunManager.h"
#include "game/data/PlantUtils.h"

namespace game {

void MapPlantCard::Register() {
    engine::RegisterComponent<MapPlantCard>("MapPlantCard")
        .Field("plantId", &MapPlantCard::plantId)
        .Field("cd", &MapPlantCard::cd)
        .Field("costSun", &MapPlantCard::costSun)
        .Field("costSunTxt", &MapPlantCard::costSunTxt)
        .Field("sprite", &MapPlantCard::sprite)
        .Field("bgSprite", &MapPlantCard::bgSprite)
        .Field("txtSortingGroup", &MapPlantCard::txtSortingGroup)
        .Field("cdSpriteRenderer", &MapPlantCard::cdSpriteRenderer)
        .Field("sunNotEnoughMask", &MapPlantCard::sunNotEnoughMask)
        .Field("cdTxt", &MapPlantCard::cdTxt)
        .Field("iconSize", &MapPlantCard::iconSize);
}

// Members not listed start at their defaults, including the state, putTime and isCheckState, so a
// copy needs InitInfo before use. A new template field has to be added here as well as in
// Register, or copies lose its value.
MapPlantCard::MapPlantCard(const MapPlantCard& other)
    : BaseEventMono(other),
      engine::PointerListener(other),
      plantId(other.plantId),
      cd(other.cd),
      costSun(other.costSun),
      costSunTxt(other.costSunTxt),
      sprite(other.sprite),
      bgSprite(other.bgSprite),
      txtSortingGroup(other.txtSortingGroup),
      cdSpriteRenderer(other.cdSpriteRenderer),
      sunNotEnoughMask(other.sunNotEnoughMask),
      cdTxt(other.cdTxt),
      iconSize(other.iconSize) {}

void MapPlantCard::Start() {
    // Builds a listener that unpacks the int id and calls the given member with a fixed flag, so
    // one handler serves both tinting and clearing. Every card receives each event and filters by
    // id itself.
    const auto onId = [this](void (MapPlantCard::*handler)(int, bool), bool flag) {
        return Callback<std::any>([this, handler, flag](const std::any& id) {
            (this->*handler)(std::any_cast<int>(id), flag);
        });
    };
    AddEventListener(E_EventType::E_CANCEL_SELECT_CARD, onId(&MapPlantCard::SelectCardGray, false));
    AddEventListener(E_EventType::E_SELECT_CARD, onId(&MapPlantCard::SelectCardGray, true));
    AddEventListener(E_EventType::E_ON_POINT_DOWN_CARD, onId(&MapPlantCard::SelectCardGray, true));
    AddEventListener(E_EventType::E_SUN_NUM_UPDATE,
                     Callback<std::any>([this](const std::any&) { UpdateCardState(); }));
    AddEventListener(E_EventType::E_PUT_PLANT_MAP, Callback<std::any>([this](const std::any& id) {
                         StartUpdateCd(std::any_cast<int>(id));
                     }));
}

void MapPlantCard::InitInfo(int id, bool checkState) {
    plantId = id;
    isCheckState = checkState;
    const auto row = PlantUtils::GetPlantInfoById(id);  // logs a missing row
    if (row == nullptr) {
        // Nothing to show or price: the card stays unpickable (Cd) and without overlays.
        costSun = 0;
        cd = 0;
        if (costSunTxt) costSunTxt->SetText("");
        eMapCrdState = EMapCrdState::Cd;
        ShowSunMask(false);
        ShowCdOverlay(false);
        return;
    }
    costSun = row->costSun;
    if (costSunTxt) costSunTxt->SetText(std::to_string(costSun));
    cd = row->cd;
    // The icon may come after the card has been destroyed or filled with another plant. The Ref
    // covers the first case and the comparison with id the second, so a late icon cannot replace a
    // newer one.
    const engine::Ref<MapPlantCard> me(this);
    PlantUtils::GetPlantIcon(id, [me, id](engine::Sprite icon) {
        MapPlantCard* card = me.Get();
        if (card == nullptr || card->plantId != id || !card->sprite) return;
        card->sprite->sprite = std::move(icon);
        card->FitIcon();
    });
    // Needed for the sun shade; the state it sets is replaced by Cd in the next call.
    if (checkState) UpdateCardState();
    StartUpdateCd(id);  // the bar's cards all begin cooling down as they are made
    if (!checkState) {
        ShowSunMask(false);
        ShowCdOverlay(false);
    }
}

void MapPlantCard::SetSpriteOder(int oder) {
    // Everything on the card moves by the same amount, so the overlays stay above the icon and
    // the cost; then the three orders the callers rely on are set exactly.
    const int shift = bgSprite ? oder - bgSprite->sortingOrder : 0;
    // If the background goes from 10 to 1000, the shift is 990 and an overlay at 13 moves to 1003.
    // Without a background the shift is 0.
    for (auto* r : Object().GetComponentsInChildren<engine::SpriteRenderer>(true))
        r->sortingOrder += shift;
    for (auto* t : Object().GetComponentsInChildren<engine::TextMesh>(true))
        t->sortingOrder += shift;
    for (auto* g : Object().GetComponentsInChildren<engine::SortingGroup>(true))
        g->sortingOrder += shift;
    if (bgSprite) bgSprite->sortingOrder = oder;
    if (sprite) sprite->sortingOrder = oder + 1;
    if (txtSortingGroup) txtSortingGroup->sortingOrder = oder + 1;
}

void MapPlantCard::SetBtnClickCall(CardCallback call) {
    clickCall = std::move(call);
}

void MapPlantCard::SetBtnPointCall(CardCallback downCall, CardCallback upCall) {
    pointDownCall = std::move(downCall);
    pointUpCall = std::move(upCall);
}

bool MapPlantCard::CheckSunEnough() const {
    return SunManager::Instance().CheckSunEnough(costSun);
}

bool MapPlantCard::CheckNoCD() const {
    // Reaching cd exactly counts as over: with cd 7 and a put at time 100, the card is free from
    // 107 on.
    return Now() - putTime >= cd;
}

bool MapPlantCard::CheckCanPut() const {
    return !isCheckState || eMapCrdState == EMapCrdState::CanPlant;
}

// A running cooldown takes precedence over missing sun in the state, but the shade follows the sun
// alone. Passing time does not change the state by itself; UpdateCd calls this when the cooldown
// ends.
void MapPlantCard::UpdateCardState() {
    if (!isCheckState) return;
    const bool enough = CheckSunEnough();
    ShowSunMask(!enough);
    if (!CheckNoCD()) {
        eMapCrdState = EMapCrdState::Cd;
    } else {
        eMapCrdState = enough ? EMapCrdState::CanPlant : EMapCrdState::Sun;
    }
}

void MapPlantCard::UpdateCardState(int id) {
    if (isCheckState && id == plantId) UpdateCardState();
}

void MapPlantCard::StartUpdateCd(int id) {
    if (!isCheckState || id != plantId) return;
    eMapCrdState = EMapCrdState::Cd;
    putTime = Now();
    ShowCdOverlay(true);
    // A restart during a cooldown must stop the old routine, or two of them would drive the same
    // overlay.
    if (cdRoutine.IsRunning()) StopRoutine(cdRoutine);
    cdRoutine = StartRoutine(UpdateCd());
}

engine::Routine MapPlantCard::UpdateCd() {
    // No real count is -1, so the first pass always writes the text; later passes write only when
    // the number changes.
    int shownSeconds = -1;
    for (;;) {
        const double elapsed = Now() - putTime;
        // This exit also protects the division below: with cd 0 the routine ends here and never
        // divides by it.
        if (elapsed >= cd) {
            ShowCdOverlay(false);
            UpdateCardState();
            co_return;
        }
        if (engine::Material* material = CdMaterial()) {
            // With cd 8 and 2 seconds elapsed, the overlay covers 1 - 2/8 = 0.75 of the card.
            material->SetFloat(engine::Material::kProgress, static_cast<float>(1.0 - elapsed / cd));
        }
        // Rounding up means 5.5 seconds left reads as 6, and the text never shows 0 while the card
        // is still cooling down.
        const int left = static_cast<int>(std::ceil(cd - elapsed));
        if (cdTxt && left != shownSeconds) {
            cdTxt->SetText(std::to_string(left));
            shownSeconds = left;
        }
        co_await engine::NextFrame{};
    }
}

void MapPlantCard::SelectCardGray(int id, bool gray) {
    if (!isCheckState || id != plantId) return;
    const engine::Color color = gray ? GameDef::grayColor : engine::Color::White();
    if (sprite) sprite->color = color;
    if (bgSprite) bgSprite->color = color;
}

engine::Material* MapPlantCard::CdMaterial() const {
    return cdSpriteRenderer ? &cdSpriteRenderer->GetMaterial() : nullptr;
}

void MapPlantCard::OnPointerDown(const engine::PointerEventData& e) {
    if (e.button != 0 || !CheckCanPut()) return;
    if (pointDownCall) pointDownCall(plantId);
}

void MapPlantCard::OnPointerUp(const engine::PointerEventData& e) {
    if (e.button != 0) return;
    if (pointUpCall) pointUpCall(plantId);
}

void MapPlantCard::OnPointerClick(const engine::PointerEventData& e) {
    if (e.button != 0 || !CheckCanPut()) return;
    if (clickCall) clickCall(plantId);
}

void MapPlantCard::ShowCdOverlay(bool show) {
    if (!cdSpriteRenderer) return;
    // Starts fully covered, so a restarted cooldown does not show the progress left from the
    // previous one.
    if (show) cdSpriteRenderer->GetMaterial().SetFloat(engine::Material::kProgress, 1.0f);
    cdSpriteRenderer->Object().SetActive(show);
}

void MapPlantCard::ShowSunMask(bool show) {
    if (sunNotEnoughMask) sunNotEnoughMask->Object().SetActive(show);
}

void MapPlantCard::FitIcon() {
    const engine::Vec2 art = sprite->sprite.WorldSize();
    // Art without a size is left unscaled, which also avoids dividing by zero.
    if (art.x <= 0.0f || art.y <= 0.0f) return;
    // The smaller ratio keeps the proportions and fits both sides: art of 0.8 by 1.0 in a 0.4 by
    // 0.4 box gives min(0.5, 0.4) = 0.4, so the icon becomes 0.32 by 0.4.
    const float k = std::min(iconSize.x / art.x, iconSize.y / art.y);
    sprite->Object().SetLocalScale({k, k, 1.0f});
}

double MapPlantCard::Now() const {
    return GetWorld().Time().time;
}

}  // namespace game
