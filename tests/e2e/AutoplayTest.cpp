// The bot through the real program, headless with a fixed frame time: from a fresh profile the
// default strategy wins stages 1 to 12 in order, its record replayed through --input prints the
// same lines, hash included, and the same run twice gives the same lines; the idle strategy loses
// every stage; the run refuses what does not go together and fails, with status 1 and a line
// saying why, when a stage cannot be played; and a paused game (the window away, or a time scale
// of 0) is left alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <pugixml.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/settings/SettingsStore.h"
#include "tests/common/ProgramRun.h"
#include "tests/common/TempDir.h"
#include "tests/common/TextFile.h"

namespace {

const std::string kProgram = LAWNGUARD_PROGRAM;

struct Outcome {
    int status = -1;
    std::string out;  // standard output
    std::string err;  // standard error (the log)
};

// Runs the program headless with a fixed frame time on the profile in `user`.
Outcome Play(const std::filesystem::path& user, std::vector<std::string> args) {
    static int serial = 0;
    const auto out = user.parent_path() / ("out" + std::to_string(++serial) + ".txt");
    const auto err = user.parent_path() / ("err" + std::to_string(serial) + ".txt");
    std::vector<std::string> all = {
        "--headless", "--fixed-dt", "0.02", "--data", LAWNGUARD_TEST_DATA_DIR,
        "--user-dir", user.string()};
    all.insert(all.end(), args.begin(), args.end());
    Outcome run;
    run.status = testing_support::RunProgram(kProgram, all, out, err);
    run.out = testing_support::ReadTextFile(out);
    run.err = testing_support::ReadTextFile(err);
    return run;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The zombies each stage's waves bring, from the shipped tables.
std::map<int, int> WaveZombiesByStage() {
    const std::filesystem::path data = LAWNGUARD_TEST_DATA_DIR;
    pugi::xml_document stages, waves;
    EXPECT_TRUE(stages.load_file((data / "StageData.xml").c_str()));
    EXPECT_TRUE(waves.load_file((data / "ZombieWavesData.xml").c_str()));
    std::map<int, int> perWave;
    for (const pugi::xpath_node& w : waves.select_nodes("//ZombieWavesInfo")) {
        const std::string list = w.node().attribute("zombies").as_string();
        perWave[w.node().attribute("id").as_int()] =
            static_cast<int>(std::count(list.begin(), list.end(), '_')) + 1;
    }
    std::map<int, int> count;
    for (const pugi::xpath_node& s : stages.select_nodes("//StageInfo")) {
        std::istringstream ids(s.node().attribute("zombieWaves").as_string());
        for (std::string id; std::getline(ids, id, '_');)
            count[s.node().attribute("id").as_int()] += perWave[std::stoi(id)];
    }
    return count;
}

// A profile that has passed `passed` stages and owns the plants won by then (1 .. passed + 3).
void SeedProfile(const std::filesystem::path& user, int passed) {
    engine::SettingsStore store(user);
    store.SetString("PlayerNameKey_1", "园丁");
    store.SetInt("PlayerStageId_1", passed);
    std::string plants;
    for (int id = 1; id <= passed + 3; ++id) {
        if (id > 1) plants += '_';
        plants += std::to_string(id);
    }
    store.SetString("PlayerPlantsKey_1", plants);
}

const std::regex kLine(
    R"(stage=(\d+) result=(won|lost) game_s=\d+\.\d\d sun_spent=(\d+) plants=(\d+) kills=(\d+) hash=[0-9a-f]{16})");

TEST(Autoplay, TheDefaultBotWinsEveryStageInOrderAndItsRecordReplaysTheSameLines) {
    testing_support::TempDir dir("lawnguard-autoplay");
    const auto record = dir.Path() / "campaign.txt";
    const Outcome bot = Play(dir.Path() / "bot",
                             {"--seed", "1", "--autoplay", "--stages", "1-12", "--record", record});
    ASSERT_EQ(bot.status, 0) << bot.err;
    const std::vector<std::string> lines = Lines(bot.out);
    ASSERT_EQ(lines.size(), 12u) << bot.out;
    const std::map<int, int> zombies = WaveZombiesByStage();
    for (int stage = 1; stage <= 12; ++stage) {
        const std::string& line = lines[static_cast<size_t>(stage - 1)];
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, kLine)) << line;
        EXPECT_EQ(std::stoi(m[1]), stage);
        EXPECT_EQ(m[2], "won") << line;
        EXPECT_GT(std::stoi(m[4]), 0) << line;
        EXPECT_GE(std::stoi(m[3]), 25 * std::stoi(m[4])) << line;  // nothing costs less than 25
        // Every zombie of the waves died on the lawn: the reward drops only then.
        EXPECT_EQ(std::stoi(m[5]), zombies.at(stage)) << line;
    }
    {
        engine::SettingsStore store(dir.Path() / "bot");
        EXPECT_EQ(store.GetInt("PlayerStageId_1", -1), 12);
        EXPECT_EQ(store.GetString("PlayerNameKey_1"), "园丁小机");  // named in the naming panel
    }

