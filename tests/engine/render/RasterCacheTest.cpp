// The on-disk raster cache: large rasters come back pixel for pixel, keyed by content and size;
// small ones and damaged entries are not used; without a folder nothing is cached.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/render/RasterCache.h"
#include "tests/common/TempDir.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

// The caller owns the surface and frees it. Green holds the low byte of x and blue the low byte of
// y under full alpha, so pixel (17, 3) is 0xff001103; a swapped, shifted or lost row changes the
// bytes.
SDL_Surface* Gradient(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y) {
        // Rows are found through the pitch, counted in bytes, because SDL may pad a row beyond its
        // w * 4 bytes.
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x)
            row[x] = 0xff000000u | (static_cast<uint32_t>(x & 0xff) << 8) | (y & 0xff);
    }
    return s;
}

// The cache folder is state shared by the whole process, so it is set before each test and cleared
// after it. TearDown runs before `dir` is destroyed, so the cache never points at a folder whose
// owner is gone.
class RasterCacheTest : public ::testing::Test {
protected:
    void SetUp() override { engine::RasterCache::SetFolder(dir.Path() / "raster"); }
    void TearDown() override { engine::RasterCache::SetFolder({}); }
    testing_support::TempDir dir{"lawnguard-raster"};
};

TEST_F(RasterCacheTest, LargeRastersRoundTripByContentAndSize) {
    const auto svg = Bytes("<svg width=\"300\" height=\"300\"/>");
    SDL_Surface* original = Gradient(300, 300);
    // A miss before the store shows that the later hit comes from Store.
    EXPECT_EQ(engine::RasterCache::Load(svg, 300, 300), nullptr);
    engine::RasterCache::Store(svg, 300, 300, original);
    SDL_Surface* back = engine::RasterCache::Load(svg, 300, 300);
    ASSERT_NE(back, nullptr);
    // First, inner and last row are compared one by one over 300 * 4 bytes, since the two surfaces
    // may differ in pitch and padding.
    for (int y : {0, 17, 299}) {
        EXPECT_EQ(
            std::memcmp(static_cast<uint8_t*>(back->pixels) + y * back->pitch,
                        static_cast<uint8_t*>(original->pixels) + y * original->pitch, 300 * 4),
            0);
    }
    EXPECT_EQ(engine::RasterCache::Load(svg, 301, 300), nullptr) << "another size";
    EXPECT_EQ(engine::RasterCache::Load(Bytes("<svg width=\"300\" height=\"301\"/>"), 300, 300),
              nullptr)
        << "another file";
    SDL_FreeSurface(back);
    SDL_FreeSurface(original);
}

TEST_F(RasterCacheTest, SmallRastersAndDamagedEntriesAreNotUsed) {
    const auto svg = Bytes("<svg/>");
    SDL_Surface* small = Gradient(64, 64);
    engine::RasterCache::Store(svg, 64, 64, small);
    EXPECT_EQ(engine::RasterCache::Load(svg, 64, 64), nullptr);
    SDL_Surface* large = Gradient(512, 512);
    engine::RasterCache::Store(svg, 512, 512, large);
    // Every file in the folder is cut, so the test does not depend on how entries are named.
    for (const auto& e : std::filesystem::directory_iterator(dir.Path() / "raster")) {
        std::filesystem::resize_file(e.path(), 100);  // truncated, as by a crash
    }
    EXPECT_EQ(engine::RasterCache::Load(svg, 512, 512), nullptr);
    SDL_FreeSurface(small);
    SDL_FreeSurface(large);
}

TEST(RasterCacheOff, WithoutAFolderNothingIsStored) {
    engine::RasterCache::SetFolder({});
    EXPECT_FALSE(engine::RasterCache::Enabled());
    // Larger than the 300 × 300 raster that round-trips above, so size cannot be the reason for
    // the miss.
    SDL_Surface* large = Gradient(512, 512);
    engine::RasterCache::Store(Bytes("<svg/>"), 512, 512, large);
    EXPECT_EQ(engine::RasterCache::Load(Bytes("<svg/>"), 512, 512), nullptr);
    SDL_FreeSurface(large);
}

}  // namespace
