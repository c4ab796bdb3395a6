// The battle templates that ship in "prefab/plants" and "prefab/component" and the animator
// controllers of those bundles, loaded the way the game loads them: every template reads without
// a reported problem, every sprite and controller it names is there, and every controller file
// reads clean.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/app/EngineTypes.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Bundle.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/audio/RegisterAudio.h"
#include "game/battle/GameDef.h"
#include "game/battle/RegisterBattle.h"
#include "game/combat/BaseBullet.h"
#include "game/combat/BulletBombEffect.h"
#include "game/combat/ConvertBullet.h"
#include "game/combat/RegisterCombat.h"
#include "game/core/PoolObj.h"
#include "game/core/SingletonRegistry.h"
#include "game/resources/RegisterResources.h"
#include "game/ui/RegisterUI.h"
#include "tests/common/Harness.h"

namespace {

constexpr const char* kBattleBundles[] = {"prefab/plants", "prefab/component"};
constexpr std::string_view kControllerSuffix = ".anim.xml";

bool EndsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// Every object of a tree, the root first.
void ForEachObject(engine::GameObject& root, const std::function<void(engine::GameObject&)>& f) {
    f(root);
    for (engine::GameObject* child : root.Children())
        ForEachObject(*child, f);
}

class ShippedTemplatesTest : public ::testing::Test {
protected:
    ShippedTemplatesTest() {
        engine::RegisterEngineTypes();
        game::PoolObj::Register();
        game::RegisterAudio();
        game::RegisterBattle();
        game::RegisterCombat();
        game::RegisterResources();
        game::RegisterUI();
        game::SingletonRegistry::ResetAllForTests();
    }
    ~ShippedTemplatesTest() override { game::SingletonRegistry::ResetAllForTests(); }

    static std::shared_ptr<const engine::Bundle> OpenBundle(const std::string& name) {
        std::string error;
        auto bundle = engine::Bundle::Open(
            name, testing_support::Harness::DataDir() / "bundles" / name, error);
        EXPECT_NE(bundle, nullptr) << name << ": " << error;
        return bundle;
    }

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
        const auto bundle = OpenBundle("prefab/component");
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
        const auto bundle = OpenBundle(bundleName);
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
        const auto bundle = OpenBundle(bundleName);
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

}  // namespace
