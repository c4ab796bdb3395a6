// The shipped zombie templates and their art: every template of the zombie table loads from
// "prefab/zombies" without a problem, carries what the battle code looks for (tag, BaseZombie
// with its kind's speed, the hit-point label, the two effect children, a collider standing on the
// feet), and its controllers play idle, eat on "Atk" and die on "Die" with every frame present.
// The lawnmowers of the battle scene stand one per row at the lawn's left end.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/app/EngineTypes.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/ObjectTreeReader.h"
#include "game/battle/GameDef.h"
#include "game/battle/HpObj.h"
#include "game/battle/RegisterBattle.h"
#include "game/combat/BaseZombie.h"
#include "game/combat/CarItem.h"
#include "game/combat/RegisterCombat.h"
#include "game/combat/ZombieManager.h"
#include "game/core/SingletonRegistry.h"
#include "game/data/GameDataMgr.h"
#include "game/data/StageMapUtils.h"
#include "tests/common/Harness.h"

namespace {

using engine::GameObject;
using engine::LogLevel;

// Walking speeds of the kinds (world units per second); the table leaves speed to the templates.
const std::map<std::string, float> kSpeeds = {
    {"ShamblerZombie", 0.5f},   {"ScavengerZombie", 0.55f}, {"SprinterZombie", 1.1f},
    {"RustArmorZombie", 0.45f}, {"GluttonZombie", 0.5f},    {"MillstoneZombie", 0.25f},
};

// Heights above a zombie's walking line (its object's y). It stands with its feet this far below
// (where the row's plants have theirs); bullets of its row fly up to this high (a plant stands 0.1
// below the line and shoots from up to 0.3 above itself); the colliders of the plants of the row
// above (0.8 tall about their position, 0.9 above this line) begin here.
constexpr float kFeetBelowOrigin = 0.5f;
constexpr float kShotHeight = 0.3f;
constexpr float kRowAbovePlants = 0.5f;

// Every object of a tree, the root first.
void ForEachObject(GameObject& root, const std::function<void(GameObject&)>& f) {
    f(root);
    for (GameObject* child : root.Children())
        ForEachObject(*child, f);
}

class ShippedZombiesTest : public ::testing::Test {
protected:
    ShippedZombiesTest() {
        engine::RegisterEngineTypes();
        game::RegisterBattle();
        game::RegisterCombat();
        game::SingletonRegistry::ResetAllForTests();
    }
    ~ShippedZombiesTest() override { game::SingletonRegistry::ResetAllForTests(); }

    std::shared_ptr<engine::ObjectTemplate> Load(const std::string& name) {
        return engine::Assets::Of(h.World()).LoadNow<engine::ObjectTemplate>(
            game::ZombieManager::AbName, name);
    }

    // Steps until the animator is in `state` (it changes state in the frame after a parameter).
    bool ReachesState(engine::Animator& animator, const std::string& state) {
        return h.StepUntil([&] { return animator.IsInState(state); }, 0.5);
    }

    testing_support::Harness h;
};

TEST_F(ShippedZombiesTest, EveryTableZombieHasACompleteTemplate) {
    const auto& zombies = game::GameDataMgr::Instance().zombieDataDic;
    ASSERT_EQ(zombies.size(), kSpeeds.size());
    for (const auto& [id, info] : zombies) {
        SCOPED_TRACE(info->resName);
        engine::LogCapture log;
        const auto tmpl = Load(info->resName);
        ASSERT_NE(tmpl, nullptr);
        EXPECT_EQ(tmpl->Errors(), 0);
        GameObject* root = tmpl->Root();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->Name(), info->resName);
        EXPECT_EQ(root->Tag(), game::GameDef::ZombieTag);

        // The code tints the root's sprite: the whole body must be drawn there.
        ASSERT_NE(root->GetComponent<engine::SpriteRenderer>(), nullptr);

        const auto* zombie = root->GetComponent<game::BaseZombie>();
        ASSERT_NE(zombie, nullptr);
        ASSERT_TRUE(kSpeeds.contains(info->resName));
        EXPECT_FLOAT_EQ(zombie->speed, kSpeeds.at(info->resName));

        // Plants' colliders must give collision contacts and bullets' trigger contacts: not a
        // trigger itself, about half a cell wide, from the feet up through the height bullets
        // fly at, and clear of the plants of the row above.
        const auto* box = root->GetComponent<engine::BoxCollider2D>();
        ASSERT_NE(box, nullptr);
        EXPECT_FALSE(box->isTrigger);
        EXPECT_GE(box->size.x, 0.45f);
        EXPECT_LE(box->size.x, 0.65f);
        EXPECT_NEAR(box->offset.x, 0.0f, 1e-4f);
        EXPECT_NEAR(box->offset.y - box->size.y / 2, -kFeetBelowOrigin, 1e-4f);
        const float top = box->offset.y + box->size.y / 2;
        EXPECT_GE(top, kShotHeight);
        EXPECT_LE(top, kRowAbovePlants - 0.05f);

        GameObject* label = root->FindChild("HpLabel");
        ASSERT_NE(label, nullptr);
        EXPECT_NE(label->GetComponent<game::HpObj>(), nullptr);
        EXPECT_NE(label->GetComponentInChildren<engine::TextMesh>(true), nullptr);
        // Active in the template, so its listeners register; the label hides itself at wake.
        EXPECT_TRUE(label->ActiveSelf());

        for (const char* fx : {"FrostFx", "BurnFx"}) {
            GameObject* effect = root->FindChild(fx);
            ASSERT_NE(effect, nullptr) << fx;
            EXPECT_FALSE(effect->ActiveSelf()) << fx << " shows only while the state lasts";
            EXPECT_NE(effect->GetComponentInChildren<engine::SpriteRenderer>(true), nullptr) << fx;
        }
        // Every picture is there and every animator (the effects have their own) has its
        // controller.
        ForEachObject(*root, [](GameObject& o) {
            if (const auto* r = o.GetComponent<engine::SpriteRenderer>()) {
                EXPECT_TRUE(r->sprite) << o.Name() << " draws nothing";
            }
            if (auto* a = o.GetComponent<engine::Animator>()) {
                EXPECT_NE(a->Controller(), nullptr) << o.Name() << ": " << a->controller;
            }
        });
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    }
}

