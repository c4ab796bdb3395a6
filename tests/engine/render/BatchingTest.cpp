// The window's drawing work as the software renderer does it (atlas pages, opaque pictures
// unblended, static layers copied) leaves the picture as the plain drawing leaves it: sprites at
// fractional places, flipped, scaled, tinted, rotated, cut by a source rectangle, a partial fill
// or a clip, and text, frame after frame while the first commands stay, after a later one changes
// and after the first one does. And it does the work: one texture for many small pictures, the
// settled first commands copied. (A blit from an atlas page rounds a blended step here and there
// another way than one from a picture's own texture: channels may differ by a few levels.)
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/render/DrawList.h"
#include "tests/common/Harness.h"
#include "tests/engine/render/RenderTestKit.h"

namespace render_test {
namespace {

// A ring off the canvas's middle and a few dots far apart: margins, a hole and empty cells.
engine::Sprite Ring(int w, int h, const std::string& colour) {
    const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                            std::to_string(w) + "\" height=\"" + std::to_string(h) +
                            "\" viewBox=\"0 0 200 160\">"
                            "<circle cx=\"70\" cy=\"90\" r=\"40\" fill=\"none\" stroke=\"" +
                            colour +
                            "\" stroke-width=\"14\" opacity=\"0.8\"/>"
                            "<circle cx=\"185\" cy=\"12\" r=\"6\" fill=\"#FFD93D\"/>"
                            "<circle cx=\"150\" cy=\"150\" r=\"5\" fill=\"#2B2233\"/></svg>";
    return engine::SpriteLibrary::FromMemory("test/ring" + colour + std::to_string(w) + ".svg",
                                             Bytes(svg), engine::SpriteFormat::Svg, 100.0f);
}

class BatchingTest : public ::testing::Test {
protected:
    BatchingTest() {
        plain.SetPlain(true);
        AddMainCamera(h.World(), {0, 0, -10}, {0.2f, 0.5f, 0.3f, 1.0f});
        backdrop = Solid("#6CC04A", 400, 300, 50.0f);
        // The world: an opaque backdrop first, then rings of several sizes, flipped and tinted.
        AddSprite(h.World(), backdrop, {0.0f, 0.0f, 0.0f}, -100);
        const char* colours[] = {"#EF5B5B", "#62B6F0", "#9B7BD4"};
        for (int i = 0; i < 24; ++i) {
            auto* s =
                AddSprite(h.World(), Ring(120 + 10 * (i % 6), 96 + 8 * (i % 6), colours[i % 3]),
                          {-7.3f + 0.61f * static_cast<float>(i), 2.9f - 0.27f * i, 0.0f}, i);
            s->flipX = i % 2 == 1;
            s->flipY = i % 5 == 2;
            if (i % 4 == 3) s->color = {1.0f, 0.8f, 0.6f, 0.55f};
            if (i % 7 == 5) s->Object().SetLocalScale({1.37f, 0.83f, 1.0f});
            rings.push_back(s);
        }
    }

    // The frame: the world, then UI images that are rotated, cut and clipped, and text.
    void Build(engine::DrawList& list) {
        engine::RenderService::Of(h.World()).BuildFrame(list);
        const engine::Sprite ring = Ring(160, 128, "#3E8E41");
        list.AddImage({.sprite = ring, .dest = {300.3f, 700.6f, 160, 128}, .rotation = 33.0f});
        list.AddImage(
            {.sprite = ring, .source = {20, 30, 100, 70}, .dest = {520.5f, 710.2f, 150, 105}});
        list.AddImage({.sprite = ring,
                       .dest = {720.7f, 700.1f, 160, 128},
                       .fill = 0.45f,
                       .fillOrigin = engine::FillOrigin::Left});
        list.AddImage({.sprite = ring,
                       .dest = {920.2f, 700.4f, 160, 128},
                       .fill = 0.6f,
                       .fillOrigin = engine::FillOrigin::Bottom});
        list.AddImage({.sprite = ring,
                       .dest = {1120.9f, 690.3f, 160, 128},
                       .clip = engine::DesignRect{1150, 720, 90, 70}});
        list.AddImage({.sprite = backdrop,
                       .dest = {1320, 700, 200, 150},
                       .tint = {1, 1, 1, 0.5f}});  // an opaque picture faded
        list.AddText({.text = "草坪 Lawn 123",
                      .position = {1500.4f, 900.7f},
                      .size = 44,
                      .color = {0.17f, 0.13f, 0.2f, 1.0f},
                      .bold = true});
    }

