// The configuration tables: reading the four files, the keyed tables, failed loads and their
// retry, the lookups and their messages, and writing a table back.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/core/EventCenter.h"
#include "game/data/GameDataMgr.h"
#include "game/data/PlantUtils.h"
#include "game/data/StageManager.h"
#include "game/data/StageMapUtils.h"
#include "game/data/TableLoadError.h"
#include "game/data/XmlDataMgr.h"
#include "tests/game/data/DataTest.h"

namespace game {
// Reaches the private plant-of-the-entry rule.
class StageMapUtilsTest {
public:
    // Only forwards the call. The class must keep this name and namespace, because access to a
    // private member is granted to one named class.
    static std::optional<int> GetStagePlantId(int id) { return StageMapUtils::GetStagePlantId(id); }
};
}  // namespace game

namespace {

using data_test::Table;
using engine::LogLevel;
using game::GameDataMgr;

class GameDataTest : public data_test::DataTest {};

TEST_F(GameDataTest, ReadsEveryTableInFileOrderWithKeyedRowsShared) {
    // Written before the first Instance() call, since that call loads the tables. The ids run 3,
    // 1, 2 so that file order and key order differ.
    WriteData("StageData.xml",
              Table("StageData", "stageInfoList",
                    R"(    <StageInfo id="3" name="三" zombieWaves="1" getPlant="6" />
    <StageInfo id="1" name="一" defaultSun="+150" cardNum="4" zombieWaves="1_2" getPlant="4" bk="meadow.mp3" bk2="meadowRush.mp3" />
    <StageInfo id="2" name="二" zombieWaves="2" getPlant="5" unknownAttribute="x" />
)"));
    GameDataMgr& data = GameDataMgr::Instance();

    std::vector<int> stageOrder;
    for (const auto& stage : data.stageData.stageInfoList)
        stageOrder.push_back(stage->id);
    EXPECT_EQ(stageOrder, (std::vector<int>{3, 1, 2}));
    ASSERT_EQ(data.stageDataDic.size(), 3u);
    // Compares addresses, not contents: the list and the dictionary must hold the same row object.
    // Id 1 is the second row in the file, hence index 1.
    EXPECT_EQ(data.stageDataDic.at(1).get(), data.stageData.stageInfoList[1].get());

    const auto& first = *data.stageDataDic.at(1);
    EXPECT_EQ(first.name, "一");
    // The file says "+150", so a leading plus sign is accepted in an integer.
    EXPECT_EQ(first.defaultSun, 150);
    EXPECT_EQ(first.cardNum, 4);
    EXPECT_EQ(first.zombieWaves, "1_2");
    EXPECT_EQ(first.getPlant, 4);
    EXPECT_EQ(first.bk, "meadow.mp3");
    EXPECT_EQ(first.bk2, "meadowRush.mp3");
    // Missing attributes keep the defaults.
    EXPECT_EQ(data.stageDataDic.at(3)->cardNum, 0);
    EXPECT_EQ(data.stageDataDic.at(3)->defaultSun, 0);
    EXPECT_EQ(data.stageDataDic.at(3)->bk, "");

    // Plants, zombies and waves come from the default tables written by SetUp; only the stage
    // table was replaced.
    const auto& plant = *data.plantDataDic.at(3);
    EXPECT_EQ(plant.name, "石壳瓜");
    EXPECT_EQ(plant.des, "挡住僵尸");
    EXPECT_EQ(plant.hp, 4000);
    EXPECT_EQ(plant.costSun, 50);
    EXPECT_EQ(plant.quality, 2);
    EXPECT_EQ(plant.cd, 30);
    EXPECT_EQ(plant.icon, "StoneGourd");
    EXPECT_EQ(plant.prefab, "StoneGourd");
    EXPECT_EQ(data.plantDataDic.at(2)->quality, 0);
    EXPECT_EQ(data.plantData.plantInfoList.size(), 7u);

    EXPECT_EQ(data.zombieDataDic.at(2)->resName, "RustArmor");
    EXPECT_EQ(data.zombieDataDic.at(2)->atk, 20);
    EXPECT_EQ(data.zombieDataDic.at(2)->hp, 650);

    // Booleans are accepted both as words and as digits: wave 1 has "false", wave 2 has "1" and
    // wave 4 has "true".
    EXPECT_FALSE(data.zombieWavesDataDic.at(1)->tips);
    EXPECT_TRUE(data.zombieWavesDataDic.at(2)->tips);
    EXPECT_FALSE(data.zombieWavesDataDic.at(3)->tips);  // no attribute
    EXPECT_TRUE(data.zombieWavesDataDic.at(4)->tips);
    EXPECT_EQ(data.zombieWavesDataDic.at(2)->zombies, "1_1_2");
    EXPECT_EQ(data.zombieWavesDataDic.at(2)->time, 15000);
}

// A damaged file fails the whole load with its reason in the log; no instance is kept, and once
// the file is mended the next access loads everything.
TEST_F(GameDataTest, DamagedFileFailsTheLoadAndTheNextAccessRetries) {
    struct Case {
        const char* what;
        const char* file;
        std::string text;
        const char* logged;
    };
    const Case cases[] = {
        {"two plants with id 1", "PlantData.xml",
         Table("PlantData", "plantInfoList",
               "<PlantInfo id=\"1\" name=\"a\" />\n<PlantInfo id=\"2\" />\n<PlantInfo id=\"1\" "
               "name=\"b\" />\n"),
         "配置表 PlantData.xml 中 id 1 重复"},
        {"two stages with id 2", "StageData.xml",
         Table("StageData", "stageInfoList", "<StageInfo id=\"2\" />\n<StageInfo id=\"2\" />\n"),
         "配置表 StageData.xml 中 id 2 重复"},
        {"an int that is not one", "ZombieData.xml",
         Table("ZombieData", "zombieInfoList", "<ZombieInfo id=\"1\" hp=\"12x\" />\n"),
         "ZombieData.xml:4:"},
        {"an int beyond 32 bits", "PlantData.xml",
         Table("PlantData", "plantInfoList", "<PlantInfo id=\"1\" costSun=\"2147483648\" />\n"),
         "PlantData.xml:4:"},
        {"a boolean that is not one", "ZombieWavesData.xml",
         Table("ZombieWavesData", "zombieWavesList", "<ZombieWavesInfo id=\"1\" tips=\"yes\" />\n"),
         "ZombieWavesData.xml:4:"},
        {"the wrong document element", "StageData.xml",
         Table("PlantData", "stageInfoList", "<StageInfo id=\"1\" />\n"), "StageData.xml"},
        {"XML that is not well-formed", "PlantData.xml", "<PlantData><plantInfoList>",
         "PlantData.xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the managers and restores all four good tables, so that the file written next is
        // the only damaged one.
        data_test::DataTest::SetUp();
        WriteData(c.file, c.text);
        {
            engine::LogCapture cap;
            // TableLoadError has to leave Instance() itself, so a caller never gets a manager with
            // some tables missing.
            EXPECT_THROW(GameDataMgr::Instance(), game::TableLoadError);
            EXPECT_TRUE(cap.Contains(LogLevel::Error, c.logged));
        }
        // This also resets the managers. A retry with no reset in between is covered by the
        // missing-file test below.
        SetUp();  // the good tables again
        // The outer macro turns an exception into a failure of this one case, and the remaining
        // cases still run.
        EXPECT_NO_THROW(EXPECT_EQ(GameDataMgr::Instance().plantDataDic.size(), 7u));
    }
}

TEST_F(GameDataTest, MissingFileLogsTheReadErrorAndFailsUntilItIsThere) {
    std::filesystem::remove(dataDir.Path() / "ZombieWavesData.xml");
    {
        engine::LogCapture cap;
        EXPECT_THROW(GameDataMgr::Instance(), game::TableLoadError);
        const std::string path = (dataDir.Path() / "ZombieWavesData.xml").string();
        // The expected text stops after "error: " because the rest is the reason given for the
        // failed read, which can differ between systems.
        std::string expected = "[Force Log] 文件读取错误：path: ";
        expected += path;
        expected += " error: ";
        EXPECT_TRUE(cap.Contains(LogLevel::Error, expected));
        // A second access throws again instead of handing out a half-built manager left by the
        // first.
        EXPECT_THROW(GameDataMgr::Instance(), game::TableLoadError);
    }
    WriteData("ZombieWavesData.xml", data_test::DefaultWaves());
    // No reset since the failure: putting the file back is enough for the next access to load
    // everything.
    EXPECT_EQ(GameDataMgr::Instance().zombieWavesDataDic.size(), 4u);
}

TEST_F(GameDataTest, LookupsReturnRowsOrLogTheMissingId) {
    engine::LogCapture cap;
    ASSERT_NE(game::PlantUtils::GetPlantInfoById(2), nullptr);
    EXPECT_EQ(game::PlantUtils::GetPlantInfoById(2)->name, "晨光花");
    ASSERT_NE(game::StageMapUtils::GetStageInfoById(3), nullptr);
    EXPECT_EQ(game::StageMapUtils::GetStageInfoById(3)->name, "黄昏小径");
    // Checked before the failing lookups, so it shows that successful ones log no error.
    EXPECT_EQ(cap.Count(LogLevel::Error), 0);

    EXPECT_EQ(game::PlantUtils::GetPlantInfoById(99), nullptr);
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "[Force Log] 未找到植物配置数据-id99"));
    // The message joins the id directly to "-id", so -4 reads as "-id-4".
    EXPECT_EQ(game::StageMapUtils::GetStageInfoById(-4), nullptr);
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "[Force Log] 未找到关卡配置数据-id-4"));
}

