// ZombieManager: creation from the table (unknown ids, missing templates, the random row and entry
// point, a load that finishes after the battle was cleared), removal and its event, and the
// nearest-zombie query: its rules case by case, then against a plain scan of the list over many
// random crowds (the query goes through an index that must never change the answer).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/battle/GameDef.h"
#include "game/combat/BaseZombie.h"
#include "game/combat/ZombieManager.h"
#include "game/core/EventCenter.h"
#include "tests/game/combat/CombatTest.h"

namespace combat_test {
namespace {

using game::BaseZombie;
using game::ZombieManager;

ZombieManager& Manager() {
    return ZombieManager::Instance();
}

// The rule as written: the list in order, the strict 12-unit limit shrinking to the best so far.
BaseZombie* PlainScan(engine::Vec3 pos, int row) {
    BaseZombie* best = nullptr;
    float limit = game::GameDef::MapWidth;
    for (const auto& ref : Manager().Zombies()) {
        BaseZombie* z = ref.Get();
        if (z == nullptr || z->isDead || (row >= 0 && z->row != row)) continue;
        const float d = (z->Object().Position() - pos).Length();
        if (d < limit) {
            best = z;
            limit = d;
        }
    }
    return best;
}

class ZombieManagerTest : public CombatTest {};

TEST_F(ZombieManagerTest, CreationLooksUpTheTableAndPlacesTheZombie) {
    engine::LogCapture log;
    Manager().CreateZombie(99, nullptr, {}, false, 111);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "未找到僵尸配置id:99"));
    Manager().CreateZombie(kLost, nullptr, {}, false, 111);
    h.Advance(0.2);
    EXPECT_TRUE(Manager().Zombies().empty()) << "no row, or no template: nothing";

    World().Rng().Seed(7);
    for (int i = 0; i < 20; ++i)
        Manager().CreateZombie(kWalker, nullptr, {}, false, 111);
    Manager().CreateZombie(kWalker, nullptr, {1.0f, 9.0f, 0.0f}, false, 111);
    h.Step(2);
    ASSERT_EQ(Manager().Zombies().size(), 21u);
    bool rows[5] = {};
    for (size_t i = 0; i < 20; ++i) {
        const BaseZombie* z = Manager().Zombies()[i].Get();
        ASSERT_TRUE(z->row >= 0 && z->row < 5);
        rows[z->row] = true;
        const engine::Vec3 p = z->Object().Position();
        EXPECT_FLOAT_EQ(p.y, 2.0f - static_cast<float>(z->row)) << "its row's walking line";
        EXPECT_TRUE(p.x >= 4.7f && p.x <= 6.2f) << p.x;
    }
    EXPECT_TRUE(rows[0] && rows[1] && rows[2] && rows[3] && rows[4]);
    const BaseZombie* placed = Manager().Zombies()[20].Get();
    EXPECT_NEAR(placed->Object().Position().x, 1.0f, 0.011f) << "where it was asked for";
    EXPECT_FLOAT_EQ(placed->Object().Position().y, 9.0f);
    EXPECT_TRUE(placed->row >= 0 && placed->row < 5) << "a random row, whatever the position";
}

TEST_F(ZombieManagerTest, AZombieWhoseTemplateArrivesAfterTheClearIsNotCreated) {
    Manager().CreateZombie(kWalker, nullptr, {}, false, 111);
    Manager().ClearAllData();  // the scene switch, before the template has arrived
    h.Advance(0.2);
    EXPECT_TRUE(Manager().Zombies().empty());
    for (engine::GameObject* root : World().Roots())
        EXPECT_EQ(root->GetComponentInChildren<BaseZombie>(), nullptr);
}

TEST_F(ZombieManagerTest, RemovalRaisesTheEventWhenTheListEmpties) {
    std::vector<engine::Vec3> raised;
    game::EventCenter::Instance().AddEventListener<engine::Vec3>(
        game::E_EventType::E_MAP_ZOMBIES_DEAD,
        game::Callback<engine::Vec3>([&](engine::Vec3 at) { raised.push_back(at); }));
    BaseZombie* a = Spawn(kWalker, 0, 3.0f);
    BaseZombie* b = Spawn(kWalker, 1, 4.0f);
    Manager().RemoveZombie(a, true);
    Manager().RemoveZombie(a, false);
    EXPECT_TRUE(raised.empty());
    Manager().RemoveZombie(b, false);
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0], b->Object().Position());
}

