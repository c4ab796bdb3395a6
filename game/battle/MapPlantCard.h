#pragma once
// A battle card of the card bar (the template "MapPlantCard" in "prefab/component"): the plant's
// icon and cost, whether it may be picked (its cooldown over and the sun covering its cost), the
// cooldown overlay and the not-enough-sun shade, the grey tint while its plant is held; taps,
// presses and releases go to the callbacks the bar sets. With state checking off (the stage's
// reward card) cost, cooldown, tint and overlays do not apply and every click reaches the click
// callback.

#include <functional>

#include "game/core/BaseEventMono.h"

namespace game {

enum class EMapCrdState { Cd = 0, Sun = 1, CanPlant = 2 };

class MapPlantCard : public BaseEventMono {
public:
    static void Register();

    using CardCallback = std::function<void(int plantId)>;

    int plantId = 0;
    int cd = 0;  // seconds
    int costSun = 0;

    void InitInfo(int id, bool checkState);
    // Background order := oder, icon and cost text := oder + 1 (the reward card uses 1000).
    void SetSpriteOder(int oder);
    void SetBtnClickCall(CardCallback call);
    void SetBtnPointCall(CardCallback downCall, CardCallback upCall);

    bool CheckSunEnough() const;
    bool CheckNoCD() const;
    bool CheckCanPut() const;
    EMapCrdState State() const { return eMapCrdState; }

private:
    bool isCheckState = false;
    EMapCrdState eMapCrdState = EMapCrdState::Cd;
    float putTime = 0.0f;
    CardCallback clickCall;
    CardCallback pointDownCall;
    CardCallback pointUpCall;
};

}  // namespace game
