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
#include "engine/render/SpriteRenderer.h"
#include "game/audio/RegisterAudio.h"
#include "game/battle/RegisterBattle.h"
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

    testing_support::Harness h;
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

}  // namespace