    // Draws the frame both ways and counts the pixels that differ by more than a few levels.
    int Differences(std::string* where = nullptr) {
        engine::DrawList list;
        Build(list);
        EXPECT_TRUE(fast.Render(list, h.World()));
        EXPECT_TRUE(plain.Render(list, h.World()));
        int differ = 0;
        for (int y = 0; y < fast.Height(); ++y) {
            for (int x = 0; x < fast.Width(); ++x) {
                const auto a = fast.Pixel(x, y), b = plain.Pixel(x, y);
                if (std::abs(a.r - b.r) <= 4 && std::abs(a.g - b.g) <= 4 &&
                    std::abs(a.b - b.b) <= 4 && std::abs(a.a - b.a) <= 4) {
                    continue;
                }
                if (differ++ == 0 && where != nullptr) {
                    *where = std::to_string(x) + "," + std::to_string(y) + ": " + Describe(a) +
                             " against " + Describe(b);
                }
            }
        }
        return differ;
    }

    testing_support::Harness h;
    engine::OffscreenRenderer fast, plain;
    engine::Sprite backdrop;
    std::vector<engine::SpriteRenderer*> rings;
};

TEST_F(BatchingTest, EveryPixelIsAsThePlainDrawingLeavesIt) {
    ASSERT_TRUE(fast.Ok() && plain.Ok());
    std::string where;
    for (int frame = 0; frame < 4; ++frame) {
        EXPECT_EQ(Differences(&where), 0) << "frame " << frame << ", first at " << where;
    }
    EXPECT_GT(fast.StaticCommands(), 0u) << "the settled first commands are copied";
    EXPECT_LE(fast.TextureSwitches() * 4, plain.TextureSwitches())
        << "the rings share a page: " << fast.TextureSwitches() << " against "
        << plain.TextureSwitches();

    rings.back()->Object().SetPosition({3.0f, -1.0f, 0.0f});  // a late command changes
    EXPECT_EQ(Differences(&where), 0) << where;
    EXPECT_GT(fast.StaticCommands(), 0u) << "the first commands are still the same";
    rings.front()->Object().SetPosition({-6.0f, 1.0f, 0.0f});  // an early one does
    EXPECT_EQ(Differences(&where), 0) << where;
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(Differences(&where), 0) << "settling again, frame " << frame << ": " << where;
    }
}

TEST(StaticLayers, PicturesTheCopyStandsForAreNotRasterisedAgainFrameAfterFrame) {
    // Long enough for pictures unused by draws to be released several times over.
    testing_support::Harness h;
    engine::OffscreenRenderer small(480, 270);
    ASSERT_TRUE(small.Ok());
    AddMainCamera(h.World(), {0, 0, -10});
    AddSprite(h.World(), Solid("#6CC04A", 400, 300, 50.0f), {0.0f, 0.0f, 0.0f});
    AddSprite(h.World(), Ring(160, 128, "#3E8E41"), {1.0f, 0.5f, 0.0f}, 1);
    for (int frame = 0; frame < 5; ++frame)
        ASSERT_TRUE(small.Render(h.World()));
    ASSERT_EQ(small.StaticCommands(), 2u) << "the whole frame is one copy";
    const uint64_t rasters = small.RasterCount();
    for (int frame = 0; frame < 1000; ++frame)
        ASSERT_TRUE(small.Render(h.World()));
    EXPECT_EQ(small.RasterCount(), rasters);
    EXPECT_EQ(small.StaticCommands(), 2u);
}

}  // namespace
}  // namespace render_test
