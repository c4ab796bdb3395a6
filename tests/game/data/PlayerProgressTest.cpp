// The player's stored progress: fresh-install values, winning plants and passing stages, the
// "all stages unlocked" mode, the typed store access and its refusals, a damaged owned-plant
// list, and progress surviving a restart.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/core/EventCenter.h"
#include "game/data/PlayerPlantManager.h"
#include "game/data/PlayerPrefsStore.h"
#include "game/data/PlayerPrefsUtils.h"
#include "game/data/PlayerUtils.h"
#include "game/data/SettingManager.h"
#include "game/data/StageManager.h"
#include "game/data/StageMapUtils.h"
#include "tests/game/data/DataTest.h"

namespace {

using engine::LogLevel;
using game::E_EventType;
using game::EventCenter;
using game::PlayerPlantManager;
using game::PlayerPrefsUtils;
using game::PlayerUtils;
using game::StageMapUtils;

using Ids = std::vector<int>;

class PlayerProgressTest : public data_test::DataTest {
protected:
    // Only sends the event. PlayerPlantManager must already exist to receive it, so tests touch
    // its instance before the first win.
    void WinPlant(int id) {
        EventCenter::Instance().EventTrigger(E_EventType::E_PLAYER_PLANT_GET, id);
    }
    // The pass event carries no id: the stage passed is the one last selected, so the selection
    // must come first. Instance() makes sure the manager is there for both events.
    void PassStage(int id) {
        game::StageManager::Instance();
        EventCenter::Instance().EventTrigger(E_EventType::E_SELECT_STAGE, id);
        EventCenter::Instance().EventTrigger(E_EventType::E_PLAYER_STAGE_PASS);
    }
};

TEST_F(PlayerProgressTest, FreshInstallStartsWithTheThreeStartingPlants) {
    EXPECT_EQ(PlayerUtils::GetPlayerName(), "");
    EXPECT_EQ(PlayerUtils::GetLastSelectPlants(), "");
    EXPECT_EQ(PlayerPlantManager::Instance().PlayerPlants(), (Ids{1, 2, 3}));
    // The hand size follows the number of owned plants, which is three on a new install.
    EXPECT_EQ(PlayerUtils::GetPlayerCardSlotNum(), 3);
    EXPECT_EQ(StageMapUtils::GetPlayerStageId(), 0);
    EXPECT_EQ(game::StageManager::Instance().StageId(), 0);
    // Reading the defaults wrote nothing.
    for (const char* key : {"PlayerNameKey_1", "PlayerPlantsKey_1", "PlayerStageId_1",
                            "PlayerLastSelectPlantsKey_1"}) {
        // Were a default written on reading, it could no longer be told apart from real progress.
        EXPECT_FALSE(Store().HasKey(key)) << key;
    }
}

TEST_F(PlayerProgressTest, NameAndLastHandLiveUnderThePlayersKeys) {
    PlayerUtils::SetPlayerName("小园丁");
    PlayerUtils::SetLastSelectPlants("3_1_7");
    // Per-player values are stored under the plain name with "_1" appended; reading the store
    // directly pins that format, on which existing saves depend.
    EXPECT_EQ(Store().GetString("PlayerNameKey_1"), "小园丁");
    EXPECT_EQ(Store().GetString("PlayerLastSelectPlantsKey_1"), "3_1_7");
    EXPECT_EQ(PlayerUtils::GetPlayerName(), "小园丁");
    EXPECT_EQ(PlayerUtils::GetLastSelectPlants(), "3_1_7");
}

// An empty hand is a hand: stored and read back as "" (not as a damaged value and the default),
// however the empty text is given; a name that is not UTF-8 is never stored.
TEST_F(PlayerProgressTest, AnEmptyHandReadsBackEmptyAndABadNameIsNotStored) {
    engine::LogCapture log;
    // The three views have the same length but not the same data pointer: the first and last hold
    // null, the second points at a real empty literal. Building a string from a null pointer
    // without its length would be undefined.
    for (std::string_view empty : {std::string_view(), std::string_view(""),
                                   std::string_view(static_cast<const char*>(nullptr), 0)}) {
        // A non-empty hand first, so the empty one has to replace something and cannot pass by
        // being ignored.
        PlayerUtils::SetLastSelectPlants("3_1");
        PlayerUtils::SetLastSelectPlants(empty);
        // An absent key would also read as "" through the default, so the key itself is checked.
        EXPECT_TRUE(Store().HasKey("PlayerLastSelectPlantsKey_1"));
        EXPECT_EQ(PlayerUtils::GetLastSelectPlants(), "");
    }
    // A null C string given as a value is stored as empty text; the read below then returns "" and
    // not its default.
    PlayerPrefsUtils::SetUserData("hand", static_cast<const char*>(nullptr));
    EXPECT_EQ(PlayerPrefsUtils::GetUserData("hand", "default"), "");
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);

