// On a GPU renderer (a GL one: under Xvfb, llvmpipe) the drawing work (atlas pages, quads over
// the parts of pictures that show, their cells, and leaving out what later opaque pixels hide)
// leaves the picture as the plain drawing does: a crowd of overlapping figures with opaque
// bodies and soft edges at fractional places, flipped, tinted see-through, clipped, cut by a
// source rectangle and turned, over an opaque backdrop; drawn into a target of its own, and into
// the window, where the settled backdrop is a copy. And it does leave out the hidden parts. An
// upright picture drawn at its raster's size is copied texel for pixel, wherever it is placed.
// Skipped where no GL renderer can be had (no display); ctest runs it under xvfb-run too.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "engine/backends/SdlRenderBackend.h"
#include "engine/render/DrawList.h"
#include "engine/render/SpriteLibrary.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

// A figure: an opaque body with an outline, a see-through glow round it, on a clear canvas.
engine::Sprite Figure(const std::string& colour) {
    const std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"150\" height=\"180\" "
        "viewBox=\"0 0 150 180\"><circle cx=\"75\" cy=\"95\" r=\"70\" fill=\"#FFFFFF\" "
        "opacity=\"0.3\"/><ellipse cx=\"75\" cy=\"100\" rx=\"52\" ry=\"66\" fill=\"" +
        colour +
        "\" stroke=\"#2B2233\" stroke-width=\"5\"/><circle cx=\"60\" cy=\"80\" r=\"8\" "
        "fill=\"#FFFFFF\"/></svg>";
    return engine::SpriteLibrary::FromMemory("test/figure" + colour + ".svg", Bytes(svg),
                                             engine::SpriteFormat::Svg, 100.0f);
}

engine::Sprite Backdrop() {
    const std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"480\" height=\"270\" "
        "viewBox=\"0 0 480 270\"><rect width=\"480\" height=\"270\" fill=\"#6CC04A\"/>"
        "<rect x=\"0\" y=\"0\" width=\"240\" height=\"135\" fill=\"#5AA83C\"/></svg>";
    return engine::SpriteLibrary::FromMemory("test/backdrop.svg", Bytes(svg),
                                             engine::SpriteFormat::Svg, 100.0f);
}

class GpuDrawing : public ::testing::Test {
protected:
    static constexpr int kW = 1280, kH = 720;  // a window's size: design space scaled by 2/3

    void SetUp() override {
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
            GTEST_SKIP() << "no display";
        }
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
        window_ = SDL_CreateWindow("gpu drawing", 0, 0, kW, kH, 0);
        renderer_ = window_ ? SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED) : nullptr;
        SDL_RendererInfo info{};
        if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0 ||
            std::string(info.name) == "software") {
            GTEST_SKIP() << "no GPU renderer";
        }
        target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                    kW, kH);
        ASSERT_NE(target_, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        if (target_) SDL_DestroyTexture(target_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // `shift` moves the crowd: frames that differ after the backdrop.
    void Build(engine::DrawList& list, float shift = 0.0f) {
        list.Clear();
        list.SetClearColor({0.2f, 0.5f, 0.3f, 1.0f});
        list.AddImage({.sprite = backdrop, .dest = {0, 0, 1920, 1080}});
        const engine::Sprite figures[3] = {Figure("#EF5B5B"), Figure("#62B6F0"), Figure("#9B7BD4")};
        // Rows of figures crowding each other, later ones in front.
        for (int i = 0; i < 60; ++i) {
            const float x = 700.3f + shift + 37.7f * static_cast<float>(i % 20) + 3.1f * (i / 20);
            const float y = 200.6f + 230.2f * static_cast<float>(i / 20) + 5.3f * (i % 3);
            engine::DrawCommand& q = list.AddQuad();
            q.sprite = figures[i % 3];
            q.rasterSize = {150, 180};
            q.corners[0] = {x, y};
            q.corners[1] = {x + 150, y};
            q.corners[2] = {x + 150, y + 180};
            q.corners[3] = {x, y + 180};
            const bool flip = i % 2 == 1;
            q.uv[0] = {flip ? 1.0f : 0.0f, 0};
            q.uv[1] = {flip ? 0.0f : 1.0f, 0};
            q.uv[2] = {flip ? 0.0f : 1.0f, 1};
            q.uv[3] = {flip ? 1.0f : 0.0f, 1};
            if (i % 7 == 3) q.color = {1.0f, 0.8f, 0.6f, 0.55f};  // see-through: hides nothing
            if (i % 11 == 5) q.color = {0.7f, 0.9f, 1.0f, 1.0f};  // tinted, still opaque
        }
        // Over the crowd: a clipped figure, one cut by a source rectangle, a turned one, a
        // solid bar and a faded one.
        list.AddImage({.sprite = figures[0],
                       .dest = {900.4f, 300.2f, 150, 180},
                       .clip = engine::DesignRect{920, 320, 90, 70}});
        list.AddImage({.sprite = figures[1],
                       .source = {20, 30, 100, 120},
                       .dest = {1100.5f, 420.7f, 100, 120}});
        list.AddImage({.sprite = figures[2], .dest = {1300.2f, 500.9f, 150, 180}, .rotation = 27});
        list.AddRect({1000.3f, 610.6f, 400, 36}, {0.9f, 0.3f, 0.2f, 1.0f});
        list.AddRect({1200.3f, 700.6f, 300, 60}, {0.1f, 0.1f, 0.9f, 0.5f});
    }

    // Draws the frame with `backend` into the target (or the window) and reads it back.
    std::vector<Uint32> Draw(engine::SdlRenderBackend& backend, bool window = false,
                             float shift = 0.0f) {
        engine::DrawList list;
        Build(list, shift);
        backend.MeasureFill(true);
        const engine::TargetView view{0.0f, 0.0f, kW / 1920.0f, kW, kH};
        EXPECT_TRUE(backend.Draw(list, view, nullptr, window ? nullptr : target_));
        std::vector<Uint32> pixels(static_cast<size_t>(kW) * kH);
        EXPECT_EQ(SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                                       kW * 4),
                  0)
            << SDL_GetError();
        SDL_SetRenderTarget(renderer_, nullptr);
        return pixels;
    }

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* target_ = nullptr;
    engine::Sprite backdrop = Backdrop();
};

