// Hit-point labels and their toggles: labels start hidden and follow only their own kind's
// toggle, the toggles' captions name what the next tap does, hit points never go below 0 and a
// label hides at 0, a dead plant's label comes back with a toggle while the plant still exists.
// And what every plant is: inert until put, then its put effect, collider and animator.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/battle/GameMain.h"
#include "game/battle/HpControl.h"
#include "game/battle/HpObj.h"
#include "game/battle/PlantManager.h"
#include "game/combat/BasePlant.h"
#include "game/core/EventCenter.h"
#include "game/data/SettingManager.h"
#include "tests/game/battle/BattleTest.h"

namespace battle_test {
namespace {

using game::E_EventType;
using game::HpControl;
using game::HpObj;

// Plants come from the plant manager, while zombie labels and toggles are assembled by hand from
// bare objects. The cases then tap, change hit points or raise events, and read back text,
// visibility and captions. The plant switch lives in the shared SettingManager: a label made later
// takes its first visibility from there, while labels that already exist are switched by an event.
// Tapping and creating both need frames to run before their result can be read.
class HitPointLabelTest : public BattleTest {
protected:
    // A plant of the table, created and run through its first frame.
    game::BasePlant* NewPlant(int id = kSprout) {
        game::BasePlant* plant = nullptr;
        // The callback writes to the local by reference, so the plant has to arrive within the two
        // steps below, before this function returns. If it never arrives, the result stays null.
        game::PlantManager::Instance().CreatePlant(
            id, [&](engine::GameObject* o) { plant = o->GetComponent<game::BasePlant>(); },
            nullptr);
        h.Step(2);
        return plant;
    }
    // A zombie's label: an HpObj with no BasePlant above it.
    HpObj* NewZombieLabel() {
        engine::GameObject* zombie = World().CreateObject("Zombie");
        engine::GameObject* label = World().CreateObject("HpLabel", zombie);
        // HpObj writes its text to the mesh on its own object, which is also where Text() reads
        // it.
        label->AddComponent<engine::TextMesh>();
        return label->AddComponent<HpObj>();
    }
    static HpObj* LabelOf(game::BasePlant* plant) {
        // The argument true includes inactive objects; without it a label that starts hidden would
        // not be found.
        return plant->Object().GetComponentInChildren<HpObj>(true);
    }
    static std::string Text(HpObj* label) {
        return label->Object().GetComponent<engine::TextMesh>()->text;
    }
    static bool Shown(HpObj* label) { return label->Object().ActiveSelf(); }

