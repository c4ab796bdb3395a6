// The newcomer's path through the real program, headless and scripted with --input: the first
// run shows the naming panel over the title, a typed name (Chinese and Latin) is stored; the
// next run opens on the title alone; the stage list opens, goes back, opens again, and a tap on
// stage 1 opens the battle scene with no launcher panel left over it. And --stage N: the battle
// of a stage the profile has reached, its lawn drawn in two shades; other stages refused. And stage
// 1 lost by doing nothing, and won by a recorded play that ends on a stage list showing stage 2.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/settings/SettingsStore.h"
#include "tests/common/ProgramRun.h"
#include "tests/common/TempDir.h"
#include "tests/common/TextFile.h"

namespace {

const std::string kProgram = LAWNGUARD_PROGRAM;

// Runs the program with `args`; standard output goes to `out` when one is given.
int Spawn(const std::vector<std::string>& args, const std::filesystem::path& out = {}) {
    return testing_support::RunProgram(kProgram, args, out);
}

// Runs the program headless for `frames` frames with an input script; returns its exit code.
int RunGame(const testing_support::TempDir& user, const std::string& name, int frames,
            const std::string& script, const std::vector<std::string>& extra = {}) {
    const std::string input = (user.Path() / (name + ".txt")).string();
    std::ofstream(input) << script;
    std::vector<std::string> args = {"--headless",
                                     "--fixed-dt",
                                     "0.0166667",
                                     "--data",
                                     LAWNGUARD_TEST_DATA_DIR,
                                     "--user-dir",
                                     user.Path().string(),
                                     "--frames",
                                     std::to_string(frames),
                                     "--input",
                                     input,
                                     "--screenshot",
                                     (user.Path() / (name + ".png")).string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return Spawn(args);
}

struct Image {
    int w = 0, h = 0;
    std::vector<Uint8> rgba;
    // Mean brightness of a block of pixels.
    double Brightness(int x0, int y0, int size) const {
        double sum = 0;
        for (int y = y0; y < y0 + size; ++y)
            for (int x = x0; x < x0 + size; ++x) {
                const Uint8* p = &rgba[static_cast<size_t>((y * w + x) * 4)];
                sum += (p[0] + p[1] + p[2]) / 3.0;
            }
        return sum / (size * size);
    }
    // Mean colour of a block of pixels.
    std::array<double, 3> Colour(int x0, int y0, int size) const {
        std::array<double, 3> sum{};
        for (int y = y0; y < y0 + size; ++y)
            for (int x = x0; x < x0 + size; ++x) {
                const Uint8* p = &rgba[static_cast<size_t>((y * w + x) * 4)];
                for (int c = 0; c < 3; ++c)
                    sum[static_cast<size_t>(c)] += p[c];
            }
        for (double& v : sum)
            v /= size * size;
        return sum;
    }
};

Image Load(const std::filesystem::path& file) {
    Image image;
    SDL_Surface* raw = IMG_Load(file.c_str());
    if (raw == nullptr) return image;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    image.w = s->w;
    image.h = s->h;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
        image.rgba.insert(image.rgba.end(), row, row + s->w * 4);
    }
    SDL_FreeSurface(s);
    return image;
}

// Design-space places (1920×1080) of the controls the newcomer uses.
constexpr const char* kNameField = "960 560";
constexpr const char* kOk = "960 705";
constexpr const char* kBegin = "960 802";
constexpr const char* kBack = "116 81";
constexpr const char* kStage1 = "280 400";

// Two full-size screenshots show the same screen: blocks on a grid over the whole picture have
// the same brightness (animation and the frame a scene opened on differ by a few levels).
void ExpectSameScreen(const Image& a, const Image& b) {
    ASSERT_EQ(a.w, 1920);
    ASSERT_EQ(b.w, 1920);
    for (int y = 40; y < 1080; y += 200)
        for (int x = 40; x < 1920; x += 300)
            EXPECT_NEAR(a.Brightness(x, y, 20), b.Brightness(x, y, 20), 8.0) << x << "," << y;
}

TEST(NewcomerPath, NameOnFirstRunThenTitleStageListAndBattle) {
    testing_support::TempDir user("lawnguard-e2e-newcomer");

    // First run: the naming panel's veil darkens the title; the name is typed and confirmed.
    ASSERT_EQ(RunGame(user, "first-look", 30, ""), 0);
    ASSERT_EQ(
        RunGame(user, "naming", 100,
                std::string("30 tap ") + kNameField + "\n36 text 小明Lee\n44 tap " + kOk + "\n"),
        0);
    {
        engine::SettingsStore store(user.Path());
        EXPECT_EQ(store.GetString("PlayerNameKey_1"), "小明Lee");
    }

    // Second run: the title alone (no veil over it).
    ASSERT_EQ(RunGame(user, "second-look", 30, ""), 0);
    const Image veiled = Load(user.Path() / "first-look.png");
    const Image title = Load(user.Path() / "second-look.png");
    ASSERT_EQ(title.w, 1920);
    ASSERT_EQ(veiled.w, 1920);
    // The lawn in the bottom left corner and the sky at the top middle.
    EXPECT_GT(title.Brightness(20, 1000, 40), veiled.Brightness(20, 1000, 40) + 30);
    EXPECT_GT(title.Brightness(940, 40, 40), veiled.Brightness(940, 40, 40) + 30);

    // Stage list, back, again, stage 1: the battle scene, and nothing of the launcher over it.
    ASSERT_EQ(RunGame(user, "path", 260,
                      std::string("60 tap ") + kBegin + "\n100 tap " + kBack + "\n140 tap " +
                          kBegin + "\n200 tap " + kStage1 + "\n"),
              0);
    ASSERT_EQ(RunGame(user, "battle-alone", 59, "", {"--stage", "1"}), 0);
    ExpectSameScreen(Load(user.Path() / "path.png"), Load(user.Path() / "battle-alone.png"));
}

// The design-space pixel of a lawn cell's middle with the camera on the lawn (x -0.5, 180 design
// pixels a unit).
std::array<int, 2> CellPixel(int row, int col) {
    const double x = -4.1 + 0.8 * col;
    const double y = 1.8 - row;
    return {static_cast<int>(std::lround((x + 0.5) * 180 + 960)),
            static_cast<int>(std::lround(540 - y * 180))};
}

TEST(NewcomerPath, StageOptionOpensAReachedStagesBattleAndRefusesOthers) {
    testing_support::TempDir user("lawnguard-e2e-stage");
    // A fresh profile has reached stage 1 only.
    for (const std::string bad : {"2", "99", "0", "x"}) {
        EXPECT_EQ(RunGame(user, "refused", 5, "", {"--stage", bad}), 2) << bad;
    }
    ASSERT_EQ(RunGame(user, "stage1", 30, "", {"--stage", "1"}), 0);
    {
        engine::SettingsStore store(user.Path());
        EXPECT_EQ(store.GetString("PlayerNameKey_1"), "") << "nothing stored by opening a stage";
        EXPECT_EQ(store.GetInt("PlayerStageId_1", -1), -1);
    }
    // The lawn draws: its cells in the two shades of the art, alternating along a row and down
    // a column.
    const Image battle = Load(user.Path() / "stage1.png");
    ASSERT_EQ(battle.w, 1920);
    const std::array<double, 3> light{142, 214, 92};  // #8ED65C
    const std::array<double, 3> dark{103, 186, 69};   // #67BA45
    for (int row = 0; row < 5; ++row) {
        for (int col = 0; col < 9; ++col) {
            const auto [x, y] = CellPixel(row, col);
            const auto colour = battle.Colour(x - 10, y - 10, 20);
            const auto& want = (row + col) % 2 == 0 ? light : dark;
            for (size_t c = 0; c < 3; ++c) {
                EXPECT_NEAR(colour[c], want[c], 6.0) << "cell " << row << "," << col;
            }
        }
    }

    // Once stage 2 is passed, stage 3 opens.
    {
        engine::SettingsStore store(user.Path());
        store.SetInt("PlayerStageId_1", 2);
    }
    EXPECT_EQ(RunGame(user, "stage3", 5, "", {"--stage", "3"}), 0);
    EXPECT_EQ(RunGame(user, "stage4", 5, "", {"--stage", "4"}), 2);
}

// A newcomer picks the three starting cards for stage 1, starts, and then does nothing: the
// mowers go, the zombies reach the house, the defeat panel's button leads back to the stage
// list, and nothing is recorded (stage 2 is not listed, the plants are the starting ones).
TEST(NewcomerPath, DoingNothingLosesStageOneAndRecordsNothing) {
    testing_support::TempDir user("lawnguard-e2e-loss");
    ASSERT_EQ(RunGame(user, "naming", 100,
                      std::string("30 tap ") + kNameField + "\n36 text 小明\n44 tap " + kOk + "\n"),
              0);
    // The title's start button, stage 1, the three cards of the tray, the battle's start; from
    // then on the defeat panel's "返回关卡" is tapped every 2 s (taps on nothing before it shows).
    std::string script = std::string("60 tap ") + kBegin + "\n120 tap " + kStage1 +
                         "\n300 tap 102 283\n310 tap 208 283\n320 tap 314 283\n340 tap 790 636\n";
    for (int frame = 4000; frame < 12000; frame += 120)
        script += std::to_string(frame) + " tap 960 916\n";
    ASSERT_EQ(RunGame(user, "loss", 12000, script), 0);
    ASSERT_EQ(RunGame(user, "stage-list", 200, std::string("60 tap ") + kBegin + "\n"), 0);
    {
        engine::SettingsStore store(user.Path());
        EXPECT_EQ(store.GetInt("PlayerStageId_1", -1), -1) << "a defeat passes no stage";
        EXPECT_EQ(store.GetString("PlayerPlantsKey_1", "1_2_3"), "1_2_3");
        EXPECT_EQ(store.GetString("PlayerLastSelectPlantsKey_1"), "1_2_3") << "the hand is kept";
    }
    // The run ended on the stage list as a fresh look at it shows it: one entry, no battle left.
    ExpectSameScreen(Load(user.Path() / "loss.png"), Load(user.Path() / "stage-list.png"));
}

// A newcomer's stage 1 played to a win, replayed from a recorded script with its seed and step:
// naming, the three starting cards, planting and collecting sun, the reward card and the reward
// panel's button. The pass and the won plant are stored, and the stage list the run ends on shows
// stage 2 (the list of a fresh profile has grass where its entry stands).
TEST(NewcomerPath, PlayingStageOneToAWinUnlocksStageTwoAndTheRewardPlant) {
    testing_support::TempDir user("lawnguard-e2e-win");
    testing_support::TempDir newcomer("lawnguard-e2e-fresh");
    const std::filesystem::path script =
        std::filesystem::path(LAWNGUARD_SOURCE_DIR) / "tests/e2e/scripts/stage1_win.txt";
    ASSERT_EQ(
        Spawn({"--headless", "--fixed-dt", "0.02", "--seed", "1", "--data", LAWNGUARD_TEST_DATA_DIR,
               "--user-dir", user.Path().string(), "--input", script.string(), "--stages", "1",
               "--screenshot", (user.Path() / "won.png").string()},
              user.Path() / "won-line.txt"),
        0);
    const std::string line = testing_support::ReadTextFile(user.Path() / "won-line.txt");
    EXPECT_EQ(line.rfind("stage=1 result=won ", 0), 0u) << line;
    {
        engine::SettingsStore store(user.Path());
        EXPECT_EQ(store.GetInt("PlayerStageId_1", -1), 1);
        EXPECT_EQ(store.GetString("PlayerPlantsKey_1"), "1_2_3_4");
    }
    ASSERT_EQ(RunGame(newcomer, "fresh-list", 200,
                      std::string("30 tap ") + kNameField + "\n36 text 小明\n44 tap " + kOk +
                          "\n90 tap " + kBegin + "\n"),
              0);
    const Image won = Load(user.Path() / "won.png");
    const Image fresh = Load(newcomer.Path() / "fresh-list.png");
    ASSERT_EQ(won.w, 1920);
    ASSERT_EQ(fresh.w, 1920);
    // Stage 1's entry stands in both; stage 2's sign (its name board) only after the win.
    EXPECT_NEAR(won.Brightness(200, 490, 30), fresh.Brightness(200, 490, 30), 8.0);
    EXPECT_GT(std::abs(won.Brightness(600, 495, 30) - fresh.Brightness(600, 495, 30)), 30.0);
    // And stage 2 can be entered.
    EXPECT_EQ(RunGame(user, "stage2", 5, "", {"--stage", "2"}), 0);
}

}  // namespace
