// Large SVG pictures are rasterised in strips on several threads: the strips together are the
// picture made in one piece, pixel for pixel up to rounding, and pictures that cannot be cut
// safely are made whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/SvgRaster.h"
#include "tests/common/Harness.h"

namespace {

using engine::SvgRaster;

std::vector<uint8_t> ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
std::vector<uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// How two surfaces of one size differ: the mean channel difference, and the worst row's share
// of pixels that differ by more than 8 in some channel (a misplaced strip or a seam shows there).
struct Difference {
    double mean = 0;
    double worstRow = 0;
};
Difference Compare(SDL_Surface* a, SDL_Surface* b) {
    SDL_Surface* x = SDL_ConvertSurfaceFormat(a, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_Surface* y = SDL_ConvertSurfaceFormat(b, SDL_PIXELFORMAT_RGBA32, 0);
    Difference d;
    double total = 0;
    for (int row = 0; row < x->h; ++row) {
        const auto* p = static_cast<const uint8_t*>(x->pixels) + row * x->pitch;
        const auto* q = static_cast<const uint8_t*>(y->pixels) + row * y->pitch;
        int differing = 0;
        for (int i = 0; i < x->w; ++i) {
            int worst = 0;
            for (int c = 0; c < 4; ++c) {
                const int delta = std::abs(p[i * 4 + c] - q[i * 4 + c]);
                total += delta;
                worst = std::max(worst, delta);
            }
            if (worst > 8) ++differing;
        }
        d.worstRow = std::max(d.worstRow, static_cast<double>(differing) / x->w);
    }
    d.mean = total / (4.0 * x->w * x->h);
    SDL_FreeSurface(x);
    SDL_FreeSurface(y);
    return d;
}

TEST(SvgRasterTest, StripsTogetherAreThePictureMadeWhole) {
    const auto art = testing_support::Harness::DataDir() / "bundles" / "prefab" / "ui" / "art";
    struct Case {
        const char* file;
        int w, h, strips;
    };
    for (const Case& c :
         {Case{"TitleBackground.svg", 1280, 720, 6}, Case{"StageListBackground.svg", 1920, 1080, 8},
          Case{"TitleLogo.svg", 734, 336, 3}}) {
        SCOPED_TRACE(c.file);
        const std::vector<uint8_t> svg = ReadFile(art / c.file);
        ASSERT_FALSE(svg.empty());
        SDL_Surface* whole = SvgRaster::Whole(svg, c.w, c.h);
        SDL_Surface* strips = SvgRaster::InStrips(svg, c.w, c.h, c.strips);
        ASSERT_NE(whole, nullptr);
        ASSERT_NE(strips, nullptr);
        ASSERT_EQ(strips->w, c.w);
        ASSERT_EQ(strips->h, c.h);
        // A strip's edges are smoothed from coordinates moved by the strip's offset, so an edge
        // pixel here and there comes out a shade apart; nothing moves, and no seam shows.
        const Difference d = Compare(whole, strips);
        EXPECT_LT(d.mean, 0.25);
        EXPECT_LT(d.worstRow, 0.05);
        SDL_FreeSurface(whole);
        SDL_FreeSurface(strips);
    }
}

TEST(SvgRasterTest, PicturesThatCannotBeCutAreMadeWhole) {
    const std::string body =
        R"svg(<rect x="0" y="0" width="100" height="100" fill="url(#g)"/></svg>)svg";
    const std::string percent =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)"
        R"(<defs><linearGradient id="g" x1="0%" y1="0%" x2="0%" y2="100%">)"
        R"(<stop offset="0" stop-color="#fff"/><stop offset="1" stop-color="#000"/>)"
        R"(</linearGradient></defs>)" +
        body;
    const std::string noViewBox =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">)" + body;
    const std::string fine =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)" +
        body;
    EXPECT_EQ(SvgRaster::InStrips(Bytes(percent), 800, 800, 4), nullptr);
    EXPECT_EQ(SvgRaster::InStrips(Bytes(noViewBox), 800, 800, 4), nullptr);
    EXPECT_EQ(SvgRaster::InStrips(Bytes(fine), 800, 400, 4), nullptr) << "stretched one way";
    SDL_Surface* cut = SvgRaster::InStrips(Bytes(fine), 800, 800, 4);
    EXPECT_NE(cut, nullptr);
    SDL_FreeSurface(cut);
    // Rasterise falls back on the whole picture for all of them.
    for (const std::string& svg : {percent, noViewBox, fine}) {
        SDL_Surface* s = SvgRaster::Rasterise(Bytes(svg), 800, 800);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->w, 800);
        SDL_FreeSurface(s);
    }
    EXPECT_EQ(SvgRaster::Rasterise(Bytes("not a picture"), 800, 800), nullptr);
}

}  // namespace
