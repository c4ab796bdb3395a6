// Scene switching and the launcher, on the game's own scenes: when OpenScene's callback runs and
// the switch happens, what the switch clears and what it keeps, the asynchronous load's progress,
// and the launcher's start with and without a stored player name.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/app/Device.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "game/audio/MusicMgr.h"
#include "game/core/Callback.h"
#include "game/core/EventCenter.h"
#include "game/core/PoolMgr.h"
#include "game/core/TimerMgr.h"
#include "game/data/PlayerUtils.h"
#include "game/data/SettingManager.h"
#include "game/data/StageManager.h"
#include "game/resources/GameLaunch.h"
#include "game/resources/SceneMgr.h"
#include "game/resources/SceneUtils.h"
#include "tests/game/resources/ResourcesTest.h"

namespace {

using game::Callback;
using game::E_EventType;
using game::EScene;
using game::MusicMgr;

// Runs on the game's packaged data, because the scenes and sounds named here are not in the small
// fixture folder.
class SceneTest : public resources_test::ResourcesTest {
protected:
    SceneTest() : ResourcesTest(resources_test::GameData()) {}

    const std::string& Active() { return World().Scenes().ActiveSceneName(); }
    // Leaves out persistent objects, which belong to no single scene and would blur a count of
    // what a scene file holds.
    std::vector<engine::GameObject*> SceneRoots() {
        std::vector<engine::GameObject*> roots;
        for (engine::GameObject* root : World().Roots()) {
            if (!root->IsPersistent()) roots.push_back(root);
        }
        return roots;
    }
};

// Records which panel steps the launcher's start took.
class RecordingLaunch : public game::GameLaunch {
public:
    int begin = 0;
    int rename = 0;

protected:
    // Neither override calls the base class, so a start is counted without opening a panel.
    void ShowBeginPanel() override { ++begin; }
    void ShowRenamePanel() override { ++rename; }
};

TEST_F(SceneTest, OpenSceneRunsItsCallbackInsideTheCallAndSwitchesAtTheNextFrame) {
    ASSERT_TRUE(World().Scenes().LoadSceneNow("LaunchScene"));
    h.Step();
    std::string seenInCallback;
    game::SceneUtils::OpenScene(EScene::Game, [&] { seenInCallback = Active(); });
    // The old scene is still active inside the callback, and no frame has been stepped yet. A
    // callback must therefore not look for objects of the new scene.
    EXPECT_EQ(seenInCallback, "LaunchScene");
    h.Step();
    EXPECT_EQ(Active(), "GameScene");
    // The launcher belongs to LaunchScene and must go with it; finding one here would mean that
    // the old scene's objects outlived the switch.
    EXPECT_EQ(World().FindComponent<game::GameLaunch>(), nullptr);
    engine::GameObject* camera = World().FindObject("Main Camera");
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->CompareTag(engine::Camera::kMainCameraTag));
    EXPECT_NE(camera->GetComponent<engine::Camera>(), nullptr);

    game::SceneUtils::OpenScene(EScene::Launcher);  // no callback
    h.Step();
    EXPECT_EQ(Active(), "LaunchScene");
    EXPECT_NE(World().FindComponent<game::GameLaunch>(), nullptr);
}

// Sets up one piece of state in each manager, switches scenes, then checks what was cleared and
// what was kept. The sound and its pool must go, while the music, the listener, the timer, the
// settings and the selected stage must stay.
TEST_F(SceneTest, SwitchClearsSoundsAndPoolsAndKeepsEverythingElse) {
    MusicMgr& music = MusicMgr::Instance();
    music.PlayBKMusic("rootScene.mp3");
    music.PlaySound("awooga.ogg");
    ASSERT_EQ(music.SoundList().size(), 1u);
    // A plain pointer, so it is read again only before the next step, while the old scene is still
    // in place.
    engine::AudioSource* sound = music.SoundList().front().Get();
    ASSERT_TRUE(sound->IsPlaying());
    ASSERT_NE(game::PoolMgr::Instance().FindPool(MusicMgr::kSoundObj), nullptr);
    // The sound is playing as soon as PlaySound returns, but the music is looked at only after two
    // frames have passed.
    h.Step(2);
    ASSERT_NE(music.BKMusic(), nullptr);
    ASSERT_TRUE(music.BKMusic()->IsPlaying());

    int heard = 0;
    game::EventCenter::Instance().AddEventListener(E_EventType::E_GAME_OVER,
                                                   Callback<>([&] { ++heard; }));
    const int timer = game::TimerMgr::Instance().CreateTimer(false, 60000, Callback<>([] {}));
    game::SettingManager::Instance().isDragMapCard = true;
    game::StageManager::Instance();  // listens from its creation on
    game::EventCenter::Instance().EventTrigger(E_EventType::E_SELECT_STAGE, 3);
    const int stage = game::StageManager::Instance().StageId();
    ASSERT_EQ(stage, 3);

    game::SceneMgr::Instance().LoadScene("GameScene", {});
    // These three checks come before any step: LoadScene clears the sounds and pools inside the
    // call, not when the scene is replaced in a later frame.
    EXPECT_TRUE(music.SoundList().empty());
    EXPECT_FALSE(sound->IsPlaying());
    EXPECT_EQ(game::PoolMgr::Instance().FindPool(MusicMgr::kSoundObj), nullptr);
    h.Step(2);
    EXPECT_EQ(Active(), "GameScene");

    game::EventCenter::Instance().EventTrigger(E_EventType::E_GAME_OVER);
    // Exactly one call shows that the listener was neither dropped nor added twice by the switch.
    EXPECT_EQ(heard, 1);
    EXPECT_NE(game::TimerMgr::Instance().FindTimer(timer), nullptr);
    EXPECT_TRUE(game::SettingManager::Instance().isDragMapCard);
    EXPECT_EQ(game::StageManager::Instance().StageId(), stage);
    ASSERT_NE(music.BKMusic(), nullptr);  // the music goes on across the switch
    EXPECT_TRUE(music.BKMusic()->IsPlaying());
}

