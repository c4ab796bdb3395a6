// Text: measuring with the game's font, world-space text drawn and cached, the missing-font
// fallback; and the UI draw list: passes drawn after the world, clips, partial fills, rotation,
// and a failing pass that does not stop the frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TextRenderer.h"
#include "tests/common/Harness.h"
#include "tests/common/TempDir.h"
#include "tests/engine/render/RenderTestKit.h"

namespace {

using render_test::Near;

// The box around every pixel brighter than `threshold` in the region, or w = 0 when none.
struct Box {
    // The starting box is inside out, so the first lit pixel replaces all four edges through min
    // and max, and count stays 0 when nothing is lit.
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1, count = 0;
    // Both edges are inside the box, hence the + 1: x0 = 3 and x1 = 5 make a width of 3.
    int Width() const { return count ? x1 - x0 + 1 : 0; }
};
// Scans the half-open region from (x0, y0) up to but not including (x1, y1). Red, green and blue
// must all exceed the threshold, so white text counts and pure red text does not.
Box LitPixels(const engine::OffscreenRenderer& t, int x0, int y0, int x1, int y1,
              int threshold = 128) {
    Box b;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const auto p = t.Pixel(x, y);
            if (p.r > threshold && p.g > threshold && p.b > threshold) {
                b.x0 = std::min(b.x0, x);
                b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x);
                b.y1 = std::max(b.y1, y);
                ++b.count;
            }
        }
    }
    return b;
}

TEST(TextRendererTest, MeasuresWithTheGamesFont) {
    testing_support::Harness h;  // the packaged data folder, with the font the build copied
    auto& text = engine::TextRenderer::Of(h.World());
    ASSERT_TRUE(text.HasFont());
    EXPECT_EQ(text.Measure("", 40).x, 0.0f);

    // Two glyphs at size 40 come to about 80, which the bounds of 60 and 88 bracket.
    const engine::Vec2 cjk = text.Measure("植物", 40);
    EXPECT_GT(cjk.x, 60.0f);  // CJK glyphs are about one em wide each
    EXPECT_LT(cjk.x, 88.0f);
    EXPECT_GT(cjk.y, 36.0f);

    EXPECT_LT(text.Measure("HP:100", 40).x, text.Measure("HP:1000", 40).x);
    // With the third argument set, the same text may come out as wide or wider, but not narrower.
    EXPECT_GE(text.Measure("HP:100", 40, true).x, text.Measure("HP:100", 40).x);
    // Width follows the size: the text at 20, doubled, must come within a tenth of the text at 40.
    const float half = text.Measure("阳光 150", 20).x, full = text.Measure("阳光 150", 40).x;
    EXPECT_NEAR(half * 2.0f, full, full * 0.1f);

    // A line break adds one line height, and the width is that of the widest line: here the
    // second, "HP:100", against "HP" alone.
    const engine::Vec2 one = text.Measure("HP", 30), two = text.Measure("HP\nHP:100", 30);
    EXPECT_NEAR(two.y - one.y, text.LineHeight(30), 1.0f);
    EXPECT_GT(two.x, one.x);
}

TEST(TextRendererTest, WithoutTheFontTextIsEstimatedAndNotDrawn) {
    testing_support::TempDir empty{"lawnguard-nofont"};
    testing_support::Harness h;
    // The world is pointed at a folder without a font before the text renderer is first asked for
    // here.
    h.World().SetDataDir(empty.Path());
    render_test::AddMainCamera(h.World());
    engine::LogCapture cap;
    engine::Log::SetConsoleEnabled(false);
    auto& text = engine::TextRenderer::Of(h.World());
    EXPECT_GT(text.Measure("HP:100", 30).x, 0.0f);
    EXPECT_GT(text.Measure("HP:100", 30).y, 0.0f);
    auto* label = h.World().CreateObject("Label")->AddComponent<engine::TextMesh>();
    label->text = "HP:100";
    engine::OffscreenRenderer target;
    // Two frames, on top of the two measurements above, show that the missing font is reported
    // once and not at each use.
    target.Render(h.World());
    target.Render(h.World());
    engine::Log::SetConsoleEnabled(true);
    EXPECT_EQ(cap.Count(engine::LogLevel::Error, "wqy-microhei.ttc"), 1);
    // The region is centred on (960, 540), where the label would appear if it were drawn.
    EXPECT_EQ(LitPixels(target, 700, 440, 1220, 640).count, 0);
}

