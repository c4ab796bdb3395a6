// The battle templates that ship in "prefab/plants" and "prefab/component" and the animator
// controllers of those bundles, loaded the way the game loads them: every template reads without
// a reported problem, every sprite and controller it names is there, and every controller file
// reads clean; every plant of the table carries what its role needs; bullets and effects keep the
// rules the battle relies on; and the lobber's pinecone reaches as far as its description says.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/app/EngineTypes.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Bundle.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichLabel.h"
#include "game/audio/RegisterAudio.h"
#include "game/battle/GameDef.h"
#include "game/battle/HpObj.h"
#include "game/battle/RegisterBattle.h"
#include "game/combat/AttackPlant.h"
#include "game/combat/BaseBullet.h"
#include "game/combat/BasePlant.h"
#include "game/combat/BaseZombie.h"
#include "game/combat/BulletBombEffect.h"
#include "game/combat/CombatUtils.h"
#include "game/combat/ConvertBullet.h"
#include "game/combat/RegisterCombat.h"
#include "game/combat/ZombieManager.h"
#include "game/core/PoolObj.h"
#include "game/core/SingletonRegistry.h"
#include "game/data/GameDataMgr.h"
#include "game/data/StageMapUtils.h"
#include "game/resources/RegisterResources.h"
#include "game/ui/RegisterUI.h"
#include "tests/common/Harness.h"
#include "tests/game/data/DataTest.h"

namespace {

constexpr const char* kBattleBundles[] = {"prefab/plants", "prefab/component"};
constexpr std::string_view kControllerSuffix = ".anim.xml";

bool EndsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// What each plant of the table carries beside BasePlant, by its role (assets/DATA_NOTES.md), and
// how many bullets a shooter's volley has.
struct PlantRole {
    int id;
    std::vector<std::string_view> behaviours;
    size_t bullets;
};
const PlantRole kRoles[] = {
    {1, {"AttackPlant"}, 1},
    {2, {"ProductionSun"}, 0},
    {3, {}, 0},
    {4, {"PotatoMine"}, 0},
    {5, {"ProductionSun"}, 0},
    {6, {"AttackPlant"}, 2},
    {7, {"AttackPlant"}, 1},
    {8, {"AttackPlant"}, 1},
    {9, {"BuffPlant"}, 0},
    {10, {"AttackPlant"}, 1},
    {11, {"AttackPlant"}, 1},
    {12, {}, 0},
    {13, {"AttackPlant"}, 2},
    {14, {"AttackPlant", "ProductionSun"}, 1},
    {15, {"AttackPlant"}, 4},
};
constexpr std::string_view kBehaviours[] = {"AttackPlant", "ProductionSun", "PotatoMine",
                                            "BuffPlant"};

bool Has(const engine::GameObject& o, std::string_view typeName) {
    const engine::ComponentType* type = engine::ComponentType::Find(typeName);
    if (type == nullptr) return false;
    return std::any_of(o.Components().begin(), o.Components().end(),
                       [&](const auto& c) { return type->isInstance(*c); });
}

// The state a trigger leads to from `from`, or -1.
int StateAfterTrigger(const engine::AnimatorController& c, int from, std::string_view trigger) {
    const int t = c.FindParameter(trigger);
    for (const engine::AnimatorTransition& tr : c.Transitions()) {
        if (tr.trigger == t && t >= 0 && (tr.from == from || tr.from < 0)) return tr.to;
    }
    return -1;
}

// Every object of a tree, the root first.
void ForEachObject(engine::GameObject& root, const std::function<void(engine::GameObject&)>& f) {
    f(root);
    for (engine::GameObject* child : root.Children())
        ForEachObject(*child, f);
}

void RegisterGameTypes() {
    engine::RegisterEngineTypes();
    game::PoolObj::Register();
    game::RegisterAudio();
    game::RegisterBattle();
    game::RegisterCombat();
    game::RegisterResources();
    game::RegisterUI();
}

class ShippedTemplatesTest : public ::testing::Test {
protected:
    ShippedTemplatesTest() {
        RegisterGameTypes();
        game::SingletonRegistry::ResetAllForTests();
    }
    ~ShippedTemplatesTest() override { game::SingletonRegistry::ResetAllForTests(); }

