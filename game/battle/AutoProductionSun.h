#pragma once
// The battle scene's sky dropper. From E_GAME_BEGIN on it drops a sun worth `num` every `cd`
// seconds of game time (the first `cd` seconds after the event): created at y = createY and a
// random x in [createMinX, createManX] (the world's seeded generator), scaled 1.5, falling. It
// stops for good on E_GAME_OVER and E_DROP_CARD; suns already on the field are left alone and
// still count.
//
//   <component type="AutoProductionSun" cd="10" num="50" sunObj="prefab/component:SunDrop"/>

#include "engine/assets/Asset.h"
#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "game/core/BaseEventMono.h"

namespace engine {
class ObjectTemplate;
}

namespace game {

class AutoProductionSun : public BaseEventMono {
public:
    static void Register();

    static constexpr float kSkySunScale = 1.5f;

    AutoProductionSun() = default;
    // A copy takes the settings, never a running drop.
    AutoProductionSun(const AutoProductionSun& other);

    float cd = 10.0f;  // seconds between two sky suns, and before the first
    int num = 50;      // value of each sky sun
    engine::Asset<engine::ObjectTemplate> sunObj;
    float createMinX = -3.5f;  // leftmost x of a sky sun
    float createManX = 1.7f;   // rightmost x of a sky sun
    float createY = 2.0f;      // y at which a sky sun appears
    engine::Vec3 createPos;    // (0, createY, 0) at creation; x replaced by each drop's

    void Awake() override;

    bool IsDropping() const { return dropRoutine.IsRunning(); }

private:
    void StartDrop();
    void StopDrop();
    engine::Routine Drop();

    engine::WaitSeconds cdInterval{10.0};  // made from cd when the component is created
    engine::RoutineHandle dropRoutine;
};

}  // namespace game
