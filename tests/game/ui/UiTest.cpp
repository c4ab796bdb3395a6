/*
 * Prepares the surroundings a UI test runs in. On first use DataDir copies the game's data to a
 * temporary folder, adds the probe panel to the UI bundle and keeps a spare of the stage table;
 * later calls return the same folder. Each fixture registers the component types, points its own
 * world at that folder, resets the singletons and puts the stage table back. The folder is shared
 * between cases, and only StageData.xml is restored, so changes to other files in it would carry
 * over.
 */
#include "tests/game/ui/UiTest.h"

#include "engine/core/ComponentType.h"
#include "engine/render/RenderService.h"
#include "game/audio/RegisterAudio.h"
#include "game/core/PoolObj.h"
#include "game/core/SingletonRegistry.h"
#include "game/resources/RegisterResources.h"
#include "game/ui/RegisterUI.h"
#include "tests/common/TempDir.h"
#include "tests/common/TextFile.h"

namespace ui_test {
namespace {

// The objects named "Image" and "Label" carry working buttons, so only their names can keep them
// out of the registry. The two "dup" objects differ in kind, and the button sits under an inactive
// parent.
constexpr const char* kProbeTemplate = R"(<?xml version="1.0" encoding="utf-8"?>
<template>
  <object name="ProbePanel">
    <component type="RectTransform" sizeDelta="400 300"/>
    <component type="ProbePanel"/>
    <object name="btnGo" id="go">
      <component type="RectTransform" sizeDelta="100 40"/>
      <component type="Image"/>
      <component type="Button" targetGraphic="@go/Image"/>
      <object name="Text"><component type="RectTransform"/><component type="RichLabel" text="走"/></object>
    </object>
    <object name="Image">
      <component type="RectTransform"/><component type="Image"/><component type="Button"/>
    </object>
    <object name="Label">
      <component type="RectTransform"/><component type="Image"/><component type="Button"/>
    </object>
    <object name="dup">
      <component type="RectTransform"/><component type="RichLabel" text="first"/>
    </object>
    <object name="hidden" active="false">
      <object name="dup"><component type="RectTransform"/><component type="Image"/><component type="Button"/></object>
    </object>
    <object name="volume"><component type="RectTransform"/><component type="Slider"/></object>
    <object name="music"><component type="RectTransform"/><component type="Toggle" isOn="false"/></object>
    <object name="Title"><component type="RectTransform"/><component type="RichLabel" text="标题"/></object>
  </object>
</template>
)";

}  // namespace

void ProbePanel::Register() {
    engine::RegisterComponent<ProbePanel>("ProbePanel");
}

const std::filesystem::path& DataDir() {
    static testing_support::TempDir dir("lawnguard-ui-data");
    // A static initialiser, so the copying and editing run once per process, after the folder
    // object above has been created.
    static const bool made = [] {
        namespace fs = std::filesystem;
        fs::copy(LAWNGUARD_TEST_DATA_DIR, dir.Path(), fs::copy_options::recursive);
        const fs::path ui = dir.Path() / "bundles" / "prefab" / "ui";
        testing_support::WriteTextFile(ui / "ProbePanel.xml", kProbeTemplate);
        std::string index = testing_support::ReadTextFile(ui / "index.xml");
        // The new entry goes just before the closing tag, which the index must contain.
        const auto at = index.find("</bundle>");
        index.insert(at, "  <resource file=\"ProbePanel.xml\"/>\n");
        testing_support::WriteTextFile(ui / "index.xml", index);
        // Taken before a test can rewrite the table, so RestoreStages has the unchanged rows to
        // copy from.
        fs::copy_file(dir.Path() / "StageData.xml", dir.Path() / "StageData.shipped.xml");
        return true;
    }();
    (void)made;
    return dir.Path();
}

UiTest::UiTest() {
    engine::RegisterRenderComponents();
    game::PoolObj::Register();
    game::RegisterAudio();
    game::RegisterResources();
    game::RegisterUI();
    ProbePanel::Register();
    h.World().SetDataDir(DataDir());
    game::SingletonRegistry::ResetAllForTests();
    RestoreStages();
}

// The managers are reset in the destructor body because the harness, a member, is destroyed after
// it; the world still exists at this point.
UiTest::~UiTest() {
    game::SingletonRegistry::ResetAllForTests();
}

// The rows are inserted as they are, so they must be complete XML elements.
void UiTest::WriteStages(const std::string& rows) {
    testing_support::WriteTextFile(
        DataDir() / "StageData.xml",
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<StageData>\n  <stageInfoList>\n" + rows +
            "  </stageInfoList>\n</StageData>\n");
}

void UiTest::RestoreStages() {
    // The target already exists, and without overwrite_existing the copy would fail.
    std::filesystem::copy_file(DataDir() / "StageData.shipped.xml", DataDir() / "StageData.xml",
                               std::filesystem::copy_options::overwrite_existing);
}

std::vector<engine::GameObject*> UiTest::ChildrenNamed(engine::GameObject* parent,
                                                       const std::string& name) {
    std::vector<engine::GameObject*> out;
    if (parent == nullptr) return out;
    for (engine::GameObject* c : parent->Children()) {
        // A destroyed object can remain a child until the frame ends, so it is skipped here.
        if (c->Name() == name && !c->IsDestroying()) out.push_back(c);
    }
    return out;
}

}  // namespace ui_test
