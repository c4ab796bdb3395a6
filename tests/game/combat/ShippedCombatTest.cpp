// The shipped combatants: every plant, bullet, impact and zombie template of the game's data loads
// clean, and a short fight with one of every plant and two of every zombie plays 40 s without an
// error, with every bullet kind in the air and every kind of zombie hit.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/battle/HpObj.h"
#include "game/battle/PlantManager.h"
#include "game/combat/AttackPlant.h"
#include "game/combat/BaseBullet.h"
#include "game/combat/BasePlant.h"
#include "game/combat/BaseZombie.h"
#include "game/combat/ConvertBullet.h"
#include "game/combat/ZombieManager.h"
#include "game/core/PoolMgr.h"
#include "game/core/SingletonRegistry.h"
#include "game/data/GameDataMgr.h"
#include "game/data/StageMapUtils.h"
#include "game/resources/ABResMgr.h"
#include "tests/common/Harness.h"
#include "tests/game/combat/CombatTest.h"

namespace combat_test {
namespace {

using game::BasePlant;
using game::BaseZombie;

// Runs the game's real data in two stages. First it walks the plant and zombie tables, loads each
// row's template and follows plants to their bullets, the bullets' impacts and the converted
// bullets. Then it sets up a battle through the same managers the game uses, steps it frame by
// frame and notes which zombies were hurt. One log capture spans both stages, so an error logged
// while loading or fighting fails the test at the end.
class ShippedCombatTest : public ::testing::Test {
protected:
    // The member h is constructed before this body runs, so its world can take the data directory
    // here. The directory is set before the singletons are reset, so managers created afterwards
    // read the shipped tables.
    ShippedCombatTest() {
        RegisterTypes();
        h.World().SetDataDir(LAWNGUARD_TEST_DATA_DIR);
        game::SingletonRegistry::ResetAllForTests();
    }
    // The singletons are reset while h still exists, since members are destroyed only after this
    // body; what they hold of the world can still be released properly.
    ~ShippedCombatTest() override { game::SingletonRegistry::ResetAllForTests(); }

    // The callback writes to a local that is returned right after the call, so the load has to
    // deliver before LoadResAsync returns. The result is null if nothing was delivered.
    std::shared_ptr<engine::ObjectTemplate> Load(std::string_view bundle, std::string_view name) {
        std::shared_ptr<engine::ObjectTemplate> found;
        game::ABResMgr::Instance().LoadResAsync<engine::ObjectTemplate>(
            bundle, name, [&](std::shared_ptr<engine::ObjectTemplate> t) { found = std::move(t); },
            true);
        return found;
    }

    // The plant of the table id, put in (row, col) as the battle controller does.
    BasePlant* Plant(int plantId, int row, int col) {
        engine::GameObject* created = nullptr;
        game::PlantManager::Instance().CreatePlant(
            plantId, [&](engine::GameObject* o) { created = o; }, nullptr);
        // The plant comes through a callback that may need some frames, so the world is stepped
        // for up to 1 s. A null result makes the caller's assertion fail.
        if (!h.StepUntil([&] { return created != nullptr; }, 1.0)) return nullptr;
        created->SetPosition(game::StageMapUtils::SetPlantPos(row, col));
        auto* plant = created->GetComponent<BasePlant>();
        game::PlantManager::Instance().PutPlant(row, col, plant, nullptr);
        return plant;
    }

    // A zombie of the table id standing on the row's walking line at x, listed.
    BaseZombie* Zombie(int zombieId, int row, float x) {
        // The list is held by reference so that its size can be watched while stepping: growth
        // means the zombie has arrived, and the last entry is then the new one. Row 0 walks at y =
        // 2, row 4 at y = -2.
        auto& zombies = game::ZombieManager::Instance().Zombies();
        const size_t before = zombies.size();
        game::ZombieManager::Instance().CreateZombie(
            zombieId, nullptr, {x, 2.0f - static_cast<float>(row), 0.0f}, false, 111);
        if (!h.StepUntil([&] { return zombies.size() > before; }, 1.0)) return nullptr;
        BaseZombie* z = zombies.back().Get();
        z->row = row;
        return z;
    }

    // The zombie table's rows by id.
    static std::vector<std::shared_ptr<const game::ZombieInfo>> ZombieRows() {
        std::vector<std::shared_ptr<const game::ZombieInfo>> rows;
        for (const auto& [id, row] : game::GameDataMgr::Instance().zombieDataDic)
            rows.push_back(row);
        // Sorting by id fixes the order, so each kind gets the same row and x in every run,
        // whatever order the dictionary iterates in.
        std::sort(rows.begin(), rows.end(),
                  [](const auto& a, const auto& b) { return a->id < b->id; });
        return rows;
    }

    // The result is used without a null check: each zombie passed in needs an HpObj on itself or
    // below it.
    static int HpOf(const BaseZombie* z) {
        return z->Object().GetComponentInChildren<game::HpObj>(true)->hp;
    }

