#pragma once
// Fixture for the UI tests: a headless world on a copy of the packaged data folder (made once per
// run) whose bundle "prefab/ui" also holds the probe panel's template, the game's types
// registered, and no manager left over from an earlier case.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/ui/BasePanel.h"
#include "tests/common/Harness.h"

namespace ui_test {

// A panel that records what the manager and its controls tell it.
class ProbePanel : public game::BasePanel {
public:
    static void Register();
    int shows = 0;
    int hides = 0;
    std::vector<std::string> clicks;
    std::vector<std::pair<std::string, float>> sliders;
    std::vector<std::pair<std::string, bool>> toggles;

    void ShowMe() override { ++shows; }
    void HideMe() override { ++hides; }

    void Click(const std::string& name) { ClickBtn(name); }

protected:
    void ClickBtn(const std::string& btnName) override { clicks.push_back(btnName); }
    void SliderValueChange(const std::string& name, float value) override {
        sliders.emplace_back(name, value);
    }
    void ToggleValueChange(const std::string& name, bool value) override {
        toggles.emplace_back(name, value);
    }
};

// The data folder copy (the game's data plus "ProbePanel" in "prefab/ui").
const std::filesystem::path& DataDir();

class UiTest : public ::testing::Test {
protected:
    UiTest();
    ~UiTest() override;

    engine::World& World() { return h.World(); }
    // Replaces the stage table of the data copy (read at the next first table lookup).
    void WriteStages(const std::string& rows);
    // The stage table as shipped.
    void RestoreStages();

    // The panels under a layer object, by name.
    static std::vector<engine::GameObject*> ChildrenNamed(engine::GameObject* parent,
                                                          const std::string& name);

    testing_support::Harness h;
};

}  // namespace ui_test