    HpControl* NewToggle(bool plantHp, engine::Vec3 at) {
        engine::GameObject* o = World().CreateObject(plantHp ? "PlantHp" : "ZombieHp");
        o->SetPosition(at);
        o->AddComponent<engine::SpriteRenderer>();
        // The collider is what a tap hits, so a toggle without one could not be pressed.
        o->AddComponent<engine::BoxCollider2D>()->size = {1.0f, 0.4f};
        auto* caption = World().CreateObject("Caption", o)->AddComponent<engine::TextMesh>();
        auto* toggle = o->AddComponent<game::HpControl>();
        // The kind and the caption are set before any frame runs, so the toggle's first frame
        // already finds both.
        toggle->plantHp = plantHp;
        toggle->tips = caption;
        return toggle;
    }
    static std::string Caption(game::HpControl* toggle) { return toggle->tips->text; }
};

TEST_F(HitPointLabelTest, LabelsStartHiddenAndEachToggleShowsOnlyItsKind) {
    LoadBattle();
    // The boxes are 1.0 wide, so this toggle spans x 2.5 to 3.5 and the next 3.7 to 4.7; a tap on
    // one centre cannot reach the other.
    HpControl* plantToggle = NewToggle(true, {3.0f, 2.7f, 0.0f});
    HpControl* zombieToggle = NewToggle(false, {4.2f, 2.7f, 0.0f});
    game::BasePlant* plant = NewPlant();
    HpObj* zombie = NewZombieLabel();
    h.Step();
    HpObj* plantLabel = LabelOf(plant);
    ASSERT_NE(plantLabel, nullptr);
    // Nothing here sets isPlant: the label works it out from whether a BasePlant stands above it.
    EXPECT_TRUE(plantLabel->isPlant);
    EXPECT_FALSE(zombie->isPlant);
    EXPECT_FALSE(Shown(plantLabel));
    EXPECT_FALSE(Shown(zombie));
    EXPECT_EQ(Caption(plantToggle), "显示植物HP");
    EXPECT_EQ(Caption(zombieToggle), "显示僵尸HP");

    Tap(plantToggle->Object().Position());
    h.Step();
    EXPECT_TRUE(game::SettingManager::Instance().plantHpShow);
    EXPECT_TRUE(Shown(plantLabel));
    EXPECT_FALSE(Shown(zombie));
    EXPECT_EQ(Caption(plantToggle), "隐藏植物HP");
    EXPECT_EQ(Caption(zombieToggle), "显示僵尸HP");
    EXPECT_TRUE(Playing("buttonclick.ogg"));

    // A label made while its kind shows is visible at once.
    game::BasePlant* later = NewPlant(kReed);
    EXPECT_TRUE(Shown(LabelOf(later)));

    Tap(zombieToggle->Object().Position());
    h.Step();
    EXPECT_TRUE(Shown(zombie));
    EXPECT_EQ(Caption(zombieToggle), "隐藏僵尸HP");

    Tap(plantToggle->Object().Position());
    h.Step();
    EXPECT_FALSE(game::SettingManager::Instance().plantHpShow);
    EXPECT_FALSE(Shown(plantLabel));
    EXPECT_FALSE(Shown(LabelOf(later)));
    EXPECT_TRUE(Shown(zombie));
    EXPECT_EQ(Caption(plantToggle), "显示植物HP");
}

TEST_F(HitPointLabelTest, HitPointsStopAtZeroAndTheLabelHidesThere) {
    HpObj* label = NewZombieLabel();
    h.Step();
    // Each Init is checked from the opposite visibility, shown and then hidden, so an Init that
    // forced either state would fail one of the two.
    label->ShowHp(true);
    label->Init(60);
    EXPECT_EQ(Text(label), "HP:60");
    EXPECT_TRUE(Shown(label)) << "Init leaves the visibility alone";
    label->ShowHp(false);
    label->Init(70);
    EXPECT_FALSE(Shown(label)) << "Init leaves the visibility alone";
    // The label has to be visible before the table runs, so that only reaching 0 can explain it
    // being hidden in the last row.
    label->ShowHp(true);

    struct Step {
        int add;
        int hp;
        bool shown;
    };
    // The rows build on each other from 70: 70 - 20 = 50, 50 + 0 = 50, 50 + 5 = 55, 55 - 55 = 0.
    // Reordering them changes the expected totals.
    const Step steps[] = {{-20, 50, true}, {0, 50, true}, {+5, 55, true}, {-55, 0, false}};
    for (const Step& s : steps) {
        EXPECT_EQ(label->UpdateHp(s.add), s.hp) << s.add;
        EXPECT_EQ(Text(label), "HP:" + std::to_string(s.hp));
        EXPECT_EQ(Shown(label), s.shown) << s.add;
    }
    label->Init(10);
    // 10 - 25 would be -15; the return value, the field and the text must all give 0.
    EXPECT_EQ(label->UpdateHp(-25), 0) << "below zero reads 0";
    EXPECT_EQ(label->hp, 0);
    EXPECT_EQ(Text(label), "HP:0");
}

TEST_F(HitPointLabelTest, ADeadPlantsLabelHidesAndComesBackWithTheToggleWhileItExists) {
    LoadBattle();
    // Set directly and before the plant exists, so the label is visible from its creation without
    // a tap.
    game::SettingManager::Instance().plantHpShow = true;
    game::BasePlant* plant = NewPlant();
    HpObj* label = LabelOf(plant);
    ASSERT_TRUE(Shown(label));
    plant->Dead(1.1f);  // the mine's delay: the object stays a while
    EXPECT_TRUE(plant->isDead);
    EXPECT_FALSE(Shown(label));
    EXPECT_FALSE(plant->Object().GetComponent<engine::BoxCollider2D>()->Enabled());
    // This case has no toggle object, so the event a toggle would cause is raised by hand.
    game::EventCenter::Instance().EventTrigger(E_EventType::E_PLANT_HP_SHOW, true);
    EXPECT_TRUE(Shown(label));
    // The reference turns false once the object is destroyed, whereas the plain plant pointer
    // would dangle after the wait.
    const engine::ObjectRef ref(&plant->Object());
    h.Advance(1.2);
    EXPECT_FALSE(ref) << "destroyed after its delay";
}

TEST_F(HitPointLabelTest, APlantIsInertUntilPutThenShowsItsPutEffect) {
    LoadBattle();
    game::BasePlant* plant = NewPlant();
    ASSERT_NE(plant, nullptr);
    EXPECT_EQ(plant->plantId, kSprout);
    EXPECT_EQ(Text(LabelOf(plant)), "HP:50");
    auto* box = plant->Object().GetComponent<engine::BoxCollider2D>();
    EXPECT_FALSE(box->Enabled()) << "a held plant cannot be touched";
    // More frames pass to show that the collider stays off until the put, not just during the
    // first frame.
    h.Step(3);
    EXPECT_FALSE(box->Enabled());
    EXPECT_TRUE(ObjectsNamed("TestPutEffect").empty());

    // The effect appears 0.3 below the plant's own position, (1.0, 1.0) giving (1.0, 0.7).
    // PutPlant does not move the plant: cell (2, 3) would have put it at (-1.6, -0.1).
    plant->Object().SetPosition({1.0f, 1.0f, 0.0f});
    game::PlantManager::Instance().PutPlant(2, 3, plant,
                                            game::GameMain::Instance()->plantNode.Get());
    EXPECT_TRUE(box->Enabled());
    const auto effects = ObjectsNamed("TestPutEffect");
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_NEAR(effects[0]->Position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(effects[0]->Position().y, 0.7f, 1e-5f);
    // 0.15 s is inside the effect's 0.2 s; the next 0.1 s brings the total to 0.25 s, past its
    // end.
    h.Advance(0.15);
    EXPECT_EQ(ObjectsNamed("TestPutEffect").size(), 1u);
    h.Advance(0.1);
    EXPECT_TRUE(ObjectsNamed("TestPutEffect").empty()) << "shown for 0.2 s";
}

}  // namespace
}  // namespace battle_test