    // The record says how to replay it, and replaying it on a fresh profile prints the same.
    const std::vector<std::string> script = Lines(testing_support::ReadTextFile(record));
    ASSERT_FALSE(script.empty());
    EXPECT_EQ(script.front(), "# --seed 1 --fixed-dt 0.02 --stages 1-12");
    EXPECT_GT(script.size(), 100u);
    const Outcome replay = Play(dir.Path() / "replay",
                                {"--seed", "1", "--input", record.string(), "--stages", "1-12"});
    EXPECT_EQ(replay.status, 0) << replay.err;
    EXPECT_EQ(replay.out, bot.out);
}

TEST(Autoplay, TheSameSeedAndStepGiveTheSameLines) {
    testing_support::TempDir dir("lawnguard-autoplay");
    const Outcome first = Play(dir.Path() / "a", {"--seed", "7", "--autoplay", "--stages", "1-2"});
    const Outcome second = Play(dir.Path() / "b", {"--seed", "7", "--autoplay", "--stages", "1-2"});
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(Lines(first.out).size(), 2u);
    EXPECT_EQ(second.out, first.out);
}

TEST(Autoplay, TheIdleBotLosesEveryStage) {
    testing_support::TempDir dir("lawnguard-autoplay");
    SeedProfile(dir.Path() / "idle", 11);  // every stage listed
    const Outcome idle =
        Play(dir.Path() / "idle", {"--autoplay", "--strategy", "idle", "--stages", "1-12"});
    ASSERT_EQ(idle.status, 0) << idle.err;
    const std::vector<std::string> lines = Lines(idle.out);
    ASSERT_EQ(lines.size(), 12u) << idle.out;
    for (const std::string& line : lines) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, kLine)) << line;
        EXPECT_EQ(m[2], "lost") << line;
        EXPECT_EQ(m[4], "0") << line;  // it plants nothing
    }
}

TEST(Autoplay, WhatCannotBePlayedEndsTheRunWithAReason) {
    testing_support::TempDir dir("lawnguard-autoplay");
    // A fresh profile lists stage 1 only.
    const Outcome locked = Play(dir.Path() / "fresh", {"--autoplay", "--stages", "2"});
    EXPECT_EQ(locked.status, 1);
    EXPECT_NE(locked.err.find("stage 2 is not in the stage list"), std::string::npos) << locked.err;
    EXPECT_EQ(locked.out, "");

    // Cut short: the stages were not all played.
    const Outcome cut =
        Play(dir.Path() / "cut", {"--autoplay", "--stages", "1", "--frames", "200"});
    EXPECT_EQ(cut.status, 1);
    EXPECT_NE(cut.err.find("the run ended before stage 1 was decided"), std::string::npos)
        << cut.err;

    for (const std::vector<std::string>& refused : {std::vector<std::string>{"--strategy", "idle"},
                                                    {"--autoplay", "--stage", "1"},
                                                    {"--autoplay", "--scene", "Demo"},
                                                    {"--stages", "1-2", "--scene", "Demo"}}) {
        const Outcome r = Play(dir.Path() / "refused", refused);
        EXPECT_EQ(r.status, 2) << refused.front() << " " << refused[1];
        EXPECT_NE(r.err.find("lawnguard: "), std::string::npos) << r.err;
    }
}

TEST(Autoplay, APausedGameIsLeftAlone) {
    testing_support::TempDir dir("lawnguard-autoplay");
    // The window away for 10 s in the middle of the battle: the battle pauses, and the bot does
    // nothing until the window is back; then it plays on and wins.
    const auto focus = dir.Path() / "focus.txt";
    testing_support::WriteTextFile(focus, "2000 focus out\n2500 focus in\n");
    const auto played = dir.Path() / "played.txt";
    const Outcome away =
        Play(dir.Path() / "away", {"--seed", "1", "--autoplay", "--stages", "1", "--input",
                                   focus.string(), "--record", played.string()});
    EXPECT_EQ(away.status, 0) << away.err;
    EXPECT_NE(away.out.find("result=won"), std::string::npos) << away.out;
    int before = 0, during = 0, after = 0;
    for (const std::string& line : Lines(testing_support::ReadTextFile(played))) {
        if (line.empty() || line[0] == '#' || line.find("focus") != std::string::npos) continue;
        const long frame = std::stol(line);
        (frame < 2000 ? before : frame <= 2500 ? during : after)++;
    }
    EXPECT_GT(before, 10);
    EXPECT_EQ(during, 0);
    EXPECT_GT(after, 10);

    const auto record = dir.Path() / "paused.txt";
    // Paused from the start: the bot never acts, so nothing reaches the input.
    const Outcome paused = Play(dir.Path() / "p", {"--autoplay", "--time-scale", "0", "--frames",
                                                   "300", "--record", record.string()});
    EXPECT_EQ(paused.status, 1);  // and nothing was played
    EXPECT_EQ(Lines(testing_support::ReadTextFile(record)).size(), 1u)
        << testing_support::ReadTextFile(record);
}

}  // namespace