TEST_F(ZombieManagerTest, NearestZombieRules) {
    EXPECT_EQ(Manager().GetMinDistanceZombie({}, -1), nullptr) << "empty list";
    BaseZombie* first = Spawn(kWalker, 1, 3.0f);    // (3, 1)
    BaseZombie* second = Spawn(kWalker, 1, -1.0f);  // (-1, 1): as far from (1, 1) as the first
    BaseZombie* other = Spawn(kWalker, 3, 1.0f);    // (1, -1)
    BaseZombie* far = Spawn(kWalker, 0, 13.0f);     // (13, 2)
    for (BaseZombie* z : {first, second, other, far})
        z->speed = 0.0f;
    h.Step();
    struct Case {
        const char* what;
        engine::Vec3 pos;
        int row;
        BaseZombie* expected;
    };
    const Case cases[] = {
        {"a tie goes to the earlier in the list", {1.0f, 1.0f, 0.0f}, 1, first},
        {"any row: the one of row 3 is nearer", {1.0f, 0.5f, 0.0f}, -1, other},
        {"row 1 only", {1.0f, -1.0f, 0.0f}, 1, first},
        {"a row without zombies", {1.0f, 1.0f, 0.0f}, 4, nullptr},
        {"exactly 12 away is too far", {1.0f, 2.0f, 0.0f}, 0, nullptr},
        {"just inside 12", {1.01f, 2.0f, 0.0f}, 0, far},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Manager().GetMinDistanceZombie(c.pos, c.row), c.expected) << c.what;
    first->Dead(false, true);
    EXPECT_EQ(Manager().GetMinDistanceZombie({1.0f, 1.0f, 0.0f}, 1), second) << "the dead are out";
}

TEST_F(ZombieManagerTest, NearestZombieAgreesWithAPlainScanOfTheList) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> ux(-6.0f, 8.0f), uy(-0.6f, 0.6f), uq(-8.0f, 10.0f);
    std::uniform_int_distribution<int> urow(-1, 5);
    for (int crowd : {1, 3, 40, 300, 2000}) {
        game::SingletonRegistry::ResetAllForTests();
        World().DestroySceneObjects();
        h.Step();
        for (int i = 0; i < crowd; ++i) {
            const int row = std::clamp(urow(rng), 0, 4);
            // Whole and half units make ties and exact limits common.
            const float x = std::round(ux(rng) * 2.0f) / 2.0f;
            Manager().CreateZombie(kTough, nullptr, {x, 2.0f - row + uy(rng), 0.0f}, false, 111);
        }
        h.Step(2);
        ASSERT_EQ(Manager().Zombies().size(), static_cast<size_t>(crowd));
        for (const auto& z : Manager().Zombies()) {
            z->row = static_cast<int>(std::lround(2.0f - z->Object().Position().y));
            if (std::uniform_int_distribution<int>(0, 9)(rng) == 0) z->row = 7;  // off the lawn
        }
        for (int frame = 0; frame < 30; ++frame) {
            BaseZombie* moved = nullptr;
            for (int q = 0; q < 40; ++q) {
                engine::Vec3 pos{std::round(uq(rng) * 2.0f) / 2.0f, uq(rng) / 2.0f, 0.0f};
                int row = q % 8 == 0 ? 7 : urow(rng) - (q % 3 == 0 ? 1 : 0);
                if (q == 21) {  // right where the moved one is now
                    pos = moved->Object().Position();
                    row = -1;
                }
                ASSERT_EQ(Manager().GetMinDistanceZombie(pos, row), PlainScan(pos, row))
                    << "crowd " << crowd << " frame " << frame << " query " << q;
                // Moved within the frame, after the index was built (by less than a unit: the
                // house door is the farthest anything moves a zombie in one frame); in a crowd
                // that is several of the index's cells.
                if (q == 20) {
                    moved = Manager().Zombies()[frame % crowd].Get();
                    const float dx = frame % 2 == 0 ? 0.7f : -0.7f;
                    moved->Object().SetPosition(moved->Object().Position() +
                                                engine::Vec3{dx, uy(rng), 0.0f});
                }
            }
            if (frame == 10 && crowd > 1) Manager().Zombies()[crowd / 2]->Dead(false, false);
            h.Step();  // they walk between the frames' queries
        }
    }
}

}  // namespace
}  // namespace combat_test