    // The templates of a bundle: its ".xml" files outside anim/, named without the extension.
    static std::vector<std::string> TemplateNames(const engine::Bundle& bundle) {
        std::vector<std::string> names;
        for (const std::string& file : bundle.Files()) {
            if (EndsWith(file, ".xml") && file.find('/') == std::string::npos) {
                names.push_back(file.substr(0, file.size() - 4));
            }
        }
        return names;
    }

    std::shared_ptr<engine::ObjectTemplate> Load(const std::string& bundle,
                                                 const std::string& name) {
        return engine::Assets::Of(h.World()).LoadNow<engine::ObjectTemplate>(bundle, name);
    }

    // The roots of the templates of "prefab/component" that carry component T.
    template <class T>
    std::vector<std::pair<std::string, T*>> ComponentTemplatesWith() {
        std::vector<std::pair<std::string, T*>> out;
        const auto bundle = data_test::OpenShippedBundle("prefab/component");
        if (!bundle) return out;
        for (const std::string& name : TemplateNames(*bundle)) {
            const auto tpl = Load("prefab/component", name);
            if (!tpl || !tpl->Root()) continue;
            kept_.push_back(tpl);
            if (T* c = tpl->Root()->GetComponent<T>()) out.emplace_back(name, c);
        }
        return out;
    }