// Pixels of two frames that differ by more than a few levels: how many, and where the first is.
int Differences(const std::vector<Uint32>& a, const std::vector<Uint32>& b, int width,
                std::string& first) {
    int differ = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        bool near = true;
        for (int shift = 0; shift < 32; shift += 8) {
            const int ca = static_cast<int>((a[i] >> shift) & 0xFF);
            const int cb = static_cast<int>((b[i] >> shift) & 0xFF);
            near = near && std::abs(ca - cb) <= 4;
        }
        if (!near && differ++ == 0) {
            first = std::to_string(i % static_cast<size_t>(width)) + "," +
                    std::to_string(i / static_cast<size_t>(width));
        }
    }
    return differ;
}

TEST_F(GpuDrawing, HiddenPartsAreLeftOutAndEveryPixelIsAsThePlainDrawingLeavesIt) {
    engine::SdlRenderBackend fast(renderer_), plain(renderer_);
    plain.SetPlain(true);
    for (int frame = 0; frame < 2; ++frame) {
        const std::vector<Uint32> a = Draw(fast), b = Draw(plain);
        std::string first;
        EXPECT_EQ(Differences(a, b, kW, first), 0) << "frame " << frame << ", first at " << first;
    }
    // The crowd's hidden bodies are not shaded: far less is blended than the plain drawing does.
    EXPECT_LT(fast.Fill().blended, plain.Fill().blended * 0.7)
        << fast.Fill().blended << " against " << plain.Fill().blended;
}

TEST_F(GpuDrawing, InTheWindowTheCopiedBackdropAndTheCrowdOverItAreAsThePlainDrawing) {
    engine::SdlRenderBackend fast(renderer_), plain(renderer_);
    plain.SetPlain(true);
    for (int frame = 0; frame < 6; ++frame) {
        const float shift = 0.37f * static_cast<float>(frame);  // the crowd moves, not the rest
        const std::vector<Uint32> a = Draw(fast, true, shift), b = Draw(plain, true, shift);
        std::string first;
        EXPECT_EQ(Differences(a, b, kW, first), 0) << "frame " << frame << ", first at " << first;
        EXPECT_GT(std::set<Uint32>(a.begin(), a.end()).size(), 100u) << "the window was read";
    }
    EXPECT_EQ(fast.StaticCommands(), 1u) << "the backdrop is a copy";
    EXPECT_LT(fast.Fill().blended, plain.Fill().blended * 0.7) << "and the hidden parts go";
}

