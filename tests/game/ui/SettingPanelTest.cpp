// The settings panel: opened from the title, every change applies at once and is stored; the
// program started again opens with the player's choices, the launcher's configured values hold
// until one is changed, and a damaged store reads as those defaults without harm.
#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <memory>

#include "engine/app/Device.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/RichLabel.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/audio/MusicMgr.h"
#include "game/core/EventCenter.h"
#include "game/core/SingletonRegistry.h"
#include "game/data/PlayerPrefsUtils.h"
#include "game/data/PlayerUtils.h"
#include "game/data/SettingManager.h"
#include "game/data/SettingPrefsUtils.h"
#include "game/ui/BeginPanel.h"
#include "game/ui/SettingPanel.h"
#include "game/ui/UIMgr.h"
#include "tests/game/ui/UiTest.h"

namespace ui_test {
namespace {

using game::Callback;
using game::MusicMgr;
using game::SettingManager;
using game::SettingPrefsUtils;

// A player name is stored before each test, so a launch shows the title without the naming panel
// and its settings button can be used directly.
class SettingPanelTest : public UiTest {
protected:
    SettingPanelTest() { game::PlayerUtils::SetPlayerName("园丁"); }
    ~SettingPanelTest() override {
        // The second world goes first, then the singletons. Both happen before the base class and
        // its harness are destroyed, because a derived destructor's body runs ahead of them.
        again_.reset();
        game::SingletonRegistry::ResetAllForTests();
    }

    template <class T>
    T* Get() {
        T* panel = nullptr;
        game::UIMgr::Instance().GetPanel<T>(Callback<T*>([&](T* p) { panel = p; }));
        return panel;
    }
    // The launcher's first frames in the current world.
    void Launch(engine::World& world) {
        // The world is a parameter because the second run has one of its own, which h.Step would
        // not advance.
        ASSERT_TRUE(world.Scenes().LoadSceneNow("LaunchScene"));
        for (int i = 0; i < 4; ++i)
            world.Step(1.0 / 60.0);
    }
    // The program closed and started again: a new world on the same per-user folder.
    engine::World& Restart() {
        // Without this reset the singletons would still hold the choices in memory, and the test
        // could pass with nothing stored.
        game::SingletonRegistry::ResetAllForTests();
        again_ = std::make_unique<engine::World>();
        again_->SetDataDir(DataDir());
        // The folders are set before the launch, since the choices are read from them during it.
        // The shared user folder is all that carries the settings from one run to the next.
        again_->SetUserDir(h.UserDir());
        Launch(*again_);
        return *again_;
    }
    game::SettingPanel* OpenSettings(engine::World& world) {
        auto* title = Get<game::BeginPanel>();
        // Null means that either the title or the settings panel is not there, so callers check
        // the result before using it.
        if (title == nullptr) return nullptr;
        title->GetControl<engine::Button>("btnSetting")->onClick.Invoke();
        for (int i = 0; i < 3; ++i)
            world.Step(1.0 / 60.0);
        return Get<game::SettingPanel>();
    }
    template <class T>
    static T& Control(game::SettingPanel& panel, const char* name) {
        T* control = panel.GetControl<T>(name);
        // The message names the control, so a renamed one can be told from the output.
        EXPECT_NE(control, nullptr) << name;
        return *control;
    }
    // This asks for the opposite state, as a tap does. The panel may refuse it: a tap on the
    // chosen way of placing leaves it on.
    static void Click(engine::Toggle& toggle) { toggle.SetIsOn(!toggle.IsOn()); }