    PlayerUtils::SetPlayerName("小园丁");
    // The bytes ED A0 80 would encode a UTF-16 surrogate, which UTF-8 forbids. The whole name is
    // refused, so the earlier one stays in place.
    PlayerUtils::SetPlayerName("园\xED\xA0\x80");
    EXPECT_EQ(PlayerUtils::GetPlayerName(), "小园丁");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "its text is not valid UTF-8"));
}

TEST_F(PlayerProgressTest, WinningANewPlantStoresTheWholeListAndAnOwnedOneStoresNothing) {
    // Creates the manager so that it receives the wins below.
    PlayerPlantManager::Instance();
    WinPlant(7);
    EXPECT_EQ(Store().GetString("PlayerPlantsKey_1"), "1_2_3_7");
    EXPECT_EQ(PlayerPlantManager::Instance().PlayerPlants(), (Ids{1, 2, 3, 7}));

    // A marker put in behind the manager's back: if winning an owned plant wrote anything, the
    // marker would be gone.
    Store().SetString("PlayerPlantsKey_1", "untouched");
    WinPlant(2);
    WinPlant(7);
    EXPECT_EQ(Store().GetString("PlayerPlantsKey_1"), "untouched");
    EXPECT_EQ(PlayerPlantManager::Instance().PlayerPlants(), (Ids{1, 2, 3, 7}));

    WinPlant(5);
    // The marker is replaced by the full list, so the manager writes from its own memory and does
    // not append to the stored text. Plants stay in the order won, 7 before 5.
    EXPECT_EQ(Store().GetString("PlayerPlantsKey_1"), "1_2_3_7_5");
}

TEST_F(PlayerProgressTest, PassingAStageOnlyEverRaisesTheStoredStage) {
    struct Case {
        int stored;  // -1: nothing stored yet
        int passed;
        int expected;
    };
    for (const Case c : {Case{5, 3, 5}, Case{5, 6, 6}, Case{5, 5, 5}, Case{-1, 1, 1}}) {
        SCOPED_TRACE(testing::Message() << c.stored << " then " << c.passed);
        SetUp();
        // The default table ends at stage 3, and a stored value above the last stage is read as
        // that last stage, so 5 and 6 need a longer table. It must follow SetUp, which writes the
        // default one.
        WriteData("StageData.xml", data_test::Stages(8));
        // The -1 case stores nothing, which tests a first pass with no key present; a real -1
        // would be treated as damaged.
        if (c.stored >= 0) Store().SetInt("PlayerStageId_1", c.stored);
        PassStage(c.passed);
        EXPECT_EQ(Store().GetInt("PlayerStageId_1", -1), c.expected);
        EXPECT_EQ(StageMapUtils::GetPlayerStageId(), c.expected);
    }
}