TEST_F(GameDataTest, CurrentStageIsTheOneLastSelected) {
    // Creates the manager before the event is sent; an event sent earlier would find no manager to
    // remember the stage.
    game::StageManager::Instance();
    game::EventCenter::Instance().EventTrigger(game::E_EventType::E_SELECT_STAGE, 2);
    ASSERT_NE(game::StageMapUtils::GetStageInfo(), nullptr);
    EXPECT_EQ(game::StageMapUtils::GetStageInfo()->name, "前院午后");
    game::EventCenter::Instance().EventTrigger(game::E_EventType::E_SELECT_STAGE, 3);
    EXPECT_EQ(game::StageMapUtils::GetStageInfo()->id, 3);
}

TEST_F(GameDataTest, StageEntryShowsPlantOneFirstThenThePreviousReward) {
    using game::StageMapUtilsTest;
    // Ids of 1 and below all give plant 1 without looking for an earlier stage, so 0 and -7 cause
    // no failed lookup.
    EXPECT_EQ(StageMapUtilsTest::GetStagePlantId(1), 1);
    EXPECT_EQ(StageMapUtilsTest::GetStagePlantId(0), 1);
    EXPECT_EQ(StageMapUtilsTest::GetStagePlantId(-7), 1);
    EXPECT_EQ(StageMapUtilsTest::GetStagePlantId(2), 4);  // reward of stage 1
    EXPECT_EQ(StageMapUtilsTest::GetStagePlantId(3), 5);  // reward of stage 2

    engine::LogCapture cap;
    EXPECT_EQ(StageMapUtilsTest::GetStagePlantId(9), std::nullopt);
    // Stage 9 asks for the reward of stage 8, so the logged id is 8, not the 9 passed in.
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "未找到关卡配置数据-id8"));
}

