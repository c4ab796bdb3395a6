// What of a picture shows and the quads drawn over it: the piece is the drawn pixels with a
// pixel of margin, a cell is left out only when nothing within a pixel of it is drawn, a quad
// shrinks to the piece on the right sides whether the picture is flipped or only partly drawn,
// and the cells of an upright quad keep the quad's mapping and meet exactly.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

#include "engine/backends/PictureParts.h"

namespace {

using engine::PictureParts;
using engine::Vec2;

// A clear ARGB surface with opaque pixels where asked.
struct Surface {
    SDL_Surface* s;
    Surface(int w, int h)
        : s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)) {
        SDL_FillRect(s, nullptr, 0);
    }
    ~Surface() { SDL_FreeSurface(s); }
    void Set(int x, int y, Uint32 argb = 0xFF336699u) {
        static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] = argb;
    }
};

// The quad's point at shares (a, b) of its edges, and the texture coordinate there.
Vec2 At(const Vec2 c[4], float a, float b) {
    return c[0] + (c[1] - c[0]) * a + (c[3] - c[0]) * b;
}

TEST(PictureParts, ThePieceIsWhatIsDrawnWithAPixelOfMarginAndCellsLeaveOutOnlyClearOnes) {
    Surface pic(200, 100);
    pic.Set(20, 10);   // a dot near the top left
    pic.Set(147, 80);  // and one far from it, on a cell's first column
    const PictureParts::Alpha alpha = PictureParts::Measure(pic.s);
    EXPECT_EQ(std::make_pair(alpha.x0, alpha.y0), std::make_pair(20, 10));
    EXPECT_EQ(std::make_pair(alpha.x1, alpha.y1), std::make_pair(148, 81));
    EXPECT_FALSE(alpha.opaque);
    const PictureParts parts = PictureParts::Of(pic.s, alpha);
    EXPECT_EQ(parts.piece.x, 19);
    EXPECT_EQ(parts.piece.y, 9);
    EXPECT_EQ(parts.piece.w, 148 + 1 - 19);
    EXPECT_EQ(parts.piece.h, 81 + 1 - 9);
    // Cells of kCell from the piece's corner: the first dot is in cell (0, 0); the second, at
    // piece pixel (128, 71), is on its cell's first column, within a pixel of the cell to its
    // left, which shows too.
    constexpr int k = PictureParts::kCell;
    static_assert(128 % k == 0 && 72 % k != 0 && 70 / k == 72 / k);
    std::set<std::pair<int, int>> shown;
    for (const auto& run : parts.runs)
        for (int c = run.c0; c < run.c1; ++c)
            shown.insert({c, run.row});
    EXPECT_EQ(shown,
              (std::set<std::pair<int, int>>{{0, 0}, {128 / k - 1, 71 / k}, {128 / k, 71 / k}}));

    Surface full(40, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            full.Set(x, y);
    EXPECT_TRUE(PictureParts::Measure(full.s).opaque);
    Surface clear(40, 40);
    EXPECT_TRUE(PictureParts::Of(clear.s, PictureParts::Measure(clear.s)).Empty());
}

TEST(PictureParts, AQuadShrinksToThePieceOnTheRightSidesFlippedOrPartlyDrawn) {
    PictureParts parts = PictureParts::Whole(100, 50);
    parts.piece = {10, 5, 40, 20};  // x 10..50, y 5..25 of the picture
    struct Case {
        const char* what;
        Vec2 uv[4];
        // the piece's corner shares of the quad expected: a0, a1, b0, b1
        float a0, a1, b0, b1;
    };
    const Case cases[] = {
        {"whole", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 0.1f, 0.5f, 0.1f, 0.5f},
        {"flipped left-right", {{1, 0}, {0, 0}, {0, 1}, {1, 1}}, 0.5f, 0.9f, 0.1f, 0.5f},
        {"flipped upside down", {{0, 1}, {1, 1}, {1, 0}, {0, 0}}, 0.1f, 0.5f, 0.5f, 0.9f},
        {"its left half only", {{0, 0}, {0.5f, 0}, {0.5f, 1}, {0, 1}}, 0.2f, 1.0f, 0.1f, 0.5f},
    };
    for (const Case& c : cases) {
        Vec2 corners[4] = {{100, 200}, {300, 200}, {300, 300}, {100, 300}};
        const Vec2 original[4] = {corners[0], corners[1], corners[2], corners[3]};
        Vec2 uv[4] = {c.uv[0], c.uv[1], c.uv[2], c.uv[3]};
        ASSERT_TRUE(parts.Trim(corners, uv)) << c.what;
        const Vec2 want0 = At(original, c.a0, c.b0), want2 = At(original, c.a1, c.b1);
        EXPECT_NEAR(corners[0].x, want0.x, 1e-3f) << c.what;
        EXPECT_NEAR(corners[0].y, want0.y, 1e-3f) << c.what;
        EXPECT_NEAR(corners[2].x, want2.x, 1e-3f) << c.what;
        EXPECT_NEAR(corners[2].y, want2.y, 1e-3f) << c.what;
        // The picture's point under each new corner is the one the whole quad put there.
        for (int i = 0; i < 4; ++i) {
            const float a = (corners[i].x - 100.0f) / 200.0f, b = (corners[i].y - 200.0f) / 100.0f;
            const Vec2 expected = At(c.uv, a, b);
            EXPECT_NEAR(uv[i].x, expected.x, 1e-5f) << c.what << " corner " << i;
            EXPECT_NEAR(uv[i].y, expected.y, 1e-5f) << c.what << " corner " << i;
        }
    }
    // A quad over a part of the picture where nothing is drawn shows nothing.
    Vec2 corners[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    Vec2 uv[4] = {{0.6f, 0}, {1, 0}, {1, 1}, {0.6f, 1}};
    EXPECT_FALSE(parts.Trim(corners, uv));
}

TEST(PictureParts, CellsKeepTheQuadsMappingAndMeetExactly) {
    // Three cells by two.
    constexpr int k = PictureParts::kCell;
    PictureParts parts = PictureParts::Whole(3 * k, 2 * k);
    parts.piece = {0, 0, 3 * k, 2 * k};
    parts.runs = {{0, 0, 2}, {1, 2, 3}};  // cells 0..1 of row 0 and cell 2 of row 1
    const Vec2 corners[4] = {{10.5f, 20.25f}, {58.5f, 20.25f}, {58.5f, 52.25f}, {10.5f, 52.25f}};
    const Vec2 flipped[4] = {{1, 0}, {0, 0}, {0, 1}, {1, 1}};  // looks left
    std::vector<PictureParts::Quad> cells;
    ASSERT_TRUE(parts.Cells(corners, flipped, cells));
    ASSERT_EQ(cells.size(), 2u);
    for (const auto& q : cells) {
        for (int i = 0; i < 4; ++i) {
            const float a = (q.corners[i].x - 10.5f) / 48.0f, b = (q.corners[i].y - 20.25f) / 32.0f;
            const Vec2 expected = At(flipped, a, b);
            EXPECT_NEAR(q.uv[i].x, expected.x, 1e-5f);
            EXPECT_NEAR(q.uv[i].y, expected.y, 1e-5f);
        }
    }
    // Flipped, row 0 lies on the quad's right two thirds and row 1's cell on its left third:
    // they touch at one corner, where the column boundary and the row boundary are the same
    // numbers in both.
    EXPECT_NEAR(cells[0].corners[0].x, 58.5f, 1e-4f);
    EXPECT_NEAR(cells[1].corners[1].x, 10.5f, 1e-4f);
    EXPECT_EQ(cells[0].corners[2].x, cells[1].corners[0].x);
    EXPECT_EQ(cells[0].corners[2].y, cells[1].corners[0].y);
    // Not upright, or over a part of the piece: drawn whole.
    const Vec2 turned[4] = {{0, 0}, {10, 5}, {5, 15}, {-5, 10}};
    const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    EXPECT_FALSE(parts.Cells(turned, uv, cells));
    const Vec2 half[4] = {{0, 0}, {0.5f, 0}, {0.5f, 1}, {0, 1}};
    EXPECT_FALSE(parts.Cells(corners, half, cells));
}

TEST(PictureParts, OpaquePartsAreCellsWhoseEveryPixelWithinAPixelIsOpaque) {
    Surface pic(100, 100);
    for (int y = 20; y < 80; ++y)
        for (int x = 20; x < 80; ++x)
            pic.Set(x, y);
    auto area = [](const PictureParts& p) {
        int sum = 0;
        for (const SDL_Rect& r : p.opaque)
            sum += r.w * r.h;
        return sum;
    };
    // The piece starts at 19: cells of 8 from there, the first and last ones within a pixel of
    // the clear margin. What is left is one rectangle.
    PictureParts parts = PictureParts::Of(pic.s, PictureParts::Measure(pic.s));
    ASSERT_EQ(parts.opaque.size(), 1u);
    EXPECT_EQ(parts.opaque[0].x, 27);
    EXPECT_EQ(parts.opaque[0].y, 27);
    EXPECT_EQ(parts.opaque[0].w, 48);
    EXPECT_EQ(parts.opaque[0].h, 48);
    EXPECT_FALSE(parts.runs.empty()) << "a picture that hides drawn in cells";
    // A see-through pixel on a cell's last column and row takes the four cells round it out.
    pic.Set(50, 50, 0x80336699u);
    parts = PictureParts::Of(pic.s, PictureParts::Measure(pic.s));
    EXPECT_EQ(area(parts), 48 * 48 - 4 * 64);
    for (const SDL_Rect& r : parts.opaque) {
        const bool near = r.x <= 51 && r.x + r.w >= 50 && r.y <= 51 && r.y + r.h >= 50;
        EXPECT_FALSE(near) << r.x << "," << r.y << " " << r.w << "x" << r.h;
    }

    // Where a quad draws a part: flipped left-right, the picture's x 10..40 lands on the quad's
    // x 120..180 (of 200), its corners in the quad's order.
    const Vec2 corners[4] = {{0, 0}, {200, 0}, {200, 100}, {0, 100}};
    const Vec2 flipped[4] = {{1, 0}, {0, 0}, {0, 1}, {1, 1}};
    Vec2 where[4];
    ASSERT_TRUE(parts.Where(corners, flipped, {10, 20, 30, 40}, where));
    EXPECT_NEAR(where[0].x, 120.0f, 1e-3f);
    EXPECT_NEAR(where[1].x, 180.0f, 1e-3f);
    EXPECT_NEAR(where[0].y, 20.0f, 1e-3f);
    EXPECT_NEAR(where[3].y, 60.0f, 1e-3f);
    const Vec2 leftHalf[4] = {{0, 0}, {0.5f, 0}, {0.5f, 1}, {0, 1}};
    EXPECT_FALSE(parts.Where(corners, leftHalf, {60, 0, 20, 20}, where)) << "not drawn";
}

}  // namespace

// Joining runs: every cell that showed is still drawn, no cell is in two rectangles (a
// see-through one would be blended twice), rows of several runs are not joined down, and a
// rectangle takes in clear cells only where that costs less than the edges it saves.
TEST(PictureParts, JoinedRunsCoverEveryCellOnceInFewerRectangles) {
    using Run = PictureParts::CellRun;
    auto cells = [](const std::vector<Run>& runs) {
        std::multiset<std::pair<int, int>> out;
        for (const Run& r : runs) {
            for (int row = r.row; row < r.row + r.rows; ++row) {
                for (int c = r.c0; c < r.c1; ++c)
                    out.insert({row, c});
            }
        }
        return out;
    };
    struct Case {
        const char* what;
        std::vector<Run> runs;
        size_t most;  // rectangles at most, drawn at 16 pixels a cell
        size_t least;
    };
    const Case cases[] = {
        {"a block of equal rows", {{0, 2, 6}, {1, 2, 6}, {2, 2, 6}, {3, 2, 6}}, 1, 1},
        {"a figure's outline, one run a row", {{0, 3, 5}, {1, 2, 6}, {2, 1, 7}, {3, 2, 6}}, 2, 1},
        {"a gap wider than a quad's edges", {{0, 0, 2}, {0, 9, 11}}, 2, 2},
        {"legs under a body: the legs' rows stay apart",
         {{0, 1, 7}, {1, 1, 7}, {2, 1, 2}, {2, 6, 7}, {3, 1, 2}, {3, 6, 7}},
         5,
         5},
        {"a thin stem under a wide crown", {{0, 0, 12}, {1, 5, 6}, {2, 5, 6}, {3, 5, 6}}, 2, 2},
    };
    for (const Case& c : cases) {
        std::vector<Run> runs = {{9, 9, 10}};  // runs before `from` are left alone
        runs.insert(runs.end(), c.runs.begin(), c.runs.end());
        PictureParts::Join(runs, 1, 16.0f);
        EXPECT_EQ(runs.front().row, 9) << c.what;
        runs.erase(runs.begin());
        EXPECT_LE(runs.size(), c.most) << c.what;
        EXPECT_GE(runs.size(), c.least) << c.what;
        const auto drawn = cells(runs);
        for (const auto& cell : cells(c.runs))
            EXPECT_EQ(drawn.count(cell), 1u)
                << c.what << ": cell " << cell.first << "," << cell.second;
        for (const auto& cell : drawn)
            EXPECT_EQ(drawn.count(cell), 1u) << c.what << ": drawn twice";
    }
    // One clear cell more for a rectangle in place of two: worth it where cells are drawn
    // small (the saved edges are large beside them), not where they are drawn large.
    std::vector<Run> small = {{0, 0, 4}, {1, 0, 5}}, large = small;
    PictureParts::Join(small, 0, 16.0f);
    PictureParts::Join(large, 0, 64.0f);
    EXPECT_EQ(small.size(), 1u);
    EXPECT_EQ(large.size(), 2u);
}
