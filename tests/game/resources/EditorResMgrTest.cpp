// Loads from the authoring folder: nothing without one (the shipped game), and with one the
// loader of the type reads the file, by its name or with the loader's extension, inside the folder.
#include <gtest/gtest.h>

#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/resources/EditorResMgr.h"
#include "tests/game/resources/ResourcesTest.h"

namespace {

using engine::TextAsset;
using game::EditorResMgr;

class EditorResMgrTest : public resources_test::ResourcesTest {};

TEST_F(EditorResMgrTest, ShippedBuildsHaveNoAuthoringFolderAndLoadNothing) {
    EditorResMgr& editor = EditorResMgr::Instance();
#ifdef NDEBUG
    EXPECT_TRUE(editor.rootPath.empty());
#endif
    editor.rootPath.clear();
    EXPECT_EQ(editor.LoadEditorRes<TextAsset>("notes/readme.txt"), nullptr);
}

TEST_F(EditorResMgrTest, ReadsFilesOfTheAuthoringFolderWithTheTypesLoader) {
    EditorResMgr& editor = EditorResMgr::Instance();
    editor.rootPath = (resources_test::FixtureData() / "resources").string() + "/";
    auto note = editor.LoadEditorRes<TextAsset>("notes/readme.txt");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text, "built-in note");
    EXPECT_EQ(editor.LoadEditorRes<TextAsset>("notes/readme.txt"), note);  // cached
    auto panel = editor.LoadEditorRes<engine::ObjectTemplate>("UI/Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Root()->Name(), "Panel");

    engine::LogCapture log;
    EXPECT_EQ(editor.LoadEditorRes<TextAsset>("../bundles/base/Note.txt"), nullptr);
    EXPECT_EQ(editor.LoadEditorRes<TextAsset>("notes/absent.txt"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "refused"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "notes/absent.txt"));
}

}  // namespace