TEST_F(GameDataTest, IconRequestsForMissingRowsNeverCallBack) {
    engine::LogCapture cap;
    int calls = 0;
    game::PlantUtils::GetPlantIcon(42, [&](engine::Sprite) { ++calls; });
    game::StageMapUtils::GetStageGetPlantIcon(42, [&](engine::Sprite) { ++calls; });
    game::StageMapUtils::GetStageShowPlantIcon(42, [&](engine::Sprite) { ++calls; });
    // A few frames for any callback that might arrive later, so that zero calls means none at all
    // and not merely none yet.
    h.Step(3);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "未找到植物配置数据-id42"));
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "未找到关卡配置数据-id42"));
    // The icon shown on entry belongs to the previous stage, so asking for 42 reports 41, while
    // the reward icon above reports 42 itself.
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "未找到关卡配置数据-id41"));
}

TEST_F(GameDataTest, SavedTableReadsBackTheSame) {
    const game::PlantData& plants = GameDataMgr::Instance().plantData;
    game::XmlDataMgr::Instance().SaveData(plants, "PlantCopy");
    const std::filesystem::path saved = h.UserDir() / "PlantCopy.xml";
    ASSERT_TRUE(std::filesystem::exists(saved));

    // SaveData writes to the user folder but LoadData reads from the data folder, so the data
    // folder is pointed at the user folder to read the copy back.
    h.World().SetDataDir(h.UserDir());
    const auto copy = game::XmlDataMgr::Instance().LoadData<game::PlantData>("PlantCopy");
    // Must hold before the loop, which indexes both lists with the same i.
    ASSERT_EQ(copy.plantInfoList.size(), plants.plantInfoList.size());
    for (size_t i = 0; i < copy.plantInfoList.size(); ++i) {
        const game::PlantInfo& a = *copy.plantInfoList[i];
        const game::PlantInfo& b = *plants.plantInfoList[i];
        EXPECT_EQ(a.id, b.id);
        EXPECT_EQ(a.name, b.name);
        EXPECT_EQ(a.des, b.des);
        EXPECT_EQ(a.hp, b.hp);
        EXPECT_EQ(a.costSun, b.costSun);
        EXPECT_EQ(a.quality, b.quality);
        EXPECT_EQ(a.cd, b.cd);
        EXPECT_EQ(a.icon, b.icon);
        EXPECT_EQ(a.prefab, b.prefab);
    }
}

TEST_F(GameDataTest, FileNamesNeverLeaveTheirFolder) {
    const game::PlantData& plants = GameDataMgr::Instance().plantData;
    // A parent step, a subfolder, a bare parent, an empty name, a drive prefix and a backslash:
    // each must be rejected by its form, even where the file would not exist.
    for (const char* name : {"../PlantData", "sub/PlantData", "..", "", "C:PlantData", "a\\b"}) {
        SCOPED_TRACE(name);
        engine::LogCapture cap;
        EXPECT_THROW(game::XmlDataMgr::Instance().LoadData<game::PlantData>(name),
                     game::TableLoadError);
        game::XmlDataMgr::Instance().SaveData(plants, name);
        // One error from loading and one from saving. Loading also throws, while saving only logs
        // and returns. The capture is new for each name, so counts do not add up across names.
        EXPECT_EQ(cap.Count(LogLevel::Error, "配置表文件名无效"), 2);
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(h.UserDir())) {
        EXPECT_NE(entry.path().extension(), ".xml") << entry.path();
    }
    // The place where saving "../PlantData" would have put its file, one level above the folder
    // walked by the loop.
    EXPECT_FALSE(std::filesystem::exists(h.UserDir().parent_path() / "PlantData.xml"));
}

}  // namespace