// Stripes one texel wide: where a picture is sampled texel for pixel every pixel is one of the
// two colours, where it is filtered some are a mix. Placed texel for pixel, a picture still
// meets the picture beside it: no pixel between them is left undrawn.
TEST_F(GpuDrawing, AnUprightPictureAtItsRasterSizeIsCopiedTexelForPixelAndStillMeetsItsNeighbour) {
    std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"40\" "
        "viewBox=\"0 0 40 40\"><rect width=\"40\" height=\"40\" fill=\"#FFFFFF\"/>";
    for (int x = 0; x < 40; x += 2)
        svg += "<rect x=\"" + std::to_string(x) + "\" width=\"1\" height=\"40\" fill=\"#D02020\"/>";
    svg += "</svg>";
    const engine::Sprite stripes = engine::SpriteLibrary::FromMemory(
        "test/stripes.svg", Bytes(svg), engine::SpriteFormat::Svg, 100.0f);
    engine::SdlRenderBackend backend(renderer_);
    const engine::TargetView view{0.0f, 0.0f, kW / 1920.0f, kW, kH};  // 60 design pixels: 40
    struct Row {
        int mixed = 0, red = 0;
    };
    // Draws the stripes at (x, y) design pixels, `size` wide, and reads the pixels of the row
    // through their middle.
    auto draw = [&](float x, float y, float size) {
        engine::DrawList list;
        list.SetClearColor({0.0f, 0.0f, 0.0f, 1.0f});
        list.AddImage({.sprite = stripes, .dest = {x, y, size, size}, .rasterScale = 60.0f / size});
        EXPECT_TRUE(backend.Draw(list, view, nullptr, target_));
        const int py = static_cast<int>((y + size / 2) * view.scale);
        const int x0 = static_cast<int>(std::ceil(x * view.scale)) + 1;
        const int x1 = static_cast<int>((x + size) * view.scale) - 1;
        std::vector<Uint32> line(static_cast<size_t>(x1 - x0));
        const SDL_Rect rect{x0, py, x1 - x0, 1};
        EXPECT_EQ(SDL_RenderReadPixels(renderer_, &rect, SDL_PIXELFORMAT_ARGB8888, line.data(),
                                       rect.w * 4),
                  0);
        SDL_SetRenderTarget(renderer_, nullptr);
        Row row;
        for (const Uint32 p : line) {
            const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF;
            if (std::abs(r - 0xD0) <= 4 && std::abs(g - 0x20) <= 4) {
                ++row.red;
            } else if (r < 0xFB || g < 0xFB) {
                ++row.mixed;
            }
        }
        return row;
    };
    for (const float x : {300.0f, 300.4f, 300.6f, 301.2f}) {
        const Row row = draw(x, 200.3f + x / 7.0f, 60.0f);
        EXPECT_EQ(row.mixed, 0) << "at " << x;
        EXPECT_GE(row.red, 17) << "at " << x;  // every other pixel of the 38 read
    }
    // Drawn larger than its raster (a picture being scaled up by an animation): filtered.
    EXPECT_GT(draw(300.4f, 200.3f, 90.0f).mixed, 10);

    // A plank stretched from a small raster (filtered) with the stripes right of it, their
    // shared edge on a pixel centre (300.75 design pixels: 200.5) and off one: every pixel
    // across the edge is the plank's or the stripes', none the black behind them.
    const engine::Sprite plank = engine::SpriteLibrary::FromMemory(
        "test/plank.svg",
        Bytes("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\">"
              "<rect width=\"8\" height=\"8\" fill=\"#3060F0\"/></svg>"),
        engine::SpriteFormat::Svg, 100.0f);
    for (const float edge : {300.75f, 300.6f, 301.5f}) {
        engine::DrawList list;
        list.SetClearColor({0.0f, 0.0f, 0.0f, 1.0f});
        list.AddImage(
            {.sprite = plank, .dest = {edge - 90.0f, 150.0f, 90.0f, 60.0f}, .rasterScale = 0.2f});
        list.AddImage(
            {.sprite = stripes, .dest = {edge, 150.0f, 60.0f, 60.0f}, .rasterScale = 1.0f});
        EXPECT_TRUE(backend.Draw(list, view, nullptr, target_));
        const int at = static_cast<int>(edge * view.scale);
        std::vector<Uint32> line(8);
        const SDL_Rect rect{at - 4, static_cast<int>(180.0f * view.scale), 8, 1};
        EXPECT_EQ(SDL_RenderReadPixels(renderer_, &rect, SDL_PIXELFORMAT_ARGB8888, line.data(),
                                       rect.w * 4),
                  0);
        SDL_SetRenderTarget(renderer_, nullptr);
        for (size_t i = 0; i < line.size(); ++i) {
            const Uint32 p = line[i];
            EXPECT_GT(((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF), 0x60u)
                << "edge at " << edge << ": pixel " << rect.x + static_cast<int>(i) << " is bare";
        }
    }
}

}  // namespace