    testing_support::Harness h;

private:
    std::vector<std::shared_ptr<engine::ObjectTemplate>> kept_;
};

TEST_F(ShippedTemplatesTest, EveryTemplateLoadsCleanWithItsArtAndControllers) {
    int templates = 0;
    for (const char* bundleName : kBattleBundles) {
        const auto bundle = data_test::OpenShippedBundle(bundleName);
        ASSERT_NE(bundle, nullptr);
        for (const std::string& name : TemplateNames(*bundle)) {
            SCOPED_TRACE(std::string(bundleName) + ":" + name);
            engine::LogCapture log;
            const auto tpl =
                engine::Assets::Of(h.World()).LoadNow<engine::ObjectTemplate>(bundleName, name);
            ASSERT_NE(tpl, nullptr);
            ASSERT_NE(tpl->Root(), nullptr);
            EXPECT_EQ(tpl->Errors(), 0);
            EXPECT_EQ(tpl->Root()->Name(), name) << "the root object is named like its template";
            ForEachObject(*tpl->Root(), [](engine::GameObject& o) {
                for (auto* renderer : o.GetComponents<engine::SpriteRenderer>()) {
                    EXPECT_TRUE(renderer->sprite) << o.Name() << " draws nothing";
                }
                for (auto* animator : o.GetComponents<engine::Animator>()) {
                    EXPECT_NE(animator->Controller(), nullptr)
                        << o.Name() << ": controller \"" << animator->controller << "\"";
                }
            });
            EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
            EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
            ++templates;
        }
    }
    EXPECT_GT(templates, 0) << "no battle templates were found in the bundles";
}

TEST_F(ShippedTemplatesTest, EveryControllerFileReadsClean) {
    int controllers = 0;
    for (const char* bundleName : kBattleBundles) {
        const auto bundle = data_test::OpenShippedBundle(bundleName);
        ASSERT_NE(bundle, nullptr);
        for (const std::string& file : bundle->Files()) {
            if (!EndsWith(file, kControllerSuffix)) continue;
            // Templates name controllers (and their sprites) by their path in the data folder.
            const std::string reference = "bundles/" + std::string(bundleName) + "/" + file;
            SCOPED_TRACE(reference);
            engine::LogCapture log;
            const auto controller = engine::AnimatorSystem::Of(h.World()).Controller(reference);
            ASSERT_NE(controller, nullptr);
            EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
            for (const engine::AnimatorState& state : controller->States()) {
                EXPECT_GT(state.length, 0.0f) << state.name;
                if (!state.frames) continue;
                for (const engine::Sprite& sprite : state.frames->sprites) {
                    EXPECT_TRUE(sprite) << state.name;
                }
            }
            ++controllers;
        }
    }
    EXPECT_GT(controllers, 0);
}

// A plant on the lawn is eaten through a collision contact (its collider is no trigger), draws and
// animates, shows a put effect, keeps its hit points on a label, and has the behaviours of its
// role; a shooter has one offset per bullet and an attack that fires; the mine arms.
TEST_F(ShippedTemplatesTest, EveryPlantOfTheTableCarriesWhatItsRoleNeeds) {
    const auto& plants = game::GameDataMgr::Instance().plantDataDic;
    EXPECT_EQ(plants.size(), std::size(kRoles)) << "a plant of the table has no role here";
    for (const PlantRole& role : kRoles) {
        ASSERT_TRUE(plants.contains(role.id)) << "plant " << role.id;
        const std::string prefab = plants.at(role.id)->prefab;
        SCOPED_TRACE(prefab);
        const auto tpl = Load("prefab/plants", prefab);
        ASSERT_TRUE(tpl && tpl->Root());
        const engine::GameObject& plant = *tpl->Root();
        EXPECT_EQ(plant.Tag(), game::GameDef::PlantTag);
        const auto* collider = plant.GetComponent<engine::BoxCollider2D>();
        ASSERT_NE(collider, nullptr);
        EXPECT_FALSE(collider->isTrigger);
        EXPECT_NE(plant.GetComponent<engine::SpriteRenderer>(), nullptr);
        const auto* base = plant.GetComponent<game::BasePlant>();
        ASSERT_NE(base, nullptr);
        EXPECT_TRUE(base->putEffect);
        for (std::string_view behaviour : kBehaviours) {
            const bool wanted = std::find(role.behaviours.begin(), role.behaviours.end(),
                                          behaviour) != role.behaviours.end();
            EXPECT_EQ(Has(plant, behaviour), wanted) << behaviour;
        }
        const engine::GameObject* label = plant.FindChild("HpLabel");
        ASSERT_NE(label, nullptr);
        EXPECT_NE(label->GetComponent<game::HpObj>(), nullptr);
        EXPECT_NE(label->GetComponent<engine::TextMesh>(), nullptr);

        auto* animator = plant.GetComponent<engine::Animator>();
        ASSERT_NE(animator, nullptr);
        const engine::AnimatorController* controller = animator->Controller();
        ASSERT_NE(controller, nullptr);
        const int rest = controller->DefaultState();
        if (const auto* attack = plant.GetComponent<game::AttackPlant>()) {
            EXPECT_EQ(attack->bullets.size(), role.bullets);
            EXPECT_EQ(attack->bulletOffset.size(), attack->bullets.size());
            for (const auto& bullet : attack->bullets) {
                ASSERT_TRUE(bullet);
                EXPECT_NE(bullet->Root()->GetComponent<game::BaseBullet>(), nullptr);
            }
            // "Atk" plays a state whose event fires the volley, and that state ends.
            const int shot = StateAfterTrigger(*controller, rest, game::AttackPlant::AttackTrigger);
            ASSERT_GE(shot, 0) << "no state for the trigger Atk";
            const engine::AnimatorState& state = controller->States()[shot];
            EXPECT_FALSE(state.loop);
            EXPECT_TRUE(std::any_of(state.events.begin(), state.events.end(),
                                    [](const auto& e) { return e.method == "ShootBullet"; }));
        }
        if (Has(plant, "PotatoMine")) {
            EXPECT_EQ(controller->States()[rest].name, "buried");
            const int armed = StateAfterTrigger(*controller, rest, "GrowUp");
            ASSERT_GE(armed, 0) << "no state for the trigger GrowUp";
            EXPECT_EQ(controller->States()[armed].name, "armed");
        }
    }
}

// A bullet is hit by zombies through a trigger contact (tagged "Bullet" for converting plants),
// and every one shows an impact effect that leaves by itself.
TEST_F(ShippedTemplatesTest, EveryBulletTriggersAndShowsAnImpactThatLeaves) {
    const auto bullets = ComponentTemplatesWith<game::BaseBullet>();
    EXPECT_GE(bullets.size(), 6u);
    for (const auto& [name, bullet] : bullets) {
        SCOPED_TRACE(name);
        const engine::GameObject& o = bullet->Object();
        EXPECT_EQ(o.Tag(), game::GameDef::BulletTag);
        const auto* collider = o.GetComponent<engine::BoxCollider2D>();
        ASSERT_NE(collider, nullptr);
        EXPECT_TRUE(collider->isTrigger);
        ASSERT_TRUE(bullet->boomObj) << "no impact effect";
        EXPECT_NE(bullet->boomObj->Root()->GetComponent<game::BulletBombEffect>(), nullptr)
            << bullet->boomObj->Name() << " would never leave";
    }
}

// An impact effect's animation is over before BulletBombEffect takes it away, so none is cut off
// mid-burst (and none lingers at full strength to its last frame).
TEST_F(ShippedTemplatesTest, EveryImpactAnimationEndsWithinItsLifetime) {
    const auto effects = ComponentTemplatesWith<game::BulletBombEffect>();
    EXPECT_GE(effects.size(), 6u);
    for (const auto& [name, effect] : effects) {
        SCOPED_TRACE(name);
        ForEachObject(effect->Object(), [&](engine::GameObject& o) {
            for (auto* animator : o.GetComponents<engine::Animator>()) {
                const engine::AnimatorController* controller = animator->Controller();
                ASSERT_NE(controller, nullptr);
                for (const engine::AnimatorState& state : controller->States()) {
                    EXPECT_FALSE(state.loop) << state.name;
                    EXPECT_LE(state.length, effect->destroyTime) << state.name;
                }
            }
        });
    }
}

// A converted bullet is created inside the converting plant: if it could be converted again, the
// same plant would turn it once more as its contact begins. So what a bullet becomes converts no
// further.
TEST_F(ShippedTemplatesTest, ConvertedBulletsConvertNoFurther) {
    int converting = 0;
    for (const auto& [name, convert] : ComponentTemplatesWith<game::ConvertBullet>()) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(convert->buffBullet);
        const engine::GameObject* into = convert->buffBullet->Root();
        ASSERT_NE(into, nullptr);
        EXPECT_NE(into->GetComponent<game::BaseBullet>(), nullptr);
        const auto* again = into->GetComponent<game::ConvertBullet>();
        EXPECT_TRUE(again == nullptr || !again->buffBullet) << into->Name() << " converts again";
        ++converting;
    }
    EXPECT_GT(converting, 0) << "no bullet converts at a fire converter";
}