    // Empty until Restart is called. The harness's own world goes on existing beside it.
    std::unique_ptr<engine::World> again_;
};

TEST_F(SettingPanelTest, ChangesApplyAtOnceAndTheNextRunStartsWithThem) {
    Launch(World());
    // Nothing chosen yet: the launcher's configured values.
    EXPECT_FLOAT_EQ(MusicMgr::Instance().BKMusicValue(), 0.5f);
    EXPECT_FALSE(SettingManager::Instance().isDragMapCard);
    game::SettingPanel* panel = OpenSettings(World());
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(game::SettingPanel::IsShown());
    EXPECT_FLOAT_EQ(Control<engine::Slider>(*panel, "sldMusic").Value(), 0.5f);
    EXPECT_EQ(Control<engine::RichLabel>(*panel, "MusicValue").Text(), "50%");
    EXPECT_TRUE(Control<engine::Toggle>(*panel, "tglTap").IsOn());
    EXPECT_FALSE(Control<engine::Toggle>(*panel, "tglDrag").IsOn());
    // Opening the panel fills its controls but must not store their values. Otherwise the
    // configured values would be frozen as the player's choice by a mere look at the panel.
    EXPECT_FALSE(game::PlayerPrefsUtils::HasUserData(SettingPrefsUtils::MusicVolumeKey));

    bool plantLabels = false;
    // The event carries its bool inside a std::any, and any_cast throws if another type is sent.
    game::EventCenter::Instance().AddEventListener(
        game::E_EventType::E_PLANT_HP_SHOW,
        Callback<std::any>([&](const std::any& v) { plantLabels = std::any_cast<bool>(v); }));
    Control<engine::Slider>(*panel, "sldMusic").SetValue(0.2f);
    Control<engine::Slider>(*panel, "sldSound").SetValue(0.85f);
    // No frame is run after moving the sliders, so the volume has to change within SetValue.
    EXPECT_FLOAT_EQ(MusicMgr::Instance().BKMusicValue(), 0.2f);
    EXPECT_FLOAT_EQ(MusicMgr::Instance().SoundValue(), 0.85f);
    EXPECT_EQ(Control<engine::RichLabel>(*panel, "SoundValue").Text(), "85%");
    Click(Control<engine::Toggle>(*panel, "tglDrag"));
    EXPECT_TRUE(SettingManager::Instance().isDragMapCard);
    EXPECT_FALSE(Control<engine::Toggle>(*panel, "tglTap").IsOn())
        << "one way of placing at a time";
    Click(Control<engine::Toggle>(*panel, "tglDrag"));  // a tap on the chosen one keeps it
    EXPECT_TRUE(Control<engine::Toggle>(*panel, "tglDrag").IsOn());
    EXPECT_TRUE(SettingManager::Instance().isDragMapCard);
    Click(Control<engine::Toggle>(*panel, "tglPlantHp"));
    EXPECT_TRUE(SettingManager::Instance().plantHpShow);
    EXPECT_TRUE(plantLabels) << "the labels on the lawn follow at once";
    Click(Control<engine::Toggle>(*panel, "tglFullscreen"));
    EXPECT_TRUE(engine::Device::Of(World()).Fullscreen());
    panel->GetControl<engine::Button>("btnDone")->onClick.Invoke();
    EXPECT_FALSE(game::SettingPanel::IsShown());

    engine::World& next = Restart();
    EXPECT_FLOAT_EQ(MusicMgr::Instance().BKMusicValue(), 0.2f);
    EXPECT_FLOAT_EQ(MusicMgr::Instance().SoundValue(), 0.85f);
    EXPECT_TRUE(SettingManager::Instance().isDragMapCard);
    EXPECT_TRUE(SettingManager::Instance().plantHpShow);
    // A setting left alone in the first run still has its default, so storing one switch does not
    // touch its neighbour.
    EXPECT_FALSE(SettingManager::Instance().zombieHpShow);
    // The panel is fetched again, because the earlier pointer belongs to the first run.
    panel = OpenSettings(next);
    ASSERT_NE(panel, nullptr);
    EXPECT_FLOAT_EQ(Control<engine::Slider>(*panel, "sldMusic").Value(), 0.2f);
    EXPECT_TRUE(Control<engine::Toggle>(*panel, "tglDrag").IsOn());
    EXPECT_TRUE(Control<engine::Toggle>(*panel, "tglPlantHp").IsOn());
    // Esc closes it on the title.
    engine::Input::Of(next).FeedKey(engine::KeyCode::Escape, true);
    engine::Input::Of(next).FeedKey(engine::KeyCode::Escape, false);
    // The second world is stepped here, because the key was fed to its input.
    next.Step(1.0 / 60.0);
    EXPECT_FALSE(game::SettingPanel::IsShown());
}

TEST_F(SettingPanelTest, ADamagedStoreReadsAsTheLaunchersValuesAndIsMendedByTheNextChange) {
    using game::PlayerPrefsUtils;
    // The values are wrong in different ways: texts where a number or a switch is kept, a volume
    // of 7.5, a switch of 0.5 and a speed of 9. They are stored before the launch, which is when
    // the settings are read.
    PlayerPrefsUtils::SetUserData(SettingPrefsUtils::MusicVolumeKey, "loud");
    PlayerPrefsUtils::SetUserData(SettingPrefsUtils::SoundVolumeKey, 7.5f);
    PlayerPrefsUtils::SetUserData(SettingPrefsUtils::DragMapCardKey, 0.5f);
    PlayerPrefsUtils::SetUserData(SettingPrefsUtils::PlantHpShowKey, "yes");
    PlayerPrefsUtils::SetUserData(SettingPrefsUtils::GameSpeedKey, 9);
    engine::Log::SetConsoleEnabled(false);
    engine::LogCapture log;
    Launch(World());
    EXPECT_FLOAT_EQ(MusicMgr::Instance().BKMusicValue(), 0.5f);
    EXPECT_FLOAT_EQ(MusicMgr::Instance().SoundValue(), 0.5f);
    EXPECT_FALSE(SettingManager::Instance().isDragMapCard);
    EXPECT_FALSE(SettingManager::Instance().plantHpShow);
    EXPECT_EQ(SettingPrefsUtils::GetGameSpeed(), 1);
    // NaN is of the right type, and every ordered comparison with it is false, so a test for
    // "below the least or above the greatest" would let it through. The fallback of 0.3 differs
    // from the configured 0.5, which shows that the argument is what comes back.
    PlayerPrefsUtils::SetUserData(SettingPrefsUtils::SoundVolumeKey, std::nanf(""));
    EXPECT_FLOAT_EQ(SettingPrefsUtils::GetSoundVolume(0.3f), 0.3f);
    engine::Log::SetConsoleEnabled(true);
    EXPECT_GE(log.Count(engine::LogLevel::Warning, "的存储值无效"), 1);
    // Damaged settings are worth a warning only, as the game can go on with its defaults.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);

    game::SettingPanel* panel = OpenSettings(World());
    ASSERT_NE(panel, nullptr);
    EXPECT_FLOAT_EQ(Control<engine::Slider>(*panel, "sldMusic").Value(), 0.5f);
    Control<engine::Slider>(*panel, "sldMusic").SetValue(0.3f);
    // The fallback passed here is 0.5, so 0.3 can only come from the store: the change has
    // replaced the text "loud".
    EXPECT_FLOAT_EQ(SettingPrefsUtils::GetMusicVolume(0.5f), 0.3f);
}

}  // namespace
}  // namespace ui_test
