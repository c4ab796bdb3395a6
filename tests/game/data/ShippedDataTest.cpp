// The tables that ship with the game, checked against each other and against the bundles they
// name: every id a row refers to exists, every stage's zombie kinds fit the line-up, every plant
// can be won, every stage can be reached, and every icon, track and template a row names is in
// its bundle of the packaged data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/Bundle.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteLibrary.h"
#include "game/core/SingletonRegistry.h"
#include "game/data/GameDataMgr.h"
#include "game/data/IdListUtils.h"
#include "game/data/PlantUtils.h"
#include "game/data/PlayerPlantManager.h"
#include "game/data/StageMapUtils.h"
#include "tests/common/Harness.h"
#include "tests/game/data/DataTest.h"

namespace {

using game::GameDataMgr;
using game::IdListUtils;

// The line-up before a battle has four places, one per zombie kind of the stage.
constexpr size_t kDisplaySlots = 4;

class ShippedDataTest : public ::testing::Test {
protected:
    void SetUp() override { game::SingletonRegistry::ResetAllForTests(); }
    void TearDown() override { game::SingletonRegistry::ResetAllForTests(); }

    // Whether the bundle holds `name` itself or `name` with one of `extensions`.
    static bool Holds(const engine::Bundle& bundle, const std::string& name,
                      std::initializer_list<const char*> extensions) {
        if (bundle.Contains(name)) return true;
        for (const char* extension : extensions) {
            if (bundle.Contains(name + extension)) return true;
        }
        return false;
    }

    static std::vector<int> Ids(const std::string& list, const std::string& where) {
        const IdListUtils::Result parsed = IdListUtils::Parse(list);
        EXPECT_TRUE(parsed.Ok()) << where << ": \"" << list << "\" is not a list of ids";
        return parsed.ids;
    }