// The reward panel shows the won plant's description in a box of its own: every description of the
// table fits it at the panel's size, without running past its bottom.
TEST_F(ShippedTemplatesTest, EveryPlantDescriptionFitsTheRewardPanel) {
    const auto panel = Load("prefab/ui", "GetNewPlantPanel");
    ASSERT_TRUE(panel && panel->Root());
    engine::GameObject* box = nullptr;
    ForEachObject(*panel->Root(), [&](engine::GameObject& o) {
        if (o.Name() == "Des") box = &o;
    });
    ASSERT_NE(box, nullptr);
    auto* des = box->GetComponent<engine::RichLabel>();
    const auto* rect = engine::RectTransform::Of(*box);
    ASSERT_TRUE(des && rect);
    for (const auto& plant : game::GameDataMgr::Instance().plantData.plantInfoList) {
        des->SetText(plant->des);
        const auto& lines = des->Layout();
        ASSERT_FALSE(lines.empty()) << plant->name;
        const float height = lines.front().top - (lines.back().top - lines.back().height);
        EXPECT_LE(height, rect->Size().y) << plant->name << ": " << lines.size() << " lines";
    }
}

// The lobber (弹弓松) fires its pinecone at a fixed 30° climb from its sling, which meets only the
// zombies whose colliders it crosses on the way up. With the shipped templates that is a zombie of
// its own row standing within two cells ahead (one chewing on a blocker right in front of it
// included); a farther one it flies over, and climbing on it can strike a zombie of the row above.
// Its description and DATA_NOTES say so.
struct LobCase {
    const char* what;
    int zombieRow;  // the lobber stands in row 2
    float ahead;    // the zombie's distance ahead of the lobber, in units (a cell is 0.8 wide)
    bool hit;
};

