// The battle's pause, speed and wave meter on the shipped battle scene: a focus loss pauses game
// time (its timers and routines hold, real-time ones run), the music and the sounds; the focus
// back goes on, a window that was hidden comes back to the pause panel; Esc, the pause button
// and the panel; ×2 halves the time to a wave and is kept; the battle's end and leaving the
// scene give the run's clock back; the meter's flags, progress and last-wave banner; and every
// touch target of the battle screen is a finger's width on a phone.
#include <gtest/gtest.h>

#include "engine/assets/Assets.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/routine/Routine.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichLabel.h"
#include "game/audio/MusicMgr.h"
#include "game/battle/HpControl.h"
#include "game/battle/MapPlantCard.h"
#include "game/battle/PauseControl.h"
#include "game/battle/PlantManager.h"
#include "game/battle/ShovelControl.h"
#include "game/battle/Sun.h"
#include "game/combat/ZombieCreate.h"
#include "game/core/EventCenter.h"
#include "game/core/TimerMgr.h"
#include "game/data/SettingPrefsUtils.h"
#include "game/data/StageManager.h"
#include "game/ui/BattleHudPanel.h"
#include "game/ui/PausePanel.h"
#include "game/ui/SettingPanel.h"
#include "game/ui/UIMgr.h"
#include "game/ui/WaveMeter.h"
#include "tests/game/battle/BattleTest.h"

namespace battle_test {
namespace {

using game::PauseControl;
using game::PauseReason;

// Counts the seconds of a routine's waits that have passed, in game and in real time.
class Ticker : public engine::Component {
public:
    // One tick is half a second, so 0.6 s gives one tick and 30 s gives about sixty.
    int gameTicks = 0;
    int realTicks = 0;
    void Start() override {
        // The two loops run as separate routines, so the game-time one can stand still in a pause
        // without holding up the other.
        StartRoutine(Game());
        StartRoutine(Real());
    }
    engine::Routine Game() {
        for (;;) {
            // This wait counts scaled time, so at time scale 0 it never finishes and the count
            // stays put.
            co_await engine::WaitSeconds{0.5f};
            ++gameTicks;
        }
    }
    engine::Routine Real() {
        for (;;) {
            co_await engine::WaitRealSeconds{0.5f};
            ++realTicks;
        }
    }
};

// Fixture for battles on the shipped scene. BeginBattle fills the pause pointer, which belongs to
// the loaded scene, so a case that loads the scene again must fetch it again. Input is only queued
// by the feed calls and takes effect in the next step, while button clicks and direct calls on the
// controller act at once.
class PauseTest : public BattleTest {
protected:
    // The battle of stage 1 up to its beginning (the card bar dealt, the waves scheduled).
    void BeginBattle() {
        // The return value is not needed; the call makes sure the manager exists before the stage
        // event is raised.
        game::StageManager::Instance();
        game::EventCenter::Instance().EventTrigger(game::E_EventType::E_SELECT_STAGE, 1);
        // A failed ASSERT leaves only this helper, not the calling case, which would then go on
        // with pause possibly null.
        ASSERT_TRUE(World().Scenes().LoadSceneNow("GameScene"));
        h.Step(2);
        pause = PauseControl::Instance();
        ASSERT_NE(pause, nullptr);
        // Raising the end of the camera's move by hand skips the pan and the choosing of a hand.
        // The battle is not running yet at this point, hence the wait below.
        game::EventCenter::Instance().EventTrigger(game::E_EventType::E_GAME_BEGIN_CAMERA_MOVE_END);
        ASSERT_TRUE(h.StepUntil([&] { return pause->Running(); }, 5.0));
        h.Step(2);  // the HUD's template arrives
    }
    template <class T>
    T* Shown() {
        // Stays null when the panel's object is inactive, so a panel that exists but is hidden
        // counts as not shown.
        T* panel = nullptr;
        game::UIMgr::Instance().GetPanel<T>(game::Callback<T*>([&](T* p) {
            if (p->Object().ActiveInHierarchy()) panel = p;
        }));
        return panel;
    }
    void Key(engine::KeyCode key) {
        // Press and release are queued together, so one step sees a complete key stroke and no key
        // is left held for later steps.
        engine::Input::Of(World()).FeedKey(key, true);
        engine::Input::Of(World()).FeedKey(key, false);
    }
    float TimeScale() { return World().Time().timeScale; }
    game::ZombieCreate* Spawner() { return World().FindComponent<game::ZombieCreate>(); }

