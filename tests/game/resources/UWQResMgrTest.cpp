// Reading files of the data folder by request: text and bytes in a later frame, and the failures
// (missing file, a path leaving the folder, a kind it cannot read) going to the fail callback.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/resources/UWQResMgr.h"
#include "tests/game/resources/ResourcesTest.h"

namespace {

using game::UWQResMgr;

class UWQResMgrTest : public resources_test::ResourcesTest {};

TEST_F(UWQResMgrTest, ReadsTextAndBytesInALaterFrame) {
    std::string text;
    std::vector<unsigned char> bytes;
    int fails = 0;
    UWQResMgr::Instance().LoadRes<std::string>(
        "bundles/base/Note.txt", [&](std::string t) { text = std::move(t); }, [&] { ++fails; });
    UWQResMgr::Instance().LoadRes<std::vector<unsigned char>>(
        "resources/notes/readme.txt", [&](std::vector<unsigned char> b) { bytes = std::move(b); },
        [&] { ++fails; });
    EXPECT_TRUE(text.empty());
    h.Step();
    EXPECT_EQ(text, "base note");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "built-in note");
    EXPECT_EQ(fails, 0);
}

TEST_F(UWQResMgrTest, FailuresGoToTheFailCallback) {
    engine::LogCapture log;
    int fails = 0, successes = 0;
    for (const char* path : {"bundles/base/Absent.txt", "../outside.txt", "/etc/hostname"}) {
        UWQResMgr::Instance().LoadRes<std::string>(
            path, [&](std::string) { ++successes; }, [&] { ++fails; });
    }
    UWQResMgr::Instance().LoadRes<int>(
        "bundles/base/Note.txt", [&](int) { ++successes; }, [&] { ++fails; });
    UWQResMgr::Instance().LoadRes<std::string>("bundles/base/Absent.txt", {}, {});  // no callbacks
    EXPECT_EQ(fails, 0);
    h.Step(2);
    EXPECT_EQ(fails, 4);
    EXPECT_EQ(successes, 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Absent.txt"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "../outside.txt"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "text or bytes"));
}

}  // namespace
