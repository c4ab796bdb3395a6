// The demo scene through the real program path: headless run of the main loop, --screenshot
// saved at the end (software renderer on an off-screen 1920×1080 surface), then real pixels of
// the PNG: the sky at a corner, the sun's colour at its centre, the title's text pixels, the
// cooling card's "_Progress" shade, and the front bramble turned red by the walker's contact
// (the walker's collider reaches it only while its animation lunges).
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "tests/common/TempDir.h"

namespace {

struct Png {
    SDL_Surface* surface = nullptr;
    explicit Png(const std::filesystem::path& file) {
        if (SDL_Surface* raw = IMG_Load(file.string().c_str())) {
            surface = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(raw);
        }
    }
    ~Png() {
        if (surface) SDL_FreeSurface(surface);
    }
    SDL_Color At(int x, int y) const {
        const auto* p = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }
};

bool Near(SDL_Color c, int r, int g, int b, int tolerance = 4) {
    return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance &&
           std::abs(c.b - b) <= tolerance;
}
int Brightness(SDL_Color c) {
    return c.r + c.g + c.b;
}

TEST(DemoSceneTest, HeadlessScreenshotShowsTheScene) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    testing_support::TempDir out{"lawnguard-demo"};
    testing_support::TempDir user{"lawnguard-demo-user"};
    const auto shot = out.Path() / "demo.png";
    engine::LogCapture cap;
    {
        engine::AppOptions options;
        options.headless = true;
        options.dataDir = LAWNGUARD_TEST_DATA_DIR;
        options.userDir = user.Path();
        options.frames = 30;
        options.fixedDt = 1.0 / 60.0;
        options.screenshot = shot.string();
        engine::Application app(options);
        ASSERT_EQ(
            app.Run([](engine::World& world) { ASSERT_TRUE(world.Scenes().LoadSceneNow("Demo")); }),
            0);
    }
    EXPECT_EQ(cap.Count(engine::LogLevel::Error), 0) << "the demo scene loads and draws cleanly";

    Png png(shot);
    ASSERT_NE(png.surface, nullptr) << "no screenshot at " << shot;
    ASSERT_EQ(png.surface->w, 1920);
    ASSERT_EQ(png.surface->h, 1080);
    // The camera's background (#9fd3f0) at the top-left corner.
    EXPECT_TRUE(Near(png.At(4, 4), 0x9f, 0xd3, 0xf0));
    // The sun token at world (3.9, 2.1): design (1662, 162), its solid centre #ffd23f.
    EXPECT_TRUE(Near(png.At(1662, 162), 0xff, 0xd2, 0x3f));
    // The white title text around world (0.4, 2.35), over the sky.
    int white = 0;
    for (int y = 70; y < 165; ++y) {
        for (int x = 690; x < 1380; ++x)
            white += Brightness(png.At(x, y)) > 740 ? 1 : 0;
    }
    EXPECT_GT(white, 3000);
    // The cooling card's shade covers its upper 60 %: darker than the same place on the ready
    // card beside it, and the lower part alike.
    EXPECT_LT(Brightness(png.At(132 - 55, 60)) + 60, Brightness(png.At(294 - 55, 60)));
    EXPECT_NEAR(Brightness(png.At(132 - 55, 205)), Brightness(png.At(294 - 55, 205)), 12);
    // The same place on the two brambles' bulbs: the plain one at world (-3.6, -1.45), the one
    // in contact at (1.45, -2.3), tinted (1, 0.45, 0.4): red kept, green and blue cut.
    const SDL_Color plain = png.At(312 - 25, 671 + 30), touched = png.At(1221 - 25, 824 + 30);
    EXPECT_GT(plain.g, 120);
    EXPECT_NEAR(touched.r, plain.r, 8);
    EXPECT_NEAR(touched.g, plain.g * 0.45, 10);
    EXPECT_NEAR(touched.b, plain.b * 0.4, 10);
}

}  // namespace
