// A plant bitten by zombies: each bite takes its zombie's atk and flashes the plant for 0.3 s; a
// bite to exactly 0 kills at once without a flash; bites after death change nothing.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/battle/GameMain.h"
#include "game/battle/HpObj.h"
#include "game/battle/PlantManager.h"
#include "game/combat/BasePlant.h"
#include "game/combat/BaseZombie.h"
#include "tests/game/battle/BattleTest.h"

namespace battle_test {
namespace {

// Each test starts with one kSprout already put into row 2, column 2, and with pointers to its
// BasePlant, SpriteRenderer and HpObj. They are raw pointers, good only while the plant's object
// lives.
class PlantBiteTest : public BattleTest {
protected:
    void SetUp() override {
        LoadBattle();
        game::PlantManager::Instance().CreatePlant(
            kSprout, [&](engine::GameObject* o) { plant = o->GetComponent<game::BasePlant>(); },
            nullptr);
        // The callback fills `plant` while the frames step. The assertion ends SetUp on failure,
        // before the lines below dereference the pointer.
        h.Step(2);
        ASSERT_NE(plant, nullptr);
        game::PlantManager::Instance().PutPlant(2, 2, plant,
                                                game::GameMain::Instance()->plantNode.Get());
        sprite = plant->Object().GetComponent<engine::SpriteRenderer>();
        label = plant->Object().GetComponentInChildren<game::HpObj>(true);
    }
    // A standing zombie whose bites take `atk`.
    game::BaseZombie* Zombie(int atk) {
        engine::GameObject* o = World().CreateObject("Biter");
        o->SetPosition({3.5f, 0.0f, 0.0f});
        engine::GameObject* hp = World().CreateObject("HpLabel", o);
        hp->AddComponent<engine::TextMesh>();
        hp->AddComponent<game::HpObj>();
        auto* zombie = o->AddComponent<game::BaseZombie>();
        zombie->display = true;
        zombie->atk = atk;
        return zombie;
    }
    // White has a red of 1, so a red under 0.99 counts as the flash; the small gap leaves room for
    // rounding.
    bool Tinted() const { return sprite->color.r < 0.99f; }

    game::BasePlant* plant = nullptr;
    engine::SpriteRenderer* sprite = nullptr;
    game::HpObj* label = nullptr;
};

TEST_F(PlantBiteTest, EachBiteTakesItsZombiesAtkAndFlashesThePlant) {
    game::BaseZombie* small = Zombie(10);
    game::BaseZombie* big = Zombie(25);
    h.Step();
    // The damage comes from the zombie passed in: 50 − 10 = 40, then 40 − 25 = 15.
    plant->Injured(small);
    EXPECT_EQ(label->hp, 40);
    EXPECT_TRUE(Tinted());
    plant->Injured(big);
    EXPECT_EQ(label->hp, 15);
    // Both bites land at the same moment, so 0.2 s later the 0.3 s flash is still on, and after
    // 0.4 s it is over.
    h.Advance(0.2);
    EXPECT_TRUE(Tinted());
    h.Advance(0.2);
    EXPECT_FALSE(Tinted()) << "white again once the last flash is over";
    EXPECT_FALSE(plant->isDead);
}

TEST_F(PlantBiteTest, ABiteToExactlyZeroKillsWithoutAFlashAndLaterBitesAreIgnored) {
    game::BaseZombie* biter = Zombie(50);  // the sprout has 50
    h.Step();
    // Taken while the plant lives: after the last step `plant` and `label` point to destroyed
    // objects, and only this reference can still be asked.
    const engine::ObjectRef ref(&plant->Object());
    plant->Injured(biter);
    EXPECT_TRUE(plant->isDead);
    EXPECT_EQ(label->hp, 0);
    EXPECT_FALSE(Tinted());
    EXPECT_FALSE(label->Object().ActiveSelf());
    EXPECT_FALSE(plant->Object().GetComponent<engine::BoxCollider2D>()->Enabled())
        << "the eating zombies' contacts end";
    plant->Injured(biter);  // the same frame, before the object goes
    // Another 50 would take the label to −50 if death did not stop it.
    EXPECT_EQ(label->hp, 0);
    EXPECT_FALSE(Tinted());
    h.Step();
    EXPECT_FALSE(ref) << "destroyed at the end of the frame";
    EXPECT_FALSE(game::PlantManager::Instance().GetPutPlant(2, 2));
}

}  // namespace
}  // namespace battle_test
