// Bundles as the packer lays them out: the manifest's transitive dependency order, which files a
// bundle holds, and how a name and a type pick a file.
#include <gtest/gtest.h>

#include "engine/assets/BinaryAsset.h"
#include "engine/assets/Bundle.h"
#include "engine/assets/BundleManifest.h"
#include "engine/assets/ResourceLoader.h"
#include "tests/engine/assets/AssetsFixture.h"

namespace {

using assets_test::AssetsWorld;
using assets_test::Picture;
using Names = std::vector<std::string>;

TEST(BundleTest, ManifestListsTransitiveDependenciesBeforeTheirUsers) {
    AssetsWorld w;
    const engine::BundleManifest* manifest = w.Assets().Manifest();
    ASSERT_NE(manifest, nullptr);
    // "top" declares mid then base; base must still come first, once.
    EXPECT_EQ(manifest->Dependencies("top"), (Names{"base", "mid"}));
    // A diamond: both sides need "shared", which is opened once, before either.
    EXPECT_EQ(manifest->Dependencies("diamond"), (Names{"shared", "left", "right"}));
    EXPECT_EQ(manifest->Dependencies("base"), Names{});
    // An unknown bundle gives an empty list, the same as a bundle without dependencies; `Contains`
    // is what tells them apart.
    EXPECT_EQ(manifest->Dependencies("no/such/bundle"), Names{});
    EXPECT_TRUE(manifest->Contains("nested/inner"));
}

TEST(BundleTest, TheGameDataHoldsEveryGameBundle) {
    // Reads the game's own data folder instead of the fixtures, so this checks the packed game
    // itself.
    AssetsWorld w(testing_support::Harness::DataDir());
    const engine::BundleManifest* manifest = w.Assets().Manifest();
    ASSERT_NE(manifest, nullptr);
    for (const char* name : {"prefab/ui", "prefab/plants", "prefab/zombies", "prefab/component",
                             "icon", "audio/music", "audio/sound"}) {
        EXPECT_TRUE(manifest->Contains(name)) << name;
    }
    // The sound clips are packed where the lookup finds them.
    auto clip = w.Assets().LoadNow<engine::BinaryAsset>("audio/sound", "tap.ogg");
    ASSERT_NE(clip, nullptr);
    // Makes sure that there are four bytes to read below.
    ASSERT_GE(clip->bytes.size(), 4u);
    // Ogg data begins with the letters "OggS", so the file's real content was read and not just
    // its name found.
    EXPECT_EQ(std::string(clip->bytes.begin(), clip->bytes.begin() + 4), "OggS");
}

TEST(BundleTest, NestedBundlesKeepTheirOwnFiles) {
    std::string error;
    auto outer =
        engine::Bundle::Open("nested", assets_test::FixtureData() / "bundles/nested", error);
    ASSERT_NE(outer, nullptr) << error;
    // The whole set is compared, so files of the bundle "nested/inner" would show up as extras. An
    // ordinary subfolder such as "sub" does belong to the outer bundle.
    EXPECT_EQ(outer->Files(), (std::set<std::string, std::less<>>{"outer.txt", "sub/deep.txt"}));
    auto inner = engine::Bundle::Open("nested/inner",
                                      assets_test::FixtureData() / "bundles/nested/inner", error);
    ASSERT_NE(inner, nullptr) << error;
    EXPECT_TRUE(inner->Contains("inner.txt"));
}

TEST(BundleTest, NameAndTypePickTheFile) {
    // No `AssetsWorld` is built here to do this, and the loader of `Picture` cannot be found
    // before it is registered.
    assets_test::RegisterTestTypes();
    std::string error;
    auto pics = engine::Bundle::Open("pics", assets_test::FixtureData() / "bundles/pics", error);
    ASSERT_NE(pics, nullptr) << error;
    // The cases below keep raw pointers taken from these holders, so the holders have to live
    // until the loop ends.
    const auto picture = engine::ResourceLoaders::Find(typeid(Picture));
    const auto tmpl = engine::ResourceLoaders::Find(typeid(engine::ObjectTemplate));
    const auto text = engine::ResourceLoaders::Find(typeid(engine::TextAsset));
    ASSERT_TRUE(picture && tmpl && text);
    struct Case {
        const engine::ResourceLoader* loader;
        std::string name;
        std::string file;
    };
    // The loader's extensions limit what a name can pick. For "Only" a picture loader finds no
    // "Only.svg" and goes on to "Only.png", while the template loader finds nothing. The text
    // loader adds no extension, so "Leaf" alone fails where "Leaf.xml" works.
    const Case cases[] = {
        {picture.get(), "Leaf", "Leaf.svg"},  // the loader's first extension wins
        {picture.get(), "Leaf.png", "Leaf.png"},
        {picture.get(), "Only", "Only.png"},
        {picture.get(), "Leaf.xml", ""},  // a file of another type
        {tmpl.get(), "Leaf", "Leaf.xml"},
        {tmpl.get(), "Only", ""},
        {text.get(), "Leaf.xml", "Leaf.xml"},  // any file, by its exact name
        {text.get(), "Leaf", ""},
        {picture.get(), "leaf", ""},  // names are exact
        {picture.get(), "Missing", ""},
    };
    for (const Case& c : cases) {
        // An empty file name stands for no match.
        EXPECT_EQ(pics->Find(c.name, *c.loader), c.file) << c.loader->typeName << " " << c.name;
    }
}

TEST(BundleTest, DamagedIndexesAndManifestsAreRefusedWithTheReason) {
    engine::LogCapture log;
    engine::Log::SetConsoleEnabled(false);
    std::string error;
    // The index breaks off in the middle of a tag, so the bundle is refused as a whole and the
    // reason names the file.
    EXPECT_EQ(
        engine::Bundle::FromIndex("a", "/x", "<bundle name=\"a\"><resource", "a/index.xml", error),
        nullptr);
    EXPECT_NE(error.find("a/index.xml: not a readable bundle index"), std::string::npos) << error;
    // The index is well formed but names another bundle than the one asked for, which is refused
    // as well.
    EXPECT_EQ(engine::Bundle::FromIndex("a", "/x", "<bundle name=\"b\"/>", "a/index.xml", error),
              nullptr);
    EXPECT_NE(error.find("the index is of bundle 'b'"), std::string::npos) << error;
    // One bad entry does not spoil the bundle: "../up.txt" is logged and left out because it leads
    // outside the folder, and "ok.txt" remains, which makes one file.
    auto bundle = engine::Bundle::FromIndex(
        "a", "/x",
        "<bundle name=\"a\"><resource file=\"../up.txt\"/><resource file=\"ok.txt\"/></bundle>",
        "a/index.xml", error);
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(bundle->Files().size(), 1u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "refused: '../up.txt'"));

    // A readable file with the wrong root element is no manifest.
    EXPECT_FALSE(engine::BundleManifest::Parse("<nope/>", "m.xml", error));
    // Three entries are faulty: "a" depends on the undeclared "ghost" and on itself, and "../b" is
    // not an acceptable name. Each is dropped by itself, so the manifest still loads with "a"
    // alone and no dependencies.
    auto manifest = engine::BundleManifest::Parse(
        "<manifest><bundle name=\"a\"><dependency name=\"ghost\"/><dependency name=\"a\"/></bundle>"
        "<bundle name=\"../b\"/></manifest>",
        "m.xml", error);
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->Bundles(), Names{"a"});
    EXPECT_EQ(manifest->Dependencies("a"), Names{});
    // Dropped dependencies are reported in the log, not through `error`, because parsing went on.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "depends on 'ghost'"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "lists itself"));
    engine::Log::SetConsoleEnabled(true);
}

}  // namespace
