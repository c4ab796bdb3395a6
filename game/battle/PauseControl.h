#pragma once
// The battle's pause and speed, one per battle scene (the object "PauseControl" of GameScene;
// PauseControl::Instance() is nullptr outside a battle).
//
// While the battle runs (from E_GAME_BEGIN until E_GAME_OVER or E_PLAYER_STAGE_PASS) the game can
// be paused: game time stops (time scale 0: everything on game time holds, the routines and timers
// of real time run on), the music and the sounds in play pause, and the pause panel shows
// (PausePanel.h). A pause has reasons, and the game runs again once none is left:
//   Player  the pause button, Esc (Android's Back arrives as Esc), the panel's 继续游戏 or Esc
//           again ends it
//   Away    the window lost the focus, or was minimised or hidden (a phone's application sent to
//           the background). The focus back ends it, so a run paused by "focus out" goes on at
//           "focus in"; a window that was hidden comes back to the pause panel instead (a
//           Player pause takes over): the player gets to look before the battle goes on.
// Resuming restores the speed that was set. A bot playing through the screen leaves an Away pause
// alone (IsPausedBy(PauseReason::Away)); it may make and end a Player pause of its own with the
// pause button and the panel's 继续游戏, as a player does.
//
// Speed: ×1 or ×2 (the HUD's speed button), kept per player (SettingPrefsUtils); the battle's
// time scale is the run's own (--time-scale, normally 1) times the speed, while the battle runs.
// The opening before it and the defeat or victory after it play at the run's own scale, so the
// defeat sequence and the reward's flight take the times they always take.
//
// At the scene's start the stored way of placing cards becomes SettingManager's (a choice made in
// the settings panel during the last battle counts from this one). Leaving the scene (restart,
// the stage list) gives back the run's time scale and the audio, and closes the battle's panels.

#include <cstdint>

#include "engine/core/Ref.h"
#include "game/core/SingletonMono.h"

namespace game {

enum class PauseReason : uint8_t { Player = 1, Away = 2 };

class PauseControl : public SingletonMono<PauseControl> {
public:
    static void Register();

    PauseControl() = default;
    PauseControl(const PauseControl& other) : SingletonMono<PauseControl>(other) {}

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Whether the battle runs (pausable, and at the chosen speed).
    bool Running() const { return running; }
    bool IsPaused() const { return reasons != 0; }
    bool IsPausedBy(PauseReason reason) const;
    // Adds a reason (only while the battle runs); the first pauses the game.
    void Pause(PauseReason reason);
    // Takes a reason away; the game runs again when none is left.
    void Resume(PauseReason reason);
    // Esc and the pause button: pauses, or ends the player's pause.
    void TogglePause();

    int Speed() const { return speed; }
    // 1 or 2 (clamped); stored for the next battles.
    void SetSpeed(int value);
    void ToggleSpeed() { SetSpeed(speed == 1 ? 2 : 1); }

    // Before leaving the battle scene from the pause panel: the clock and the audio as they are
    // outside a battle, nothing paused.
    void LeaveBattle();

private:
    void OnBattleBegin();
    void OnBattleEnd();
    void ApplyClock();
    void PauseAudio(bool pause);
    void FollowWindow();

    float baseScale = 1.0f;  // the run's own time scale
    int speed = 1;
    uint8_t reasons = 0;
    bool running = false;
    bool ended = false;
    bool awayHidden = false;   // the window was hidden during the Away pause
    bool musicPaused = false;  // the music is paused by this control
    bool soundsPaused = false;
};

}  // namespace game
