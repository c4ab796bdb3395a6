#pragma once
// Fixture for the data tests: a headless world whose data folder is a temporary folder holding
// small tables written by the test, and no manager left over from an earlier case.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/Bundle.h"
#include "engine/settings/SettingsStore.h"
#include "game/core/SingletonRegistry.h"
#include "game/data/PlayerPrefsStore.h"
#include "tests/common/Harness.h"
#include "tests/common/TempDir.h"

namespace data_test {

// A bundle of the packaged data folder, opened as the game opens it; a bundle that cannot be
// opened fails the test (and gives nullptr).
inline std::shared_ptr<const engine::Bundle> OpenShippedBundle(const std::string& name) {
    std::string error;
    auto bundle =
        engine::Bundle::Open(name, testing_support::Harness::DataDir() / "bundles" / name, error);
    EXPECT_NE(bundle, nullptr) << name << ": " << error;
    return bundle;
}

// A table file with the given row elements.
inline std::string Table(std::string_view document, std::string_view list, std::string_view rows) {
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<";
    text += document;
    text +=
        " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
        " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n  <";
    text += list;
    text += ">\n";
    text += rows;
    text += "  </";
    text += list;
    text += ">\n</";
    text += document;
    text += ">\n";
    return text;
}

// Three stages (ids 1 to 3), four waves, three zombie kinds, seven plants.
inline std::string DefaultStages() {
    return Table(
        "StageData", "stageInfoList",
        R"(    <StageInfo id="1" name="前院清晨" defaultSun="150" cardNum="6" zombieWaves="1_2" getPlant="4" bk="meadow.mp3" bk2="meadowRush.mp3" />
    <StageInfo id="2" name="前院午后" defaultSun=" 100 " zombieWaves="2_3" getPlant="5" bk="meadow.mp3" bk2="meadowRush.mp3" />
    <StageInfo id="3" name="黄昏小径" defaultSun="50" zombieWaves="3_4" getPlant="6" bk="twilight.mp3" bk2="twilightRush.mp3" />
)");
}
// Stages 1 to `count`, each with the default table's waves and music.
inline std::string Stages(int count) {
    std::string rows;
    for (int id = 1; id <= count; ++id) {
        rows += "    <StageInfo id=\"" + std::to_string(id) + "\" name=\"关" + std::to_string(id) +
                "\" defaultSun=\"100\" zombieWaves=\"1_2\" getPlant=\"" +
                std::to_string(id % 7 + 1) + "\" bk=\"meadow.mp3\" bk2=\"meadowRush.mp3\" />\n";
    }
    return Table("StageData", "stageInfoList", rows);
}
inline std::string DefaultZombies() {
    return Table("ZombieData", "zombieInfoList",
                 R"(    <ZombieInfo id="1" name="散步者" resName="Walker" atk="20" hp="200" />
    <ZombieInfo id="2" name="锈甲兵" resName="RustArmor" atk="20" hp="650" />
    <ZombieInfo id="3" name="疾跑者" resName="Runner" atk="15" hp="150" />
)");
}
inline std::string DefaultWaves() {
    return Table("ZombieWavesData", "zombieWavesList",
                 R"(    <ZombieWavesInfo id="1" tips="false" zombies="1" time="20000" />
    <ZombieWavesInfo id="2" tips="1" zombies="1_1_2" time="15000" />
    <ZombieWavesInfo id="3" zombies="2_3" time="12000" />
    <ZombieWavesInfo id="4" tips="true" zombies="3_3_1" time="10000" />
)");
}
inline std::string DefaultPlants() {
    return Table(
        "PlantData", "plantInfoList",
        R"(    <PlantInfo id="1" name="吐莓藤" des="朝前方吐出莓果" hp="300" costSun="100" quality="1" cd="7" icon="BerrySpitter" prefab="BerrySpitter" />
    <PlantInfo id="2" name="晨光花" des="产出阳光" hp="300" costSun="50" cd="7" icon="SunBloom" prefab="SunBloom" />
    <PlantInfo id="3" name="石壳瓜" des="挡住僵尸" hp="4000" costSun="50" quality="2" cd="30" icon="StoneGourd" prefab="StoneGourd" />
    <PlantInfo id="4" name="四" hp="300" costSun="75" cd="7" icon="Four" prefab="Four" />
    <PlantInfo id="5" name="五" hp="300" costSun="75" cd="7" icon="Five" prefab="Five" />
    <PlantInfo id="6" name="六" hp="300" costSun="75" cd="7" icon="Six" prefab="Six" />
    <PlantInfo id="7" name="七" hp="300" costSun="75" cd="7" icon="Seven" prefab="Seven" />
)");
}

class DataTest : public ::testing::Test {
protected:
    // Also called by tests that run a table of cases, to start each case afresh.
    void SetUp() override {
        game::SingletonRegistry::ResetAllForTests();
        Store().DeleteAll();
        h.World().SetDataDir(dataDir.Path());
        WriteData("StageData.xml", DefaultStages());
        WriteData("ZombieData.xml", DefaultZombies());
        WriteData("ZombieWavesData.xml", DefaultWaves());
        WriteData("PlantData.xml", DefaultPlants());
    }
    void TearDown() override { game::SingletonRegistry::ResetAllForTests(); }

    void WriteData(const std::string& fileName, std::string_view text) {
        std::ofstream out(dataDir.Path() / fileName, std::ios::binary | std::ios::trunc);
        out << text;
    }

    // The world's settings store, as the game reaches it.
    engine::SettingsStore& Store() { return game::PlayerPrefsStore::Of(h.World()); }

    testing_support::TempDir dataDir{"lawnguard-data"};
    testing_support::Harness h;
};

}  // namespace data_test