// The controllers on a live copy: the default state, eating while "Atk" is set and back, and the
// fall on "Die" (the code destroys a dead zombie 0.5 s later, so the clip must not be longer),
// which fades the body and its effects out.
TEST_F(ShippedZombiesTest, ControllersPlayTheStatesTheCodeAsksFor) {
    for (const auto& [name, speed] : kSpeeds) {
        SCOPED_TRACE(name);
        engine::LogCapture log;
        const auto tmpl = Load(name);
        ASSERT_NE(tmpl, nullptr);
        GameObject* zombie = tmpl->Instantiate(nullptr);
        ASSERT_NE(zombie, nullptr);
        auto* animator = zombie->GetComponent<engine::Animator>();
        ASSERT_NE(animator, nullptr);
        const engine::AnimatorController* controller = animator->Controller();
        ASSERT_NE(controller, nullptr);
        for (const auto& state : controller->States()) {
            ASSERT_TRUE(state.frames.has_value()) << state.name;
            for (const auto& frame : state.frames->sprites)
                EXPECT_TRUE(frame) << state.name;
        }
        const int die = controller->FindState("die");
        ASSERT_GE(die, 0);
        EXPECT_FALSE(controller->States()[die].loop);
        EXPECT_LE(controller->States()[die].length, 0.5f);

        h.Step();
        EXPECT_TRUE(animator->IsInState(game::BaseZombie::IdleAnim));
        animator->SetBool(game::BaseZombie::AttackAnim, true);
        EXPECT_TRUE(ReachesState(*animator, "eat"));
        animator->SetBool(game::BaseZombie::AttackAnim, false);
        EXPECT_TRUE(ReachesState(*animator, "idle"));

        for (const char* fx : {"FrostFx", "BurnFx"})
            zombie->FindChild(fx)->SetActive(true);
        animator->SetTrigger(game::BaseZombie::DeadAnim);
        EXPECT_TRUE(ReachesState(*animator, "die"));
        h.Advance(0.5);
        // The body and its effects have faded out.
        EXPECT_LT(zombie->GetComponent<engine::SpriteRenderer>()->color.a, 0.05f);
        const auto* flame =
            zombie->FindChild("BurnFx/Flame0")->GetComponent<engine::SpriteRenderer>();
        EXPECT_LT(flame->color.a, 0.05f);
        h.World().Destroy(zombie);
        h.Step();
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    }
}

// One mower per row at the left end of the lawn, on the row's walking line, a trigger for the
// zombies' colliders, and a controller that can be started.
TEST_F(ShippedZombiesTest, BattleSceneHasOneMowerPerRow) {
    engine::LogCapture log;
    GameObject* holder = h.World().CreateTemplateRoot("scene");
    const auto read = engine::ObjectTreeReader::ReadFile(
        h.World(), (testing_support::Harness::DataDir() / "scenes" / "GameScene.xml").string(),
        *holder);
    ASSERT_TRUE(read.parsed);
    EXPECT_EQ(read.errors, 0);
    GameObject* mowers = nullptr;
    for (GameObject* root : read.roots) {
        if (root->Name() == "Mowers") mowers = root;
    }
    ASSERT_NE(mowers, nullptr);
    ASSERT_EQ(mowers->Children().size(), static_cast<size_t>(game::StageMapUtils::ROW_MAX));
    for (int row = 0; row < game::StageMapUtils::ROW_MAX; ++row) {
        SCOPED_TRACE(row);
        GameObject* mower = mowers->Children()[row];
        EXPECT_NEAR(mower->Position().x, -5.0f, 1e-4f);
        EXPECT_NEAR(mower->Position().y, 2.0f - static_cast<float>(row), 1e-4f);
        const auto* car = mower->GetComponent<game::CarItem>();
        ASSERT_NE(car, nullptr);
        EXPECT_GT(car->speed, 1.0f);
        const auto* box = mower->GetComponent<engine::BoxCollider2D>();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isTrigger);
        // It must meet a zombie before that zombie reaches the house line.
        EXPECT_GT(-5.0f + box->offset.x + box->size.x / 2, game::GameDef::MapHouseX + 0.3f);
        auto* animator = mower->GetComponent<engine::Animator>();
        ASSERT_NE(animator, nullptr);
        const engine::AnimatorController* controller = animator->Controller();
        ASSERT_NE(controller, nullptr);
        EXPECT_GE(controller->FindParameter("Start"), 0);
        EXPECT_GE(controller->FindState("drive"), 0);
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
