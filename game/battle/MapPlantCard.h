#pragma once
// A battle card of the card bar (the template "MapPlantCard" in "prefab/component"): the plant's
// icon and cost, whether it may be picked (its cooldown over and the sun covering its cost), the
// cooldown overlay and the not-enough-sun shade, the grey tint while its plant is held; taps,
// presses and releases go to the callbacks the bar sets. With state checking off (the stage's
// reward card) cost, cooldown, tint and overlays do not apply and every click reaches the click
// callback.
//
// States (card bar only): a new card is in Cd (its cooldown starts when it is filled); when the
// cooldown is over it is CanPlant if the sun covers the cost, else Sun; every E_SUN_NUM_UPDATE
// recomputes that; E_PUT_PLANT_MAP for the card's plant starts the cooldown again. Only CanPlant
// cards pass clicks and presses on; releases always pass (a drag that began on the card ends
// wherever the pointer is, and the controller ignores a release when nothing is held).
//
// What the player sees, so that a card that cannot be picked reads so without relying on colour:
// - cooling down: a dark shade over the card whose covered share is the overlay material's
//   "_Progress" (1 at the put, shrinking upwards to 0), with the whole seconds left on it (cdTxt);
// - sun short: a grey sheet over the card that dims the cost, and a crossed-sun mark on it (the
//   children of sunNotEnoughMask's object), shown also during a cooldown.
// The overlays are shown and hidden by (de)activating their objects.
//
// Template fields: costSunTxt, sprite (the icon), bgSprite, txtSortingGroup (the cost text's
// group), cdSpriteRenderer, sunNotEnoughMask, cdTxt, and iconSize: the box, in the card's local
// units, that the plant's icon is scaled to fit whatever its art's size.

#include <functional>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/input/PointerListener.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "game/core/BaseEventMono.h"

namespace engine {
class Material;
class SortingGroup;
class SpriteRenderer;
class TextMesh;
}  // namespace engine

namespace game {

enum class EMapCrdState { Cd = 0, Sun = 1, CanPlant = 2 };

class MapPlantCard : public BaseEventMono, public engine::PointerListener {
public:
    static void Register();

    using CardCallback = std::function<void(int plantId)>;

    MapPlantCard() = default;
    // A copy takes the template's settings and references, never callbacks or a running cooldown.
    MapPlantCard(const MapPlantCard& other);

    int plantId = 0;
    int cd = 0;  // seconds
    int costSun = 0;
    engine::Ref<engine::TextMesh> costSunTxt;
    engine::Ref<engine::SpriteRenderer> sprite;    // the plant's icon
    engine::Ref<engine::SpriteRenderer> bgSprite;  // the card's background
    engine::Ref<engine::SortingGroup> txtSortingGroup;
    engine::Ref<engine::SpriteRenderer> cdSpriteRenderer;  // the cooldown overlay
    engine::Ref<engine::SpriteRenderer> sunNotEnoughMask;
    engine::Ref<engine::TextMesh> cdTxt;  // seconds left, on the cooldown overlay
    engine::Vec2 iconSize{0.4f, 0.4f};    // the box the icon is fitted into

    void Start() override;  // registers the listeners

    void InitInfo(int id, bool checkState);
    // Background order := oder, icon and cost text group := oder + 1 (the reward card uses 1000);
    // the overlays keep their places above them.
    void SetSpriteOder(int oder);
    void SetBtnClickCall(CardCallback call);
    void SetBtnPointCall(CardCallback downCall, CardCallback upCall);

    bool CheckSunEnough() const;
    bool CheckNoCD() const;
    bool CheckCanPut() const;

    void UpdateCardState();
    void UpdateCardState(int id);
    void StartUpdateCd(int id);
    void SelectCardGray(int id, bool gray);

    EMapCrdState State() const { return eMapCrdState; }
    bool IsCheckState() const { return isCheckState; }
    // The overlay's material: its "_Progress" is the share of the card the cooldown covers.
    engine::Material* CdMaterial() const;

    void OnPointerDown(const engine::PointerEventData& e) override;
    void OnPointerUp(const engine::PointerEventData& e) override;
    void OnPointerClick(const engine::PointerEventData& e) override;

private:
    engine::Routine UpdateCd();
    void ShowCdOverlay(bool show);
    void ShowSunMask(bool show);
    void FitIcon();
    double Now() const;

    bool isCheckState = false;
    EMapCrdState eMapCrdState = EMapCrdState::Cd;
    double putTime = 0.0;  // game time at which the current cooldown started
    CardCallback clickCall;
    CardCallback pointDownCall;
    CardCallback pointUpCall;
    engine::RoutineHandle cdRoutine;
};

}  // namespace game