    PauseControl* pause = nullptr;
};

TEST_F(PauseTest, AFocusLossHoldsGameTimeAndTheAudioWhileRealTimeRunsOn) {
    BeginBattle();
    ASSERT_FALSE(pause->IsPaused());
    EXPECT_EQ(Shown<game::BattleHudPanel>() != nullptr, true);
    auto* ticker = World().CreateObject("Ticker")->AddComponent<Ticker>();
    int gameTimer = 0, realTimer = 0;
    // The first argument picks the clock, false for game time and true for real time; the second
    // is in milliseconds. Both timers fire once, which is why the real-time count is still 1 after
    // 30 s.
    game::TimerMgr::Instance().CreateTimer(false, 1000, game::Callback<>([&] { ++gameTimer; }));
    game::TimerMgr::Instance().CreateTimer(true, 1000, game::Callback<>([&] { ++realTimer; }));
    // 0.6 s completes one tick and leaves the game timer 0.4 s short of its 1 s. The pause must
    // keep exactly that remainder.
    h.Advance(0.6);
    ASSERT_EQ(ticker->gameTicks, 1);
    game::MusicMgr::Instance().PlaySound("awooga.ogg");  // a long sound in play
    engine::AudioSource* music = game::MusicMgr::Instance().BKMusic();
    ASSERT_NE(music, nullptr);

    engine::Input::Of(World()).FeedFocus(false);
    h.Step(2);  // the pause, then the panel's template arrives
    EXPECT_TRUE(pause->IsPausedBy(PauseReason::Away));
    EXPECT_FLOAT_EQ(TimeScale(), 0.0f);
    EXPECT_NE(Shown<game::PausePanel>(), nullptr);
    EXPECT_TRUE(music->IsPaused());
    EXPECT_FALSE(game::MusicMgr::Instance().SoundIsPlay());
    // The count is taken after the pause has begun, so any wave announced during the long wait
    // shows up as a difference.
    const int announced = Spawner()->AnnouncedWaves();
    h.Advance(30.0);  // longer than the first wave's wait
    EXPECT_EQ(ticker->gameTicks, 1) << "game-time routines hold";
    EXPECT_EQ(gameTimer, 0) << "game-time timers hold";
    EXPECT_EQ(Spawner()->AnnouncedWaves(), announced) << "no wave comes";
    // 30 s / 0.5 s = 60, and the tick counted before the pause leaves a little room for frame
    // rounding.
    EXPECT_GE(ticker->realTicks, 60) << "real-time routines run";
    EXPECT_EQ(realTimer, 1) << "real-time timers run";
    // Entries are checked for null first, because the list holds references whose sound object may
    // be gone.
    auto pausedSounds = [] {
        int n = 0;
        for (const auto& ref : game::MusicMgr::Instance().SoundList()) {
            if (ref.Get() != nullptr && ref->IsPaused()) ++n;
        }
        return n;
    };
    EXPECT_GE(pausedSounds(), 1) << "a paused sound is held, not finished and returned";

    engine::Input::Of(World()).FeedFocus(true);
    h.Step();
    EXPECT_FALSE(pause->IsPaused());
    EXPECT_FLOAT_EQ(TimeScale(), 1.0f);
    EXPECT_EQ(Shown<game::PausePanel>(), nullptr);
    EXPECT_FALSE(music->IsPaused());
    EXPECT_TRUE(game::MusicMgr::Instance().SoundIsPlay());
    EXPECT_EQ(pausedSounds(), 0);
    EXPECT_TRUE(Playing("awooga.ogg"));
    // Game time goes from 0.6 s to 1.1 s, passing 1.0 s, where both the timer and the ticker's
    // second tick fall due. Had the pause lost the elapsed part, neither would have come yet.
    h.Advance(0.5);
    EXPECT_EQ(gameTimer, 1) << "the game-time timer had 0.4 s left";
    EXPECT_EQ(ticker->gameTicks, 2);
}

TEST_F(PauseTest, AWindowBackFromHidingShowsThePausePanelUntilThePlayerGoesOn) {
    BeginBattle();
    engine::Input& input = engine::Input::Of(World());
    // Focus goes before visibility and returns after it, so the game is already paused as Away
    // when the window is hidden.
    input.FeedFocus(false);
    input.FeedVisible(false);  // minimised
    h.Step(3);
    input.FeedVisible(true);
    input.FeedFocus(true);
    h.Step();
    // Having been hidden turns the pause into the player's own, so the returning focus clears Away
    // but does not restart the battle.
    EXPECT_TRUE(pause->IsPausedBy(PauseReason::Player));
    EXPECT_FALSE(pause->IsPausedBy(PauseReason::Away));
    ASSERT_NE(Shown<game::PausePanel>(), nullptr);
    // The click resumes within the call, so the checks below need no step.
    Shown<game::PausePanel>()->GetControl<engine::Button>("btnResume")->onClick.Invoke();
    EXPECT_FALSE(pause->IsPaused());
    EXPECT_EQ(Shown<game::PausePanel>(), nullptr);
}

TEST_F(PauseTest, EscAndThePauseButtonPauseAndGoOnAndEscClosesTheSettingsFirst) {
    BeginBattle();
    Key(engine::KeyCode::Escape);
    h.Step();
    EXPECT_TRUE(pause->IsPausedBy(PauseReason::Player));
    // The previous step handled the key; this one lets the panel's template arrive.
    h.Step();
    game::PausePanel* panel = Shown<game::PausePanel>();
    ASSERT_NE(panel, nullptr);
    panel->GetControl<engine::Button>("btnSetting")->onClick.Invoke();
    h.Step(2);
    ASSERT_TRUE(game::SettingPanel::IsShown());
    // With the settings open, Esc is spent on closing them and the pause stays. Only the second
    // Esc reaches the pause itself.
    Key(engine::KeyCode::Escape);
    h.Step();
    EXPECT_FALSE(game::SettingPanel::IsShown());
    EXPECT_TRUE(pause->IsPaused()) << "one step back at a time";
    Key(engine::KeyCode::Escape);
    h.Step();
    EXPECT_FALSE(pause->IsPaused());

    game::BattleHudPanel* hud = Shown<game::BattleHudPanel>();
    ASSERT_NE(hud, nullptr);
    // The same button pauses and resumes depending on the current state, as the second click at
    // the end of this case shows.
    hud->GetControl<engine::Button>("btnPause")->onClick.Invoke();
    EXPECT_TRUE(pause->IsPausedBy(PauseReason::Player));
    // Away and Player at once: the focus back leaves the player's pause.
    engine::Input::Of(World()).FeedFocus(false);
    h.Step();
    engine::Input::Of(World()).FeedFocus(true);
    h.Step();
    // Reasons are held side by side and the game runs only when none is left: Away has gone here,
    // Player remains.
    EXPECT_TRUE(pause->IsPaused());
    hud->GetControl<engine::Button>("btnPause")->onClick.Invoke();
    EXPECT_FALSE(pause->IsPaused());
}

TEST_F(PauseTest, NothingPausesBeforeTheBattleBeginsOrAfterItEnds) {
    // The set-up is spelled out instead of calling BeginBattle, because this case needs the moment
    // before the battle is running.
    game::StageManager::Instance();
    game::EventCenter::Instance().EventTrigger(game::E_EventType::E_SELECT_STAGE, 1);
    ASSERT_TRUE(World().Scenes().LoadSceneNow("GameScene"));
    h.Step(2);
    pause = PauseControl::Instance();
    ASSERT_NE(pause, nullptr);
    Key(engine::KeyCode::Escape);
    engine::Input::Of(World()).FeedFocus(false);
    h.Step(2);
    EXPECT_FALSE(pause->IsPaused()) << "the hand is being chosen: nothing moves anyway";
    EXPECT_FLOAT_EQ(TimeScale(), 1.0f);
    // Focus is given back before the battle begins, so the second half does not start with the
    // window away.
    engine::Input::Of(World()).FeedFocus(true);
    h.Step();

    game::EventCenter::Instance().EventTrigger(game::E_EventType::E_GAME_BEGIN_CAMERA_MOVE_END);
    ASSERT_TRUE(h.StepUntil([&] { return pause->Running(); }, 5.0));
    // A speed other than 1 is chosen first; otherwise the scale of 1 expected after the defeat
    // would prove nothing.
    pause->SetSpeed(2);
    EXPECT_FLOAT_EQ(TimeScale(), 2.0f);
    game::EventCenter::Instance().EventTrigger(game::E_EventType::E_GAME_OVER);
    h.Step(2);
    EXPECT_FLOAT_EQ(TimeScale(), 1.0f) << "the defeat sequence plays at its own pace";
    Key(engine::KeyCode::Escape);
    h.Step();
    EXPECT_FALSE(pause->IsPaused());
    EXPECT_EQ(Shown<game::BattleHudPanel>(), nullptr);
}

TEST_F(PauseTest, DoubleSpeedHalvesTheTimeToAWaveAndIsKeptForTheNextBattle) {
    // Counts frames from the running battle to its first announced wave. The limit of 5000 ends
    // the loop if no wave ever comes.
    auto framesToFirstWave = [&] {
        BeginBattle();
        int frames = 0;
        while (Spawner()->AnnouncedWaves() == 0 && frames < 5000) {
            h.Step();
            ++frames;
        }
        return frames;
    };
    const int normal = framesToFirstWave();
    EXPECT_EQ(pause->Speed(), 1);
    // The speed is set after the first count, so it cannot affect that battle's wave; the second
    // battle has to pick it up from the saved setting.
    pause->SetSpeed(2);
    ASSERT_TRUE(World().Scenes().LoadSceneNow("Empty"));
    h.Step(2);
    EXPECT_FLOAT_EQ(TimeScale(), 1.0f) << "outside the battle the clock is the run's";
    const int fast = framesToFirstWave();
    EXPECT_EQ(pause->Speed(), 2) << "kept for the player";
    EXPECT_EQ(game::SettingPrefsUtils::GetGameSpeed(), 2);
    // Frames are whole and the start of a battle is not exact to the frame, so 8 either way are
    // allowed: a normal count of 1300 would accept 642 to 658.
    EXPECT_NEAR(fast, normal / 2.0, 8.0);
    // Paused and resumed at ×2: still ×2.
    pause->Pause(PauseReason::Player);
    EXPECT_FLOAT_EQ(TimeScale(), 0.0f);
    pause->Resume(PauseReason::Player);
    EXPECT_FLOAT_EQ(TimeScale(), 2.0f);
    // Left while paused (the panel's restart or stage list): the clock and the audio come back.
    pause->Pause(PauseReason::Player);
    ASSERT_TRUE(World().Scenes().LoadSceneNow("Empty"));
    h.Step(2);
    EXPECT_FLOAT_EQ(TimeScale(), 1.0f);
    EXPECT_TRUE(game::MusicMgr::Instance().SoundIsPlay());
    EXPECT_FALSE(game::MusicMgr::Instance().BKMusic()->IsPaused());
}

TEST_F(PauseTest, TheWaveMeterFlagsTheBigWavesAndTellsTheLastWave) {
    // Set before the battle begins, so the battle takes 10 as its base and keeps it at normal
    // speed instead of resetting it to 1.
    World().SetTimeScale(10.0f);  // the run's own scale: the waves come ten times as fast
    BeginBattle();
    EXPECT_FLOAT_EQ(TimeScale(), 10.0f);
    game::WaveMeter* meter = World().FindComponent<game::WaveMeter>();
    ASSERT_NE(meter, nullptr);
    h.Step();
    ASSERT_EQ(meter->Waves(), 6);
    // A flag's place is a share of the bar: wave 6 of 6 stands at 6 / 6 = 1.0.
    EXPECT_EQ(meter->FlagPlaces(), std::vector<float>{1.0f}) << "stage 1's big wave is its last";
    EXPECT_EQ(meter->caption->Text(), "波次 0/6");
    // Kept to show that the bar also moves between waves, not only when one is announced.
    const float early = meter->Progress();
    h.Advance(1.0);  // 10 s of the first wave's 22
    EXPECT_GT(meter->Progress(), early);
    // Each of the six waves takes up a sixth of the bar, about 0.167, and the first has not come
    // yet, so the reading must stay below that.
    EXPECT_LT(meter->Progress(), 1.0f / 6.0f);
    // The limit is in unscaled seconds: 5 s here are 50 s of game time, well over the 12 s the
    // first wave still needs.
    ASSERT_TRUE(h.StepUntil([&] { return Spawner()->AnnouncedWaves() == 1; }, 5.0));
    h.Step();
    EXPECT_EQ(meter->caption->Text(), "波次 1/6");
    EXPECT_NEAR(meter->Progress(), 1.0f / 6.0f, 0.01f);
    EXPECT_FALSE(meter->BannerShown());
    ASSERT_TRUE(h.StepUntil([&] { return Spawner()->AnnouncedWaves() == 6; }, 30.0));
    h.Step();
    EXPECT_EQ(meter->caption->Text(), "最后一波");
    EXPECT_TRUE(meter->BannerShown()) << "the last wave is read as well as heard";
    EXPECT_FLOAT_EQ(meter->Progress(), 1.0f);
    h.Advance(0.4);  // 4 s of game time
    EXPECT_FALSE(meter->BannerShown());
}

// 9 mm on a 6-inch phone held sideways is about 0.06 of the screen's height: 65 design pixels
// of 1080, 0.36 world units of the camera's 6.
TEST_F(PauseTest, EveryTouchTargetOfTheBattleIsAFingersWidth) {
    constexpr float kMinShare = 0.06f;
    constexpr float kViewHeight = 6.0f;  // world units the camera shows
    // The hand has to be chosen before the battle begins, because the card bar is dealt from it.
    // Its three plants are the three cards awaited below.
    game::PlantManager::Instance().SetPlayerSelectPlants({1, 2, 3});
    BeginBattle();
    // GCC 12 reads the loop's temporary list as used after its deletion (a false
    // -Wuse-after-free once the component look-up inlines).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuse-after-free"
#endif
    auto dealt = [&] {
        int n = 0;
        for (engine::GameObject* root : World().Roots())
            n += static_cast<int>(root->GetComponentsInChildren<game::MapPlantCard>().size());
        return n == 3;
    };
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    ASSERT_TRUE(h.StepUntil(dealt, 5.0)) << "the card bar deals the hand";
    // Measures the narrower side of the collider as a share of the view's height. The scale
    // includes the parents' and is taken as absolute, since a mirrored object has a negative one.
    // A box of 1.0 by 0.4 at scale 1 gives 0.4 / 6 = 0.067 and passes; a side of 0.3 gives 0.05
    // and fails.
    auto worldShare = [&](const engine::GameObject& o) {
        const auto* box = o.GetComponent<engine::BoxCollider2D>();
        EXPECT_NE(box, nullptr) << o.Name();
        // EXPECT does not stop the function, so a missing collider has to leave here before it is
        // read; the returned 0 also fails the final check.
        if (box == nullptr) return 0.0f;
        const engine::Vec3 scale = o.LossyScale();
        return std::min(box->size.x * std::abs(scale.x), box->size.y * std::abs(scale.y)) /
               kViewHeight;
    };
    // Sizes are collected first and checked together at the end, so one run names every target
    // that is too small.
    std::vector<std::pair<std::string, float>> targets;
    int cards = 0;
    for (engine::GameObject* root : World().Roots()) {
        for (game::MapPlantCard* card : root->GetComponentsInChildren<game::MapPlantCard>()) {
            targets.emplace_back("card " + card->Object().Name(), worldShare(card->Object()));
            ++cards;
        }
        for (game::HpControl* toggle : root->GetComponentsInChildren<game::HpControl>()) {
            targets.emplace_back("hit-point toggle", worldShare(toggle->Object()));
        }
    }
    // Without this, a bar with no cards would pass, since there would be nothing to measure.
    EXPECT_GT(cards, 0);
    game::ShovelControl* shovel = World().FindComponent<game::ShovelControl>();
    ASSERT_NE(shovel, nullptr);
    targets.emplace_back("shovel", worldShare(shovel->Object()));
    // No sun need have fallen yet, so one is made straight from its template. It has no parent, so
    // its measured scale is its own.
    auto sun =
        engine::Assets::Of(World()).LoadNow<engine::ObjectTemplate>("prefab/component", "SunDrop");
    ASSERT_NE(sun, nullptr);
    engine::GameObject* drop = sun->Instantiate(nullptr);
    ASSERT_NE(drop, nullptr);
    targets.emplace_back("sun", worldShare(*drop));
    game::BattleHudPanel* hud = Shown<game::BattleHudPanel>();
    ASSERT_NE(hud, nullptr);
    for (const char* name : {"btnPause", "btnSpeed"}) {
        const engine::Vec2 size =
            engine::RectTransform::Of(hud->GetControl<engine::Button>(name)->Object())->Size();
        // Interface buttons are sized in design pixels, so they are divided by the design height
        // of 1080 rather than by world units: 70 gives 0.065 and passes, 64 gives 0.059 and fails.
        targets.emplace_back(name, std::min(size.x, size.y) / 1080.0f);
    }
    for (const auto& [what, share] : targets) {
        EXPECT_GE(share, kMinShare) << what << ": " << share << " of the screen's height";
    }
}

}  // namespace
}  // namespace battle_test
