#pragma once
// The behaviour of a sun-producing plant, beside its BasePlant on the plant's template. Once the
// plant is put on the lawn (OnPut) it yields a sun worth `num` every `cd` seconds of game time,
// the first one `cd` seconds after the put: the sun appears at the plant, grows from nothing and
// settles at the plant's position + sunOffset over 0.5 s, and then lives like any other sun.
// Production stops for good on E_GAME_OVER and E_DROP_CARD (suns already out still count) and
// ends with the plant's object. A plant that is held or is a ghost never produces: only OnPut
// starts it.
//
//   <component type="ProductionSun" cd="10" num="25" sunObj="prefab/component:SunDrop"
//              sunOffset="0.5 -0.5 0"/>

#include "engine/assets/Asset.h"
#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "game/combat/IPutPlant.h"
#include "game/core/BaseEventMono.h"

namespace engine {
class ObjectTemplate;
}

namespace game {

class ProductionSun : public BaseEventMono, public IPutPlant {
public:
    static void Register();

    static constexpr float kSettleSeconds = 0.5f;

    ProductionSun() = default;
    // A copy takes the settings, never a running production.
    ProductionSun(const ProductionSun& other);

    float cd = 10.0f;  // seconds between two suns, and before the first
    int num = 25;      // value of each sun
    engine::Asset<engine::ObjectTemplate> sunObj;
    engine::Vec3 sunOffset{0.5f, -0.5f, 0.0f};  // where a sun settles, from the plant

    void Awake() override;
    void OnPut() override;

    bool IsProducing() const { return produceRoutine.IsRunning(); }

private:
    engine::Routine Produce();
    void CreateSun();
    void StopProduce();

    engine::WaitSeconds cdInterval{10.0};  // made from cd when the component is created
    engine::RoutineHandle produceRoutine;
};

}  // namespace game