// A stored highest stage the game cannot have written (damaged): read through the real store, it
// is logged once as a warning and read as no progress (or, above the table, as its last stage);
// reading writes nothing, a real pass does, and a pass never lowers a value above the table.
TEST_F(PlayerProgressTest, DamagedStageProgressIsReadSafelyAndLoggedOnce) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing. Each case needs
        // its own setter, since the type stored is part of the damage.
        void (*store)(engine::SettingsStore&);
        int readAs;
        const char* logged;
        // The integer left in the store after passing stage 1. Values read as 0 are raised to 1,
        // while those above the table stay as stored, not cut to the 3 that is shown.
        int afterPassingStage1;
    };
    const Case cases[] = {
        {"negative", [](engine::SettingsStore& s) { s.SetInt("PlayerStageId_1", -1); }, 0,
         "为 -1（不能为负），按未通过任何关卡处理", 1},
        {"text", [](engine::SettingsStore& s) { s.SetString("PlayerStageId_1", "2"); }, 0,
         "存的不是整数（是文本），按未通过任何关卡处理", 1},
        {"float", [](engine::SettingsStore& s) { s.SetFloat("PlayerStageId_1", 2.0f); }, 0,
         "存的不是整数（是小数）", 1},
        {"huge", [](engine::SettingsStore& s) { s.SetInt("PlayerStageId_1", 2147483647); }, 3,
         "为 2147483647，超出关卡表的最后一关 3，按 3 处理", 2147483647},
        {"one past the table", [](engine::SettingsStore& s) { s.SetInt("PlayerStageId_1", 4); }, 3,
         "为 4，超出关卡表的最后一关 3，按 3 处理", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        c.store(Store());
        engine::LogCapture cap;
        // Read repeatedly because the warning must appear once, not on each read.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(StageMapUtils::GetPlayerStageId(), c.readAs);
        EXPECT_EQ(cap.Count(LogLevel::Warning, "玩家进度有误"), 1);
        EXPECT_TRUE(cap.Contains(LogLevel::Warning, c.logged));
        // Nothing was written by reading: the damaged value is still there, as it was.
        const auto type = Store().TypeOf("PlayerStageId_1");
        ASSERT_TRUE(type.has_value());
        // Only the text case has its content compared here; for the others the check above shows
        // just that the key is still present.
        if (*type == engine::SettingsValueType::Text) {
            EXPECT_EQ(Store().GetString("PlayerStageId_1"), "2");
        }

        PassStage(1);
        // A pass also mends the type: where text or a float was stored, the key now holds an
        // integer.
        EXPECT_EQ(Store().TypeOf("PlayerStageId_1"), engine::SettingsValueType::Int);
        EXPECT_EQ(Store().GetInt("PlayerStageId_1", -5), c.afterPassingStage1);
    }
    // A sound value is read quietly.
    SetUp();
    // Stage 3 is the last row of the default table, the highest value still accepted without a
    // warning.
    Store().SetInt("PlayerStageId_1", 3);
    engine::LogCapture cap;
    EXPECT_EQ(StageMapUtils::GetPlayerStageId(), 3);
    EXPECT_EQ(cap.Count(LogLevel::Warning), 0);
}

TEST_F(PlayerProgressTest, HandSizeIsTheOwnedPlantsUpToEight) {
    struct Case {
        const char* stored;
        int slots;
    };
    // Twelve owned plants still give 8. Ids from 8 upward have no row in the default plant table
    // and are counted all the same, so the size depends on the stored list alone.
    for (const Case c : {Case{"1_2_3_4_5_6_7", 7}, Case{"1_2_3_4_5_6_7_8", 8},
                         Case{"1_2_3_4_5_6_7_8_9_10_11_12", 8}}) {
        SCOPED_TRACE(c.stored);
        SetUp();
        Store().SetString("PlayerPlantsKey_1", c.stored);
        EXPECT_EQ(PlayerUtils::GetPlayerCardSlotNum(), c.slots);
    }
}