    // The frame length in seconds; the fight's 2000 frames make 40 s only with this value.
    testing_support::Harness h{0.02};
};

TEST_F(ShippedCombatTest, EveryCombatantLoadsCleanAndAShortFightPlays) {
    engine::LogCapture log;
    std::set<std::string> checked;
    // An ASSERT in here leaves just the lambda, not the test; `from` tells which plant or bullet
    // named the template.
    auto check = [&](const engine::Asset<engine::ObjectTemplate>& t, const std::string& from) {
        ASSERT_TRUE(t) << from << " names a template that does not load";
        // Plants may share a bullet, so a name already in the set is skipped. The set doubles as
        // the count of distinct bullets checked further down.
        if (!checked.insert(t->Name()).second) return;
        EXPECT_EQ(t->Errors(), 0) << t->Name();
        const engine::GameObject* root = t->Root();
        ASSERT_NE(root, nullptr) << t->Name();
        if (const auto* bullet = root->GetComponent<game::BaseBullet>()) {
            EXPECT_EQ(root->Tag(), "Bullet") << t->Name();
            if (bullet->boomObj) {
                EXPECT_EQ(bullet->boomObj->Errors(), 0) << t->Name();
            }
        }
    };
    for (const auto& row : game::GameDataMgr::Instance().plantData.Rows()) {
        auto plant = Load("prefab/plants", row->prefab);
        ASSERT_TRUE(plant) << row->prefab;
        EXPECT_EQ(plant->Errors(), 0) << row->prefab;
        const engine::GameObject* root = plant->Root();
        ASSERT_NE(root->GetComponent<BasePlant>(), nullptr) << row->prefab;
        if (const auto* attack = root->GetComponent<game::AttackPlant>()) {
            // An offset list shorter than the bullet list logs an error when the plant is put and
            // fires the rest from the plant's own position; shipped plants must not rely on that.
            EXPECT_GE(attack->bulletOffset.size(), attack->bullets.size()) << row->prefab;
            for (const auto& bullet : attack->bullets) {
                check(bullet, row->prefab);
                // The bullet a ConvertBullet names is in no plant's own list, so it is reached
                // through the converting one and counts toward the six.
                const auto* convert = bullet->Root()->GetComponent<game::ConvertBullet>();
                if (convert != nullptr && convert->buffBullet)
                    check(convert->buffBullet, bullet->Name());
            }
        }
    }
    EXPECT_EQ(checked.size(), 6u) << "the six bullets of the plants";
    for (const auto& row : ZombieRows()) {
        auto zombie = Load("prefab/zombies", row->resName);
        ASSERT_TRUE(zombie) << row->resName;
        EXPECT_EQ(zombie->Errors(), 0) << row->resName;
        EXPECT_NE(zombie->Root()->GetComponent<BaseZombie>(), nullptr) << row->resName;
    }

    // The fight: the plants in the first three columns, two of each zombie in the rows.
    const auto& plants = game::GameDataMgr::Instance().plantData.Rows();
    // Fills column by column: plant 7 goes to row 2, column 1. Three columns of five rows hold 15
    // plants.
    for (size_t i = 0; i < plants.size(); ++i) {
        ASSERT_NE(Plant(plants[i]->id, static_cast<int>(i % 5), static_cast<int>(i / 5)), nullptr)
            << plants[i]->prefab;
    }
    // The reference may go empty during the fight, so the kind and the starting HP are kept beside
    // it.
    struct Watched {
        engine::Ref<BaseZombie> zombie;
        std::string kind;
        int hp;
        bool hit = false;
    };
    std::vector<Watched> watched;
    int k = 0;
    for (const auto& row : ZombieRows()) {
        for (int n = 0; n < 2; ++n, ++k) {
            // k runs on across the kinds: zombie 7 stands in row 2 at x = 4.7. Rows repeat every 5
            // and the x values 4.0, 4.7 and 5.4 every 3, so the first 15 zombies get different
            // spots.
            BaseZombie* z = Zombie(row->id, k % 5, 4.0f + 0.7f * static_cast<float>(k % 3));
            ASSERT_NE(z, nullptr) << row->resName;
            watched.push_back({z, row->resName, HpOf(z)});
        }
    }
    for (int frame = 0; frame < 2000; ++frame) {  // 40 s
        h.Step();
        for (Watched& w : watched) {
            const BaseZombie* z = w.zombie.Get();
            // A hit is kept once seen, so a zombie that is gone later still counts. Checking every
            // frame matters because a dead zombie can leave before the 40 s are over.
            if (z != nullptr && !w.hit) w.hit = z->isDead || HpOf(z) < w.hp;
        }
    }
    std::set<std::string> kinds, hitKinds;
    for (const Watched& w : watched) {
        kinds.insert(w.kind);
        if (w.hit) hitKinds.insert(w.kind);
    }
    // One hit among a kind's two zombies is enough. Comparing sets makes a failure print the kinds
    // involved.
    EXPECT_EQ(hitKinds, kinds) << "every kind of zombie is hit";
    for (const char* bullet : {"BerryBullet", "EmberBullet", "FrostBullet", "PineconeBullet",
                               "FireflyBullet", "ThornBullet"}) {
        const auto* pool =
            game::PoolMgr::Instance().FindTemplatePool(std::string("prefab/component:") + bullet);
        // A pool is missing if its bullet was never requested. Created counts copies made, not
        // copies in use, so it can still be read after the bullets are back. A new plant bullet
        // needs adding to this list and to the count of six above.
        EXPECT_TRUE(pool != nullptr && pool->Created() > 0) << bullet << " never flew";
    }
    for (const engine::LogLine& line : log.Lines())
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

}  // namespace
}  // namespace combat_test