// Covers a scene that loads and one that does not, with the same listener and the same `done`
// counter, so the second half expects `done` to stay at 1.
TEST_F(SceneTest, AsynchronousLoadReportsProgressEndingWithOneAndCallsBackOnce) {
    std::vector<float> progress;
    game::EventCenter::Instance().AddEventListener<float>(
        E_EventType::E_SceneLoadChange, Callback<float>([&](float p) { progress.push_back(p); }));
    int done = 0;
    game::SceneMgr::Instance().LoadSceneAsyn("GameScene", [&] { ++done; });
    ASSERT_TRUE(h.StepUntil([&] { return done > 0; }, 1.0));
    // Further frames after the callback give a repeated callback or a second report of 1 the
    // chance to show up.
    h.Step(3);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Active(), "GameScene");
    // At least one report has to come before the final one, and the count below requires that
    // exactly one report equals 1.0f, so a loading bar cannot look full early.
    ASSERT_GE(progress.size(), 2u);
    EXPECT_EQ(progress.back(), 1.0f);
    EXPECT_EQ(std::count(progress.begin(), progress.end(), 1.0f), 1);

    // A scene that cannot be loaded is not reported as loaded.
    engine::LogCapture log;
    // Emptied because the first load left its own 1.0f in the list, which would spoil the count
    // for the failing scene.
    progress.clear();
    game::SceneMgr::Instance().LoadSceneAsyn("NoSuchScene", [&] { ++done; });
    h.Step(4);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(std::count(progress.begin(), progress.end(), 1.0f), 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "NoSuchScene"));
    EXPECT_EQ(Active(), "GameScene");
}

TEST_F(SceneTest, LauncherAppliesItsSettingsAndAsksForANameOnlyWhenNoneIsStored) {
    // Switched on beforehand so that finding it off after the first round's start shows that the
    // launcher did it.
    engine::Device::Of(World()).SetMultiTouchEnabled(true);
    struct Case {
        const char* storedName;
        int renameShown;
    };
    // An empty stored name makes the start show the rename panel once, a stored one not at all.
    // The begin panel is shown once in both rounds.
    for (const Case& c : {Case{"", 1}, Case{"小园丁", 0}}) {
        game::PlayerUtils::SetPlayerName(c.storedName);
        // The start runs in the next step, not in AddComponent, so the fields set below are in
        // place when it reads them.
        auto* launch = World().CreateObject("GameLaunch")->AddComponent<RecordingLaunch>();
        launch->isABMode = true;
        launch->bkVolume = 0.3f;
        launch->soundVolume = 0.7f;
        launch->unlockAllStage = true;
        launch->isDragMapCard = true;
        h.Step();
        EXPECT_EQ(launch->begin, 1) << c.storedName;
        EXPECT_EQ(launch->rename, c.renameShown) << c.storedName;
        h.Step();
        EXPECT_EQ(launch->begin, 1) << "the start runs once";

        const game::SettingManager& settings = game::SettingManager::Instance();
        EXPECT_TRUE(settings.isABMode);
        EXPECT_TRUE(settings.unlockAllStage);
        EXPECT_TRUE(settings.isDragMapCard);
        EXPECT_FLOAT_EQ(MusicMgr::Instance().BKMusicValue(), 0.3f);
        EXPECT_FLOAT_EQ(MusicMgr::Instance().SoundValue(), 0.7f);
        EXPECT_TRUE(engine::Device::Of(World()).ScreenKeptAwake());
        EXPECT_FALSE(engine::Device::Of(World()).MultiTouchEnabled());
        // Removed at once so that the second round steps a single launcher with its own counts.
        World().DestroyImmediate(&launch->Object());
    }
}

TEST_F(SceneTest, TheLaunchSceneHoldsOneLauncherWithTheDefaultSettings) {
    ASSERT_TRUE(World().Scenes().LoadSceneNow("LaunchScene"));
    // Counted before the first step, so this is what the scene file holds, not what the launcher's
    // start may add.
    ASSERT_EQ(SceneRoots().size(), 1u);
    auto* launch = World().FindComponent<game::GameLaunch>();
    ASSERT_NE(launch, nullptr);
    // The scene's values reach the managers only through the launcher's start, which needs this
    // frame.
    h.Step();
    EXPECT_FLOAT_EQ(MusicMgr::Instance().BKMusicValue(), 0.5f);
    EXPECT_FLOAT_EQ(MusicMgr::Instance().SoundValue(), 0.5f);
    EXPECT_FALSE(game::SettingManager::Instance().unlockAllStage);
    EXPECT_FALSE(game::SettingManager::Instance().isDragMapCard);
}

}  // namespace