TEST_F(PlayerProgressTest, AllStagesUnlockedOwnsTheWholeTableAndWritesNothing) {
    // Stored progress that must be neither read nor changed.
    Store().SetInt("PlayerStageId_1", 1);
    Store().SetString("PlayerPlantsKey_1", "1_2_3");
    // The rows are out of order so that the last row, id 2, differs from the highest id, 3.
    WriteData("StageData.xml", data_test::Table("StageData", "stageInfoList",
                                                "<StageInfo id=\"1\" getPlant=\"4\" />\n"
                                                "<StageInfo id=\"3\" getPlant=\"6\" />\n"
                                                "<StageInfo id=\"2\" getPlant=\"5\" />\n"));
    // Set before the plant manager is first used in this test, so the manager is created with the
    // mode already on.
    game::SettingManager::Instance().unlockAllStage = true;

    EXPECT_EQ(StageMapUtils::GetPlayerStageId(), 2);  // the last row, not the highest id
    EXPECT_EQ(StageMapUtils::MaxStageId, 2);
    // Plant 7 is no stage's reward here, so the list must come from the plant table and not from
    // the starting plants plus rewards.
    EXPECT_EQ(PlayerPlantManager::Instance().PlayerPlants(), (Ids{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(PlayerUtils::GetPlayerCardSlotNum(), 7);

    PassStage(1);
    PassStage(2);
    WinPlant(7);
    // Plant 12 is neither owned nor in the table; even a win that would be new must leave the
    // stored list alone in this mode.
    WinPlant(12);
    EXPECT_EQ(Store().GetInt("PlayerStageId_1"), 1);
    EXPECT_EQ(Store().GetString("PlayerPlantsKey_1"), "1_2_3");
    EXPECT_EQ(StageMapUtils::GetPlayerStageId(), 2);
}

TEST_F(PlayerProgressTest, ValuesReadBackAsTheirType) {
    PlayerPrefsUtils::SetUserData("count", 42);
    PlayerPrefsUtils::SetUserData("flag", true);
    PlayerPrefsUtils::SetUserData("volume", 0.25f);
    PlayerPrefsUtils::SetUserData("text", std::string("晨光"));
    PlayerPrefsUtils::SetShareData("shared", -7);
    EXPECT_EQ(Store().GetInt("count_1"), 42);
    // The store has no boolean type in use here: true is kept as the integer 1.
    EXPECT_EQ(Store().GetInt("flag_1"), 1);
    EXPECT_FLOAT_EQ(Store().GetFloat("volume_1"), 0.25f);
    EXPECT_EQ(Store().GetString("text_1"), "晨光");
    EXPECT_EQ(Store().GetInt("shared", 0), -7);
    // Shared data uses the bare key, so no per-player key appears; for the same reason HasUserData
    // does not find it below.
    EXPECT_FALSE(Store().HasKey("shared_1"));

    EXPECT_EQ(PlayerPrefsUtils::GetUserData("count", 0), 42);
    EXPECT_TRUE(PlayerPrefsUtils::GetUserData("flag", false));
    EXPECT_FLOAT_EQ(PlayerPrefsUtils::GetUserData("volume", 1.0f), 0.25f);
    EXPECT_EQ(PlayerPrefsUtils::GetUserData("text", ""), "晨光");
    EXPECT_EQ(PlayerPrefsUtils::GetShareData("shared", 0), -7);
    EXPECT_TRUE(PlayerPrefsUtils::HasUserData("count"));
    EXPECT_FALSE(PlayerPrefsUtils::HasUserData("shared"));

    // A stored bool is any integer; only 0 is false.
    PlayerPrefsUtils::SetUserData("flag", false);
    // Read with -1 as the default, so that a stored 0 can be told from a missing key.
    EXPECT_EQ(Store().GetInt("flag_1", -1), 0);
    EXPECT_FALSE(PlayerPrefsUtils::GetUserData("flag", true));
    Store().SetInt("flag_1", 7);
    EXPECT_TRUE(PlayerPrefsUtils::GetUserData("flag", false));
    Store().SetInt("flag_1", -1);
    EXPECT_TRUE(PlayerPrefsUtils::GetUserData("flag", false));

    // Absent keys give the caller's default.
    EXPECT_EQ(PlayerPrefsUtils::GetUserData("absent", 9), 9);
    // A default of true comes back as true, so absence is not taken for a stored 0.
    EXPECT_TRUE(PlayerPrefsUtils::GetUserData("absent", true));
    EXPECT_EQ(PlayerPrefsUtils::GetUserData("absent", "fallback"), "fallback");
}

TEST_F(PlayerProgressTest, UnsupportedTypesAreRefusedOnlyWhenTheStoreIsTouched) {
    engine::LogCapture cap;
    // A double is not a supported type, but with no stored value the default is returned before
    // the type matters.
    EXPECT_EQ(PlayerPrefsUtils::GetUserData("absent", 2.5), 2.5);  // no type test when absent
    EXPECT_EQ(cap.Count(LogLevel::Error), 0);

    Store().SetFloat("ratio_1", 0.5f);
    // With a value present the type is refused, and the answer is 0.0: neither the stored 0.5 nor
    // the default 2.5.
    EXPECT_EQ(PlayerPrefsUtils::GetUserData("ratio", 2.5), 0.0);
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "不支持的数据类型：double"));

    cap.Clear();
    PlayerPrefsUtils::SetUserData("big", 5LL);
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "不支持的数据类型：long long"));
    // The refused write leaves no key behind, so later reads still get their default.
    EXPECT_FALSE(Store().HasKey("big_1"));
}

