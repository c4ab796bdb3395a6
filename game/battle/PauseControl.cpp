/*
 * Turns a set of pause reasons, the running flag and the chosen speed into the world's time scale,
 * and keeps audio and panels in step with it. Events from the battle open and close the running
 * phase; Update feeds in window focus and Escape. Pause and Resume do their work only when the set
 * goes from empty to non-empty or back. Whoever changes reasons, running or speed must call
 * ApplyClock afterwards, since the scale is computed from them there.
 */
#include "game/battle/PauseControl.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentType.h"
#include "engine/core/FrameTime.h"
#include "engine/input/Input.h"
#include "game/audio/MusicMgr.h"
#include "game/data/SettingManager.h"
#include "game/data/SettingPrefsUtils.h"
#include "game/ui/BattleHudPanel.h"
#include "game/ui/PausePanel.h"
#include "game/ui/SettingPanel.h"
#include "game/ui/UIMgr.h"

namespace game {

void PauseControl::Register() {
    engine::RegisterComponent<PauseControl>("PauseControl");
}

void PauseControl::Awake() {
    SingletonMono<PauseControl>::Awake();
    if (Instance() != this) return;  // a duplicate, going away
    // Must be read before ApplyClock first runs, or a battle scale would be taken for the run's
    // own and multiplied again.
    baseScale = GetWorld().Time().timeScale;
    speed = SettingPrefsUtils::GetGameSpeed();
    SettingManager& settings = SettingManager::Instance();
    settings.isDragMapCard = SettingPrefsUtils::GetDragMapCard(settings.isDragMapCard);
}

void PauseControl::Start() {
    AddEventListener(E_EventType::E_GAME_BEGIN, Callback<>(this, &PauseControl::OnBattleBegin));
    AddEventListener(E_EventType::E_GAME_OVER, Callback<>(this, &PauseControl::OnBattleEnd));
    AddEventListener(E_EventType::E_PLAYER_STAGE_PASS,
                     Callback<>(this, &PauseControl::OnBattleEnd));
}

void PauseControl::OnBattleBegin() {
    // A begin event after the end is ignored, so an instance runs one battle at most.
    if (running || ended) return;
    running = true;
    ApplyClock();
    UIMgr::Instance().ShowPanel<BattleHudPanel>(E_UILayer::Bottom);
}

void PauseControl::OnBattleEnd() {
    if (ended) return;
    // The state is cleared before ApplyClock, which then falls through to baseScale.
    reasons = 0;
    running = false;
    ended = true;
    ApplyClock();
    PauseAudio(false);
    UIMgr::Instance().HidePanel<PausePanel>();
    if (SettingPanel::IsShown()) SettingPanel::Close();
    UIMgr::Instance().HidePanel<BattleHudPanel>();
}

bool PauseControl::IsPausedBy(PauseReason reason) const {
    return (reasons & static_cast<uint8_t>(reason)) != 0;
}

void PauseControl::Pause(PauseReason reason) {
    if (!running) return;
    const bool wasPaused = IsPaused();
    reasons |= static_cast<uint8_t>(reason);
    // A second reason only adds its bit: Player 1 with Away 2 gives 3, and the clock, audio and
    // panel are already in the paused state.
    if (wasPaused) return;
    ApplyClock();
    PauseAudio(true);
    UIMgr::Instance().ShowPanel<PausePanel>(E_UILayer::Middle);
}

void PauseControl::Resume(PauseReason reason) {
    if (!IsPaused()) return;
    // The complement is computed as int, hence the cast back to eight bits. Removing Away from 3
    // leaves 1, so the game stays paused.
    reasons &= static_cast<uint8_t>(~static_cast<uint8_t>(reason));
    if (IsPaused()) return;
    ApplyClock();
    PauseAudio(false);
    if (SettingPanel::IsShown()) SettingPanel::Close();
    UIMgr::Instance().HidePanel<PausePanel>();
}

void PauseControl::TogglePause() {
    if (IsPausedBy(PauseReason::Player)) {
        Resume(PauseReason::Player);
    } else {
        Pause(PauseReason::Player);
    }
}

void PauseControl::SetSpeed(int value) {
    speed = std::clamp(value, 1, SettingPrefsUtils::MaxGameSpeed);
    SettingPrefsUtils::SetGameSpeed(speed);
    // During a pause this keeps the scale at 0; the new speed takes effect on resuming.
    ApplyClock();
    UIMgr::Instance().GetPanel<BattleHudPanel>(
        Callback<BattleHudPanel*>([](BattleHudPanel* hud) { hud->ShowSpeed(); }));
}

// Pause wins over speed, and speed counts only while running: base 1 at speed 2 gives 2, capped at
// kMaxTimeScale.
void PauseControl::ApplyClock() {
    float scale = baseScale;
    if (IsPaused()) {
        scale = 0.0f;
    } else if (running) {
        scale = std::min(baseScale * static_cast<float>(speed), engine::kMaxTimeScale);
    }
    if (GetWorld().Time().timeScale != scale) GetWorld().SetTimeScale(scale);
}

// The two flags remember what was playing when the pause came, so resuming restarts just that and
// leaves silent audio silent.
void PauseControl::PauseAudio(bool pause) {
    MusicMgr& music = MusicMgr::Instance();
    engine::AudioSource* track = music.BKMusic();
    if (pause) {
        if (track != nullptr && track->IsPlaying() && !musicPaused) {
            track->Pause();
            musicPaused = true;
        }
        if (music.SoundIsPlay()) {
            music.PlayOrPauseSound(false);
            soundsPaused = true;
        }
        return;
    }
    if (musicPaused) {
        if (track != nullptr && track->IsPaused()) track->UnPause();
        musicPaused = false;
    }
    if (soundsPaused) {
        music.PlayOrPauseSound(true);
        soundsPaused = false;
    }
}

void PauseControl::FollowWindow() {
    const engine::Input& input = engine::Input::Of(GetWorld());
    const bool away = !input.HasFocus() || !input.IsVisible();
    if (away) {
        if (running && !IsPausedBy(PauseReason::Away)) Pause(PauseReason::Away);
        // Stays set for the rest of this Away pause, even if the window becomes visible before it
        // regains focus.
        if (!input.IsVisible() && IsPausedBy(PauseReason::Away)) awayHidden = true;
        return;
    }
    if (!IsPausedBy(PauseReason::Away)) return;
    // Player is added before Away is removed, so reasons go 2, 3, 1 and never reach 0; the reverse
    // order would briefly restart the clock and the music.
    if (awayHidden) Pause(PauseReason::Player);  // back from the background: to the panel
    awayHidden = false;
    Resume(PauseReason::Away);
}

void PauseControl::Update() {
    FollowWindow();
    if (!running) return;
    if (engine::Input::Of(GetWorld()).GetKeyDown(engine::KeyCode::Escape)) {
        // Back, one step at a time: the settings panel over the pause panel closes first.
        if (SettingPanel::IsShown()) {
            SettingPanel::Close();
        } else {
            TogglePause();
        }
    }
}

void PauseControl::LeaveBattle() {
    reasons = 0;
    running = false;
    ended = true;
    ApplyClock();
    PauseAudio(false);
}

void PauseControl::OnDestroy() {
    // Taken before the base OnDestroy, after which Instance() may no longer name this object. A
    // duplicate must not reset the clock or panels of the real one.
    const bool self = Instance() == this;
    SingletonMono<PauseControl>::OnDestroy();
    if (!self || GetWorld().IsTearingDown()) return;
    LeaveBattle();
    UIMgr& ui = UIMgr::Instance();
    ui.HidePanel<PausePanel>(true);
    ui.HidePanel<BattleHudPanel>(true);
    if (SettingPanel::IsShown()) SettingPanel::Close();
}

}  // namespace game
