#pragma once
// The opening camera pan, on the battle scene's main camera. Three pans, each a wait of real time
// and then a 1 s move of the camera to (x, 0, -10):
//   scene start      after 1 s, to x 1.7 (the line-up of zombies in the yard); then the card
//                    selection panel GamePanel is shown (Middle layer)
//   E_START_GAME     after 1 s, back to x -0.5 (the lawn); then E_GAME_BEGIN_CAMERA_MOVE_END
//   E_GAME_OVER      after 1 s, to x -1.64 (the house)
// Each pan is independent of the others. The waits run on real time (a slowed game waits as
// long), the moves on game time.
//
// The pans' timers and tweens belong to the component: destroying it (leaving the battle) removes
// the timers and kills the tweens, so nothing runs on the camera or the battle afterwards.

#include <functional>
#include <vector>

#include "engine/tween/TweenManager.h"
#include "game/core/BaseEventMono.h"

namespace game {

class CameraMove : public BaseEventMono {
public:
    static void Register();

    static constexpr float kYardX = 1.7f;
    static constexpr float kLawnX = -0.5f;
    static constexpr float kHouseX = -1.64f;
    static constexpr int kDelayMs = 1000;
    static constexpr float kPanSeconds = 1.0f;

    void Start() override;
    void OnDestroy() override;

    // After `time` ms of real time, pans the camera to x (y 0, z -10) over 1 s, then calls call.
    void Move(float x, int time, std::function<void()> call);

private:
    void Pan(int timerId, float x, const std::function<void()>& call);

    std::vector<int> timers_;                  // pans still waiting
    std::vector<engine::TweenHandle> tweens_;  // pans under way (finished ones are inert)
};

}  // namespace game
