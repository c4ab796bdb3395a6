// What the player is left with when the packaged data or the input is damaged, through the real
// program run headless on a copy of the data folder: a core bundle that cannot be opened, and
// tables the game cannot be played without, end the run with status 1, the fault logged once and
// the player's message (in the log, headless) said once; typed text that is not UTF-8 is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/settings/SettingsStore.h"
#include "game/core/FailureTexts.h"
#include "tests/common/ProgramRun.h"
#include "tests/common/TempDir.h"
#include "tests/common/TextFile.h"

namespace {

namespace fs = std::filesystem;

const std::string kProgram = LAWNGUARD_PROGRAM;
// The title's "btnBegin" in design space.
constexpr const char* kBegin = "960 802";

struct Outcome {
    int status = -1;
    std::string log;  // what the program wrote to stderr

    int Count(const std::string& text) const {
        int n = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++n;
        return n;
    }
    int Errors() const { return Count("[error]"); }
};

// A copy of the packaged data folder to damage.
class DataCopy {
public:
    DataCopy() { fs::copy(LAWNGUARD_TEST_DATA_DIR, Path(), fs::copy_options::recursive); }
    fs::path Path() const { return dir_.Path() / "data"; }
    fs::path User() const { return dir_.Path() / "user"; }

    // Replaces a file of the copy with `text`.
    void Write(const std::string& file, const std::string& text) const {
        fs::remove(Path() / file);
        std::ofstream(Path() / file, std::ios::binary) << text;
    }
    std::string Read(const std::string& file) const {
        std::ifstream in(Path() / file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // A stored player name, so the program opens on the title alone.
    void StoreName() const {
        engine::SettingsStore store(User());
        store.SetString("PlayerNameKey_1", "小明");
    }

    // Runs the program headless on the copy for `frames` frames with an input script.
    Outcome Run(int frames, const std::string& script = "") const {
        const std::string input = (dir_.Path() / "input.txt").string();
        const std::string errors = (dir_.Path() / "stderr.txt").string();
        std::ofstream(input) << script;
        Outcome o;
        o.status = testing_support::RunProgram(
            kProgram,
            {"--headless", "--fixed-dt", "0.0166667", "--data", Path().string(), "--user-dir",
             User().string(), "--frames", std::to_string(frames), "--input", input},
            {}, errors);
        o.log = testing_support::ReadTextFile(errors);
        return o;
    }

private:
    testing_support::TempDir dir_{"lawnguard-e2e-failure"};
};

TEST(DamagedData, AMissingUiBundleEndsTheRunWithOneMessage) {
    DataCopy data;
    fs::remove_all(data.Path() / "bundles" / "prefab" / "ui");
    const Outcome o = data.Run(120);
    EXPECT_EQ(o.status, 1) << o.log;
    EXPECT_EQ(o.Count("Bundle 'prefab/ui' cannot be opened"), 1) << o.log;
    EXPECT_EQ(o.Count(game::FailureTexts::kDamagedUi), 1) << o.log;
    EXPECT_EQ(o.Errors(), 2) << o.log;  // the fault and the player's message, nothing more
}

// The tables are read when the stage list first opens.
TEST(DamagedData, TablesThatCannotBeReadEndTheRunWithTheFaultLoggedOnce) {
    const struct {
        const char* what;
        std::string (*damage)(std::string shipped);
        const char* fault;
    } cases[] = {
        {"a plant id twice",
         [](std::string t) { return t.replace(t.find("id=\"2\""), 6, "id=\"1\""); },
         "配置表 PlantData.xml 中 id 1 重复"},
        {"not well-formed", [](std::string t) { return t.substr(0, t.find("</plantInfoList>")); },
         "PlantData.xml:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DataCopy data;
        data.Write("PlantData.xml", c.damage(data.Read("PlantData.xml")));
        data.StoreName();
        const Outcome o = data.Run(150, std::string("60 tap ") + kBegin + "\n");
        EXPECT_EQ(o.status, 1) << o.log;
        EXPECT_EQ(o.Count(c.fault), 1) << o.log;
        EXPECT_EQ(o.Count("Routine failed"), 0) << o.log;
        EXPECT_EQ(o.Count(game::FailureTexts::kDamagedTables), 1) << o.log;
        EXPECT_EQ(o.Errors(), 2) << o.log;
    }
}

// A typed name from a script that is not UTF-8 is refused with its line; no name is stored.
TEST(DamagedData, AScriptedNameThatIsNotUtf8IsRefusedAndNothingIsStored) {
    DataCopy data;
    const Outcome o = data.Run(80, "30 tap 960 560\n36 text \xE5\xB0\x8F\xE6\n44 tap 960 705\n");
    EXPECT_EQ(o.status, 0) << o.log;
    EXPECT_EQ(o.Count("input.txt:2: text is not valid UTF-8; line skipped"), 1) << o.log;
    EXPECT_EQ(o.Errors(), 1) << o.log;
    engine::SettingsStore store(data.User());
    EXPECT_FALSE(store.HasKey("PlayerNameKey_1"));
}

TEST(DamagedData, UndamagedDataRunsToTheEndWithoutAnError) {
    DataCopy data;
    data.StoreName();
    const Outcome o = data.Run(150, std::string("60 tap ") + kBegin + "\n");
    EXPECT_EQ(o.status, 0) << o.log;
    EXPECT_EQ(o.Errors(), 0) << o.log;
}

}  // namespace
