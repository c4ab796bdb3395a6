// The battle's fingerprint: the same state gives the same hash; a name, a position, a plant's hit
// points or the sun total changing anywhere in the battle changes it; what is kept across scene
// loads or lies inactive is not the battle's and leaves it alone.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/battle/HpObj.h"
#include "game/bot/BattleHash.h"
#include "game/combat/BasePlant.h"
#include "game/core/SingletonRegistry.h"
#include "tests/common/Harness.h"

namespace {

class BattleHashTest : public ::testing::Test {
protected:
    BattleHashTest() {
        game::SingletonRegistry::ResetAllForTests();
        engine::World& w = h.World();
        lawn = w.CreateObject("Lawn");
        plant = w.CreateObject("BerrySpitterPlant", lawn);
        plant->AddComponent<game::BasePlant>();
        label = w.CreateObject("HpLabel", plant);
        hp = label->AddComponent<game::HpObj>();
        hp->Init(60);
        label->SetActive(false);  // labels start hidden: the hit points still count
        ui = w.CreateObject("Canvas");
        w.DontDestroyOnLoad(ui);
        h.Step();
    }
    ~BattleHashTest() override { game::SingletonRegistry::ResetAllForTests(); }

    uint64_t Hash() { return game::BattleHash::Of(h.World()); }

    testing_support::Harness h;
    engine::GameObject* lawn = nullptr;
    engine::GameObject* plant = nullptr;
    engine::GameObject* label = nullptr;
    game::HpObj* hp = nullptr;
    engine::GameObject* ui = nullptr;
};

TEST_F(BattleHashTest, ABattleChangeShowsAndNothingElseDoes) {
    const uint64_t start = Hash();
    EXPECT_EQ(Hash(), start);
    EXPECT_EQ(game::BattleHash::Hex(start).size(), 16u);

    ui->SetPosition({3, 4, 0});  // kept across scene loads: not the battle's
    EXPECT_EQ(Hash(), start);
    engine::GameObject* pooled = h.World().CreateObject("PooledSun", lawn);
    pooled->SetActive(false);  // waiting in its pool
    EXPECT_EQ(Hash(), start);

    plant->SetPosition({0.8f, 0, 0});
    const uint64_t moved = Hash();
    EXPECT_NE(moved, start);
    hp->UpdateHp(-10);
    const uint64_t bitten = Hash();
    EXPECT_NE(bitten, moved);
    plant->SetName("TwinBerryPlant");
    EXPECT_NE(Hash(), bitten);
}

TEST(BattleHash, HexIsSixteenLowerCaseDigits) {
    EXPECT_EQ(game::BattleHash::Hex(0), "0000000000000000");
    EXPECT_EQ(game::BattleHash::Hex(0xABCDEF0123456789ull), "abcdef0123456789");
}

}  // namespace
