#pragma once
// The stage from the zombies' side, one per battle scene. At start it shows the stage's zombie
// kinds standing in the yard (the line-up, four slots); when the camera has panned back to the
// lawn it clears them, plays the "ready, set, plant" opening (one prompt object after another,
// 0.7 s each), raises E_GAME_BEGIN, starts the stage's music and releases the waves one after
// another on game-time timers: each wave's warning sound, then 3 s later its zombies. Once the
// last wave's zombies have all appeared and the last zombie on the lawn has died, it drops the
// reward card where that zombie fell (kept on the lawn, where it can be tapped); tapping it wins
// the stage. Defeat is not its business: waves go on after it, but no reward drops then.

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/tween/TweenManager.h"
#include "game/core/BaseEventMono.h"

namespace engine {
class GameObject;
}

namespace game {

class MapPlantCard;

class ZombieCreate : public BaseEventMono {
public:
    static void Register();

    ZombieCreate() = default;
    ZombieCreate(const ZombieCreate& other)
        : BaseEventMono(other),
          playSoundTime(other.playSoundTime),
          gameBeginList(other.gameBeginList),
          gameGetPlantEffectNode(other.gameGetPlantEffectNode),
          startSortingOder(other.startSortingOder) {}

    // The line-up's places in the yard, in slot order.
    static constexpr engine::Vec3 kDisplaySlots[4] = {
        {4.48f, 1.9f, 0.0f}, {5.0f, 0.47f, 0.0f}, {5.32f, -1.0f, 0.0f}, {5.35f, -2.37f, 0.0f}};
    static constexpr int kDisplaySortingOrder = 110;
    static constexpr float kPromptSeconds = 0.7f;

    int curWaves = 0;                   // index of the wave being scheduled or released
    std::vector<std::string> wavesCfg;  // the stage's wave list, split on "_"
    float playSoundTime = 3.0f;         // seconds between a wave's warning and its zombies
    bool zombiesAllCome = false;        // the last wave's zombies have been requested
    std::vector<engine::ObjectRef> gameBeginList;  // the opening prompts, shown one at a time
    engine::ObjectRef gameGetPlantEffectNode;      // glow placed under the reward card
    int startSortingOder = 110;                    // last sorting order handed to a zombie

    void Start() override;
    void OnDestroy() override;

    bool RewardDropped() const { return rewardDropped; }
    // How many waves have been announced (their warning sounded) so far, for the wave meter.
    int AnnouncedWaves() const { return announcedWaves; }

private:
    void BuildLineUp();
    void OnCameraMoveEnd();
    void OnZombiesDead(engine::Vec3 position);
    engine::Routine OpeningRoutine();
    void CreateWavesZombies();
    void CreateTips();
    engine::Routine ReleaseRoutine(std::vector<int> zombieIds);
    void DropRewardCard(engine::Vec3 position);
    void WinStep();

    int timerId = 0;
    engine::ObjectRef zombieNode;
    bool openingStarted = false;  // the opening runs once per battle
    bool rewardDropped = false;   // the reward card drops once
    int announcedWaves = 0;
    int rewardPlantId = 0;
    engine::ObjectRef rewardCard;
    engine::TweenHandle rewardScaleTween;
    engine::TweenHandle rewardMoveTween;
};

}  // namespace game