TEST(TextMeshTest, WorldTextIsDrawnAlignedAndCached) {
    testing_support::Harness h;
    render_test::AddMainCamera(h.World());
    auto* label = h.World().CreateObject("Label")->AddComponent<engine::TextMesh>();
    label->text = "草坪卫士";
    label->size = 0.5f;  // 90 design pixels per em
    engine::OffscreenRenderer target;
    target.Render(h.World());
    const Box centred = LitPixels(target, 660, 440, 1260, 640);
    // Checked with ASSERT because an empty box still holds its starting edges, and the width and
    // centre computed below would mean nothing.
    ASSERT_GT(centred.count, 500);
    // Measured at 90 because that is what the label's size of 0.5 comes to in pixels.
    const float measured = engine::TextRenderer::Of(h.World()).Measure("草坪卫士", 90).x;
    EXPECT_NEAR(centred.Width(), measured, measured * 0.15f);
    EXPECT_NEAR((centred.x0 + centred.x1) * 0.5f, 960.0f, 12.0f);
    EXPECT_NEAR((centred.y0 + centred.y1) * 0.5f, 540.0f, 15.0f);

    label->alignment = engine::TextAlign::Left;  // starts at the object's position
    target.Render(h.World());
    // The region now reaches to x = 1660: four glyphs of about 90 pixels start near 960 and run to
    // about 1320, past the edge used for the centred text.
    const Box left = LitPixels(target, 660, 440, 1660, 640);
    // The object sits at x = 960 on the target. The first lit column may be up to two pixels
    // before that or 14 after it.
    EXPECT_GE(left.x0, 958);
    EXPECT_LT(left.x0, 975);

    // Taken after the alignment change has been drawn, so the counts below are measured from a
    // settled state.
    const uint64_t rasters = target.RasterCount();
    target.Render(h.World());
    EXPECT_EQ(target.RasterCount(), rasters) << "unchanged text is not rendered again";
    label->SetText("草坪");
    target.Render(h.World());
    // New text costs exactly one more raster.
    EXPECT_EQ(target.RasterCount(), rasters + 1);

    label->color = {1, 0, 0, 1};
    target.Render(h.World());
    EXPECT_EQ(target.RasterCount(), rasters + 1) << "a colour change reuses the texture";
    // Red text has no green or blue, so it fails the brightness test in LitPixels; a count of 0
    // shows that the white text is gone.
    EXPECT_EQ(LitPixels(target, 660, 440, 1660, 640).count, 0);
    EXPECT_GT(LitPixels(target, 660, 440, 1660, 640, -1).count, 0);
}

// Gives each test a world with a camera and a white backdrop, plus a target to render it into. The
// target is declared after the harness and so is destroyed before the world it has drawn.
class DrawListTest : public ::testing::Test {
protected:
    void SetUp() override {
        render_test::AddMainCamera(h.World(), {0, 0, -10}, {0, 0, 0, 1});
        // A white world sprite over the whole view, with a high order: the UI still covers it.
        auto* back =
            render_test::AddSprite(h.World(), render_test::Solid("#ffffff"), {0, 0, 0}, 30000);
        // Stretched so that a pixel the UI leaves alone reads white; the tests use that to see
        // where a clip or a partial fill ends.
        back->Object().SetLocalScale({12, 7, 1});
    }
    // Registers a pass at the UI's order and returns the id that RemovePass takes.
    int AddPass(engine::RenderService::Pass pass) {
        return engine::RenderService::Of(h.World()).AddPass(engine::RenderService::kUiPassOrder,
                                                            std::move(pass));
    }
    testing_support::Harness h;
    engine::OffscreenRenderer target;
};