    testing_support::Harness h;  // data folder: the packaged one
};

TEST_F(ShippedDataTest, TablesLoad) {
    ASSERT_NO_THROW(GameDataMgr::Instance());
    const GameDataMgr& data = GameDataMgr::Instance();
    EXPECT_GE(data.plantData.plantInfoList.size(), 12u);
    EXPECT_GE(data.zombieDataDic.size(), 5u);
    EXPECT_GE(data.stageData.stageInfoList.size(), 12u);
}

TEST_F(ShippedDataTest, EveryIdARowRefersToExists) {
    const GameDataMgr& data = GameDataMgr::Instance();
    for (const auto& stage : data.stageData.stageInfoList) {
        const std::string where = "stage " + std::to_string(stage->id);
        const std::vector<int> waves = Ids(stage->zombieWaves, where);
        EXPECT_FALSE(waves.empty()) << where << " has no waves";
        for (const int wave : waves) {
            EXPECT_TRUE(data.zombieWavesDataDic.contains(wave)) << where << ": wave " << wave;
        }
        EXPECT_TRUE(data.plantDataDic.contains(stage->getPlant))
            << where << ": reward plant " << stage->getPlant;
    }
    for (const auto& [id, wave] : data.zombieWavesDataDic) {
        const std::string where = "wave " + std::to_string(id);
        const std::vector<int> zombies = Ids(wave->zombies, where);
        EXPECT_FALSE(zombies.empty()) << where << " has no zombies";
        for (const int zombie : zombies) {
            EXPECT_TRUE(data.zombieDataDic.contains(zombie)) << where << ": zombie " << zombie;
        }
        EXPECT_GE(wave->time, 0) << where;
    }
    for (const int id : IdListUtils::Parse(game::PlayerPlantManager::PlayerNormalPlantsID).ids) {
        EXPECT_TRUE(data.plantDataDic.contains(id)) << "starting plant " << id;
    }
}

TEST_F(ShippedDataTest, EveryStageIsPlayable) {
    const GameDataMgr& data = GameDataMgr::Instance();
    int expectedId = 1;
    for (const auto& stage : data.stageData.stageInfoList) {
        const std::string where = "stage " + std::to_string(stage->id);
        // The stage list walks the table in order and stops at the first row past the next
        // stage to play: ids must run 1, 2, 3, ... or later stages can never be reached.
        EXPECT_EQ(stage->id, expectedId++) << where;
        EXPECT_FALSE(stage->name.empty()) << where;
        EXPECT_GT(stage->defaultSun, 0) << where;
        EXPECT_FALSE(stage->bk.empty()) << where;
        EXPECT_FALSE(stage->bk2.empty()) << where;

        std::set<int> kinds;
        for (const int wave : Ids(stage->zombieWaves, where)) {
            const auto it = data.zombieWavesDataDic.find(wave);
            if (it == data.zombieWavesDataDic.end()) continue;  // reported by the test above
            for (const int zombie : Ids(it->second->zombies, where))
                kinds.insert(zombie);
        }
        EXPECT_LE(kinds.size(), kDisplaySlots) << where << " uses more zombie kinds than places";
    }
}

TEST_F(ShippedDataTest, EveryPlantIsOwnedFromTheStartOrWonSomewhere) {
    const GameDataMgr& data = GameDataMgr::Instance();
    std::set<int> obtainable;
    for (const int id : IdListUtils::Parse(game::PlayerPlantManager::PlayerNormalPlantsID).ids) {
        obtainable.insert(id);
    }
    for (const auto& stage : data.stageData.stageInfoList)
        obtainable.insert(stage->getPlant);
    for (const auto& plant : data.plantData.plantInfoList) {
        EXPECT_TRUE(obtainable.contains(plant->id)) << "plant " << plant->id << " is never won";
        EXPECT_FALSE(plant->name.empty()) << "plant " << plant->id;
        EXPECT_FALSE(plant->des.empty()) << "plant " << plant->id;
        EXPECT_GT(plant->hp, 0) << "plant " << plant->id;
        EXPECT_GT(plant->cd, 0) << "plant " << plant->id;
    }
}

TEST_F(ShippedDataTest, EveryIconAndTrackIsInItsBundle) {
    const GameDataMgr& data = GameDataMgr::Instance();
    const auto icons = data_test::OpenShippedBundle("icon");
    const auto music = data_test::OpenShippedBundle("audio/music");
    ASSERT_TRUE(icons && music);
    for (const auto& plant : data.plantData.plantInfoList) {
        EXPECT_TRUE(Holds(*icons, plant->icon, {".svg", ".png"}))
            << "plant " << plant->id << ": icon \"" << plant->icon << "\"";
    }
    for (const auto& stage : data.stageData.stageInfoList) {
        // Tracks are named with their extension.
        EXPECT_TRUE(music->Contains(stage->bk))
            << "stage " << stage->id << ": \"" << stage->bk << "\"";
        EXPECT_TRUE(music->Contains(stage->bk2))
            << "stage " << stage->id << ": \"" << stage->bk2 << "\"";
    }
}

// The icons arrive through the game's resource facade, in a later frame, as sprites of the art.
TEST_F(ShippedDataTest, EveryPlantIconLoadsAsItsSprite) {
    engine::RegisterSpriteResourceLoader();  // as the program's start-up does
    const GameDataMgr& data = GameDataMgr::Instance();
    std::map<int, engine::Sprite> icons;
    for (const auto& plant : data.plantData.plantInfoList) {
        game::PlantUtils::GetPlantIcon(
            plant->id, [&icons, id = plant->id](engine::Sprite s) { icons[id] = s; });
    }
    engine::Sprite stageTwo;
    game::StageMapUtils::GetStageShowPlantIcon(2, [&](engine::Sprite s) { stageTwo = s; });
    EXPECT_TRUE(icons.empty()) << "icons are delivered in a later frame";

    const size_t expected = data.plantData.plantInfoList.size();
    ASSERT_TRUE(h.StepUntil([&] { return icons.size() == expected && stageTwo; }, 5.0));
    for (const auto& plant : data.plantData.plantInfoList) {
        const engine::Sprite& icon = icons[plant->id];
        ASSERT_TRUE(icon) << "plant " << plant->id;
        EXPECT_NE(icon.Name().find(plant->icon), std::string::npos) << icon.Name();
        EXPECT_GT(icon.PixelWidth(), 0) << plant->icon;
    }
    // Stage 2 shows the plant won in stage 1.
    EXPECT_EQ(stageTwo, icons[data.stageDataDic.at(1)->getPlant]);
}

// The battle templates join the bundles with the battle field, plants and zombies each on their
// own; a bundle that holds no template yet has nothing to compare with, and the test says so.
// Templates are the bundle's top-level ".xml" files (controllers live in its anim/ folder).
TEST_F(ShippedDataTest, EveryTemplateARowNamesIsInItsBundle) {
    const GameDataMgr& data = GameDataMgr::Instance();
    const auto plants = data_test::OpenShippedBundle("prefab/plants");
    const auto zombies = data_test::OpenShippedBundle("prefab/zombies");
    ASSERT_TRUE(plants && zombies);
    const auto holdsTemplates = [](const engine::Bundle& bundle) {
        for (const std::string& file : bundle.Files()) {
            const std::filesystem::path p(file);
            if (p.extension() == ".xml" && !p.has_parent_path()) return true;
        }
        return false;
    };
    if (!holdsTemplates(*plants) && !holdsTemplates(*zombies)) {
        GTEST_SKIP() << "no plant or zombie templates in the bundles yet";
    }
    if (holdsTemplates(*plants)) {
        for (const auto& plant : data.plantData.plantInfoList) {
            EXPECT_TRUE(Holds(*plants, plant->prefab, {".xml"}))
                << "plant " << plant->id << ": template \"" << plant->prefab << "\"";
        }
    }
    if (holdsTemplates(*zombies)) {
        for (const auto& [id, zombie] : data.zombieDataDic) {
            EXPECT_TRUE(Holds(*zombies, zombie->resName, {".xml"}))
                << "zombie " << id << ": template \"" << zombie->resName << "\"";
        }
    }
}

}  // namespace
