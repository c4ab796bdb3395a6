// The newcomer's path through the real program, headless and scripted with --input: the first
// run shows the naming panel over the title, a typed name (Chinese and Latin) is stored; the
// next run opens on the title alone; the stage list opens, goes back, opens again, and a tap on
// stage 1 opens the battle scene with no launcher panel left over it.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/settings/SettingsStore.h"
#include "tests/common/TempDir.h"

extern char** environ;

namespace {

const std::string kProgram = LAWNGUARD_PROGRAM;

// Runs the program headless for `frames` frames with an input script; returns its exit code.
int RunGame(const testing_support::TempDir& user, const std::string& name, int frames,
            const std::string& script, const std::vector<std::string>& extra = {}) {
    const std::string input = (user.Path() / (name + ".txt")).string();
    std::ofstream(input) << script;
    std::vector<std::string> args = {kProgram,       "--headless",
                                     "--fixed-dt",   "0.0166667",
                                     "--data",       LAWNGUARD_TEST_DATA_DIR,
                                     "--user-dir",   user.Path().string(),
                                     "--frames",     std::to_string(frames),
                                     "--input",      input,
                                     "--screenshot", (user.Path() / (name + ".png")).string()};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, kProgram.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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
    ASSERT_EQ(RunGame(user, "battle-alone", 59, "", {"--scene", "GameScene"}), 0);
    const Image path = Load(user.Path() / "path.png");
    const Image battle = Load(user.Path() / "battle-alone.png");
    ASSERT_EQ(path.w, 1920);
    ASSERT_EQ(battle.w, 1920);
    for (int y = 40; y < 1080; y += 200)
        for (int x = 40; x < 1920; x += 300)
            EXPECT_NEAR(path.Brightness(x, y, 20), battle.Brightness(x, y, 20), 8.0)
                << x << "," << y;
}

}  // namespace