TEST_F(DrawListTest, UiPassDrawsAfterTheWorldWithClipsFillsAndRotation) {
    const engine::Sprite bar = render_test::Solid("#0000ff", 200, 20);
    // The pass holds `bar` by reference and runs during Render, so `bar` has to live for as long
    // as the pass is registered.
    const int id = AddPass([&](engine::DrawList& list) {
        // Red over the whole design space, clipped to its left half.
        list.AddRect({0, 0, 1920, 1080}, {1, 0, 0, 1}, engine::DesignRect{0, 0, 960, 1080});
        // A bar image filled to 50 % from the left.
        list.AddImage({.sprite = bar,
                       .dest = {1100, 100, 400, 40},
                       .fill = 0.5f,
                       .fillOrigin = engine::FillOrigin::Left});
        // The same bar turned 90° about its centre (1300, 800).
        list.AddImage({.sprite = bar, .dest = {1100, 780, 400, 40}, .rotation = 90.0f});
        list.AddText({.text = "开始", .position = {1500, 500}, .size = 60, .color = {0, 0, 0, 1}});
    });
    target.Render(h.World());
    // The pixel positions are design coordinates: x = 100 lies inside the clip that ends at 960,
    // and x = 1000 lies outside it, though the rectangle itself reaches to 1920.
    EXPECT_TRUE(Near(target.Pixel(100, 900), 255, 0, 0));
    EXPECT_TRUE(Near(target.Pixel(1000, 900), 255, 255, 255));
    // Half of 400 is 200, so the fill runs from x = 1100 to 1300: 1150 is blue and 1450 still
    // shows the world.
    EXPECT_TRUE(Near(target.Pixel(1150, 120), 0, 0, 255));
    EXPECT_TRUE(Near(target.Pixel(1450, 120), 255, 255, 255));
    // Upright, the bar covers x 1280 to 1320 and y 600 to 1000. The point above the centre is
    // therefore blue, and (1450, 800), which the unturned bar would cover, is white.
    EXPECT_TRUE(Near(target.Pixel(1300, 800 - 150), 0, 0, 255));
    EXPECT_TRUE(Near(target.Pixel(1300 + 150, 800), 255, 255, 255));
    // Dark text pixels on the white world, to the right of and below its anchor.
    int dark = 0;
    // The region holds one line of two glyphs at size 60, about 120 pixels wide.
    for (int y = 500; y < 570; ++y) {
        for (int x = 1500; x < 1630; ++x)
            dark += target.Pixel(x, y).r < 100 ? 1 : 0;
    }
    EXPECT_GT(dark, 300);

    // Once the pass is removed by its id, the pixel that was red shows the white world again.
    engine::RenderService::Of(h.World()).RemovePass(id);
    target.Render(h.World());
    EXPECT_TRUE(Near(target.Pixel(100, 900), 255, 255, 255));
}

TEST_F(DrawListTest, PassesDrawInOrderAndAFailingPassIsLogged) {
    auto& render = engine::RenderService::Of(h.World());
    // The passes are added in the reverse of their drawing order, so drawing them as registered
    // would put red on top of green.
    render.AddPass(200, [](engine::DrawList& list) {
        list.AddRect({0, 0, 100, 100}, {0, 1, 0, 1});
    });
    // Its order lies between the other two, so the green rectangle at 200 appears only if the
    // frame goes on after the exception.
    render.AddPass(150, [](engine::DrawList&) { throw std::runtime_error("broken panel"); });
    render.AddPass(100, [](engine::DrawList& list) {
        list.AddRect({0, 0, 200, 200}, {1, 0, 0, 1});
    });
    engine::LogCapture cap;
    engine::Log::SetConsoleEnabled(false);
    target.Render(h.World());
    engine::Log::SetConsoleEnabled(true);
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "broken panel"));
    // (50, 50) lies in both rectangles and shows the later, green one; (150, 150) lies in the red
    // one alone.
    EXPECT_TRUE(Near(target.Pixel(50, 50), 0, 255, 0));
    EXPECT_TRUE(Near(target.Pixel(150, 150), 255, 0, 0));
}

TEST(LetterboxTest, BarsStayBlackAndTheViewKeepsItsAspect) {
    testing_support::Harness h;
    render_test::AddMainCamera(h.World(), {0, 0, -10}, {0.2f, 0.4f, 0.6f, 1});
    auto* wide = render_test::AddSprite(h.World(), render_test::Solid("#ffffff"), {0, 0, 0});
    wide->Object().SetLocalScale({30, 30, 1});     // far larger than the view: clipped to it
    engine::OffscreenRenderer square(1000, 1000);  // view 1000 × 562.5 at y 218.75
    square.Render(h.World());
    // The view covers y 218.75 to 781.25. The sprite is large enough to reach y = 100 and 900, so
    // black there means it was clipped.
    EXPECT_TRUE(Near(square.Pixel(500, 100), 0, 0, 0));
    EXPECT_TRUE(Near(square.Pixel(500, 900), 0, 0, 0));
    EXPECT_TRUE(Near(square.Pixel(500, 500), 255, 255, 255));
    // With the sprite off, the camera's own background shows: 0.2, 0.4 and 0.6 of 255 are 51, 102
    // and 153.
    wide->SetEnabled(false);
    square.Render(h.World());
    // The two rows lie on either side of the view's top edge at 218.75: 225 is just inside and 212
    // is in the bar.
    EXPECT_TRUE(Near(square.Pixel(5, 225), 51, 102, 153));
    EXPECT_TRUE(Near(square.Pixel(5, 212), 0, 0, 0));
}

}  // namespace