TEST_F(PlayerProgressTest, EmptyKeysAreLoggedAndAnsweredWithZero) {
    Store().SetInt("_1", 5);  // what a formatted empty key would read
    Store().SetInt("", 5);
    engine::LogCapture cap;

    // An empty key gives zero, not the caller's default of 3 and not the 5 stored under "_1".
    EXPECT_EQ(PlayerPrefsUtils::GetUserData("", 3), 0);
    EXPECT_FALSE(PlayerPrefsUtils::HasUserData(""));
    // Two entries because GetUserData and HasUserData log the same text, and at Info level,
    // whereas the shared read and both writes log errors.
    EXPECT_EQ(cap.Count(LogLevel::Info, "GetUserData: key is null or empty"), 2);

    EXPECT_EQ(PlayerPrefsUtils::GetShareData("", 3), 0);
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "GetShareData: key is null or empty"));

    PlayerPrefsUtils::SetUserData("", 8);
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "SetUserData: key is null or empty"));
    PlayerPrefsUtils::SetShareData("", 8);
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "SetShareData: key is null or empty"));
    // The refused writes of 8 changed neither key.
    EXPECT_EQ(Store().GetInt("_1"), 5);
    EXPECT_EQ(Store().GetInt(""), 5);
}

TEST_F(PlayerProgressTest, HitPointSwitchesFlipIndependently) {
    game::SettingManager& settings = game::SettingManager::Instance();
    EXPECT_FALSE(settings.GetHpShow(true));
    // SetHpShow takes no new value: its argument picks the switch, true for plants and false for
    // zombies, and the call flips that switch and returns its new state.
    EXPECT_TRUE(settings.SetHpShow(true));
    EXPECT_FALSE(settings.GetHpShow(false));
    EXPECT_FALSE(settings.SetHpShow(true));
    EXPECT_TRUE(settings.SetHpShow(false));
    // Plants were flipped twice and are off again; zombies were flipped once and are on.
    EXPECT_FALSE(settings.plantHpShow);
    EXPECT_TRUE(settings.zombieHpShow);
}

