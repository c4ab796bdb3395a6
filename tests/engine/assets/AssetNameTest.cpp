// Names that address files: which stay inside their folder, and the text forms of asset
// references.
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/AssetAddress.h"
#include "engine/assets/AssetPath.h"

namespace {

using engine::AssetAddress;
using engine::AssetPath;

TEST(AssetPathTest, OnlyNamesInsideTheirFolderAreSafe) {
    // The name is a `std::string` rather than a C string so that a zero byte in the middle can be
    // tested.
    struct Case {
        std::string name;
        bool safe;
    };
    // Backslashes and colons are refused too: on Windows they separate folders and name drives, so
    // "a\..\b" or "c:evil" could lead out of the folder there.
    const Case cases[] = {
        {"Shooter", true},
        {"tap.ogg", true},
        {"prefab/plants", true},
        {"UI/Canvas", true},
        {"art/leaf.v2.svg", true},
        {"..a", true},  // a name that merely starts with dots
        {"", false},
        {"..", false},
        {".", false},
        {"../secret", false},
        {"a/../../b", false},
        {"a/..", false},
        {"./a", false},
        {"a/./b", false},
        {"/etc/passwd", false},
        {"a//b", false},
        {"a/", false},
        {"a\\..\\b", false},
        {"C:/Windows", false},
        {"c:evil", false},
        {std::string("a\0b", 3), false},
        {"line\nbreak", false},
        {"tab\there", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AssetPath::IsSafe(c.name), c.safe) << "'" << c.name << "'";
    }
}

TEST(AssetPathTest, ExtensionIsTheLowerCasedSuffixOfTheLastSegment) {
    EXPECT_EQ(AssetPath::Extension("tap.ogg"), ".ogg");
    EXPECT_EQ(AssetPath::Extension("Art/Leaf.SVG"), ".svg");
    // The dot belongs to a folder, not to the last segment, so there is no extension.
    EXPECT_EQ(AssetPath::Extension("v1.2/Shooter"), "");
    // A leading dot marks a hidden file and does not begin an extension.
    EXPECT_EQ(AssetPath::Extension(".hidden"), "");
    // Only the part from the last dot on counts, so ".tar" is left out.
    EXPECT_EQ(AssetPath::Extension("a.tar.gz"), ".gz");
}

TEST(AssetAddressTest, ReadsBundleBuiltinAndBareForms) {
    // `current` is the bundle in which a bare name is looked up; `bundle` and `name` stay empty
    // for a text that must be refused.
    struct Case {
        std::string text;
        std::string current;
        bool ok;
        std::string bundle;
        std::string name;
    };
    // A bundle written before the colon wins over the current one: "icon:SunDaisy" read within
    // "prefab/ui" gives "icon". A bare "Shooter" within "prefab/plants" takes that bundle instead.
    // Both parts must stay inside their folder, and a second colon is refused.
    const Case cases[] = {
        {"prefab/plants:Shooter", "", true, "prefab/plants", "Shooter"},
        {"icon:SunDaisy", "prefab/ui", true, "icon", "SunDaisy"},
        {"Shooter", "prefab/plants", true, "prefab/plants", "Shooter"},
        {"builtin:UI/Canvas", "", true, "builtin", "UI/Canvas"},
        {"UI/Canvas", "builtin", true, "builtin", "UI/Canvas"},
        {"Shooter", "", false, "", ""},  // no bundle to resolve a bare name in
        {":Shooter", "x", false, "", ""},
        {"icon:", "x", false, "", ""},
        {"icon:../../etc/passwd", "", false, "", ""},
        {"../icon:SunDaisy", "", false, "", ""},
        {"../escape", "icon", false, "", ""},
        {"a:b:c", "", false, "", ""},
        {"/abs:x", "", false, "", ""},
    };
    for (const Case& c : cases) {
        const auto address = AssetAddress::Parse(c.text, c.current);
        // Stops at a mismatch, because the lines below read the address.
        ASSERT_EQ(address.has_value(), c.ok) << c.text;
        if (!address) continue;
        EXPECT_EQ(address->bundle, c.bundle) << c.text;
        EXPECT_EQ(address->name, c.name) << c.text;
        // The full form reads back to the same address from any file.
        EXPECT_EQ(AssetAddress::Parse(address->ToString(), "elsewhere"), address) << c.text;
    }
}

}  // namespace