class LobberReachTest : public ::testing::TestWithParam<LobCase> {
protected:
    LobberReachTest() {
        RegisterGameTypes();
        game::SingletonRegistry::ResetAllForTests();
    }
    ~LobberReachTest() override { game::SingletonRegistry::ResetAllForTests(); }

    // A walker of the table at `x` on the walking line of `row`, on ZombieManager's list.
    game::BaseZombie* Walker(int row, float x) {
        auto& zombies = game::ZombieManager::Instance().Zombies();
        const size_t before = zombies.size();
        game::ZombieManager::Instance().CreateZombie(
            kWalker, nullptr, {x, 2.0f - static_cast<float>(row), 0.0f}, false, 111);
        if (!h.StepUntil([&] { return zombies.size() > before; }, 1.0)) return nullptr;
        game::BaseZombie* zombie = zombies.back().Get();
        zombie->row = row;
        return zombie;
    }

    static constexpr int kWalker = 1;  // 蹒跚者, 50 hit points
    static constexpr int kLobberRow = 2;
    testing_support::Harness h;
};

TEST_P(LobberReachTest, PineconeStrikesOnlyWhatItCrossesOnTheWayUp) {
    const LobCase& c = GetParam();
    const auto plantTemplate = engine::Assets::Of(h.World()).LoadNow<engine::ObjectTemplate>(
        "prefab/plants", "ConeSlingPlant");
    ASSERT_TRUE(plantTemplate && plantTemplate->Root());
    const auto* sling = plantTemplate->Root()->GetComponent<game::AttackPlant>();
    ASSERT_TRUE(sling && !sling->bullets.empty() && !sling->bulletOffset.empty());
    const engine::Vec3 lobber = game::StageMapUtils::SetPlantPos(kLobberRow, 2);

    game::BaseZombie* target = Walker(c.zombieRow, lobber.x + c.ahead);
    ASSERT_NE(target, nullptr);
    // The lobber shoots only while its own row has a zombie: one far down the row.
    if (c.zombieRow != kLobberRow) {
        ASSERT_NE(Walker(kLobberRow, 6.0f), nullptr);
    }

    engine::GameObject* cone =
        game::CombatUtils::Spawn(*sling->bullets[0], nullptr, lobber + sling->bulletOffset[0]);
    ASSERT_NE(cone, nullptr);
    cone->GetComponent<game::BaseBullet>()->InitInfo(kLobberRow);
    h.Advance(2.0);
    const int hp = target->Object().GetComponentInChildren<game::HpObj>(true)->hp;
    EXPECT_EQ(hp < 50, c.hit) << c.what << " (hit points " << hp << ")";
}

INSTANTIATE_TEST_SUITE_P(
    Shipped, LobberReachTest,
    ::testing::Values(LobCase{"right in front", 2, 0.5f, true},
                      LobCase{"chewing on a blocker one cell ahead", 2, 1.3f, true},
                      LobCase{"two cells ahead", 2, 1.6f, true},
                      LobCase{"two and a half cells ahead, flown over", 2, 2.0f, false},
                      LobCase{"far down the row, flown over", 2, 4.0f, false},
                      LobCase{"in the row above, right in front, passed under", 1, 0.4f, false},
                      LobCase{"in the row above, three cells ahead", 1, 2.4f, true}));

}  // namespace