// A damaged owned list keeps its valid ids and the starting plants; the store keeps the damaged
// text until the next plant won stores the repaired list.
TEST_F(PlayerProgressTest, DamagedOwnedListKeepsItsValidIdsAndTheStartingPlants) {
    struct Case {
        const char* stored;
        Ids owned;
    };
    // Parts that are not a valid int are dropped, whether letters, gaps, a number too large or one
    // with a leading space. Repeats are kept once. Missing starting plants go in front, so "7_9"
    // becomes 1, 2, 3, 7, 9.
    const Case cases[] = {
        {"1_2_x_5", {1, 2, 3, 5}},
        {"", {1, 2, 3}},
        {"1_2_3_", {1, 2, 3}},
        {"1__2_3_4", {1, 2, 3, 4}},
        {"1_2_3_6_6", {1, 2, 3, 6}},
        {"7_9", {1, 2, 3, 7, 9}},
        {"1_2_3_99999999999", {1, 2, 3}},
        {" 1_2_3", {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        SetUp();
        Store().SetString("PlayerPlantsKey_1", c.stored);
        engine::LogCapture cap;
        EXPECT_EQ(PlayerPlantManager::Instance().PlayerPlants(), c.owned);
        EXPECT_TRUE(cap.Contains(LogLevel::Warning, "已拥有植物列表损坏"));
        // Reading repairs only the list in memory and leaves the stored text as it was.
        EXPECT_EQ(Store().GetString("PlayerPlantsKey_1"), c.stored);

        // No case owns plant 8, so this win is new each time and makes the manager store its list.
        WinPlant(8);
        Ids expected = c.owned;
        expected.push_back(8);
        EXPECT_EQ(PlayerPlantManager::Instance().PlayerPlants(), expected);
        // Builds the expected text from the ids, with "_" between them and none at the end, so it
        // also shows that the stored list has lost its damage.
        std::string joined;
        for (int id : expected) {
            if (!joined.empty()) joined += '_';
            joined += std::to_string(id);
        }
        EXPECT_EQ(Store().GetString("PlayerPlantsKey_1"), joined);
    }

    SetUp();
    Store().SetString("PlayerPlantsKey_1", "1_2_3_5");
    engine::LogCapture cap;
    EXPECT_EQ(PlayerPlantManager::Instance().PlayerPlants(), (Ids{1, 2, 3, 5}));
    // A sound list must give no warning, or the message would say nothing about damage.
    EXPECT_EQ(cap.Count(LogLevel::Warning), 0);
}

// The program closed and started again: a new world on the same per-user folder.
TEST_F(PlayerProgressTest, ProgressSurvivesARestart) {
    testing_support::TempDir userDir("lawnguard-restart");
    // Managers are cleared before the new world is made, so nothing remembered in memory can stand
    // in for what was saved. Both runs get the same two folders.
    const auto startProgram = [&] {
        game::SingletonRegistry::ResetAllForTests();
        auto world = std::make_unique<engine::World>();
        world->SetDataDir(dataDir.Path());
        world->SetUserDir(userDir.Path());
        return world;
    };

    auto world = startProgram();
    PlayerUtils::SetPlayerName("阿青");
    PlayerPlantManager::Instance();
    WinPlant(4);
    PassStage(1);
    PlayerUtils::SetLastSelectPlants("4_1");
    // Closes the first world before the second opens the same folder. The assignment below would
    // not do it, because it builds the new world before destroying the old one.
    world.reset();

    world = startProgram();
    // Shows that the store is backed by disk; the checks that follow would prove little about a
    // restart otherwise.
    ASSERT_EQ(game::PlayerPrefsStore::Of(*world).Storage(), engine::SettingsStorage::Disk);
    EXPECT_EQ(PlayerUtils::GetPlayerName(), "阿青");
    EXPECT_EQ(PlayerPlantManager::Instance().PlayerPlants(), (Ids{1, 2, 3, 4}));
    EXPECT_EQ(StageMapUtils::GetPlayerStageId(), 1);
    EXPECT_EQ(PlayerUtils::GetLastSelectPlants(), "4_1");
    // The test's own world goes first, then the managers, so nothing made here reaches the next
    // test.
    world.reset();
    game::SingletonRegistry::ResetAllForTests();
}

}  // namespace
