// The lawn grid: which points are on the lawn, the cell of a point (never one past the grid for a
// point on the lawn), where plants stand and where zombies enter.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "game/data/StageMapUtils.h"
#include "tests/common/Harness.h"

namespace {

using game::StageMapUtils;

struct CellCase {
    float x, y;
    bool onLawn;
    int row, col;
};

TEST(LawnGeometryTest, CellsOfPoints) {
    const CellCase cases[] = {
        {-4.5f, 2.3f, true, 0, 0},    // top-left corner
        {2.69f, -2.69f, true, 4, 8},  // just inside the bottom-right corner
        {2.7f, -2.7f, true, 4, 8},    // the bottom-right corner itself: last row and column
        {2.7f, 0.0f, true, 2, 8},     // on the right edge
        {0.0f, -2.7f, true, 4, 5},    // on the bottom edge
        {0.0f, 0.0f, true, 2, 5},     // the world origin: middle row
        {2.6999998f, -2.6999998f, true, 4, 8},  // rounding would reach column 9 / row 5
        {-0.5f, 1.3f, true, 1, 5},    // a cell boundary belongs to the cell right of / below it
        {-4.6f, 0.0f, false, 2, -1},  // left of the lawn: raw column -1
        {2.71f, 0.0f, false, 2, 9},   // right of the lawn: raw, unclamped
        {0.0f, 2.31f, false, -1, 5},  // above the lawn
    };
    for (const CellCase& c : cases) {
        for (const float z : {0.0f, -10.0f, 7.5f}) {  // z never matters
            const engine::Vec3 p{c.x, c.y, z};
            EXPECT_EQ(StageMapUtils::IsPointInMap(p), c.onLawn) << c.x << "," << c.y;
            int row = 99, col = 99;
            StageMapUtils::GetRowAndCol(p, row, col);
            EXPECT_EQ(row, c.row) << c.x << "," << c.y;
            EXPECT_EQ(col, c.col) << c.x << "," << c.y;
        }
    }
}

TEST(LawnGeometryTest, QuotientsWithoutAnIntegerGiveTheSmallestInt) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    int row = 0, col = 0;
    StageMapUtils::GetRowAndCol({inf, -inf, 0}, row, col);
    EXPECT_EQ(col, INT_MIN);
    EXPECT_EQ(row, INT_MIN);
    StageMapUtils::GetRowAndCol({nan, 3e38f, 0}, row, col);
    EXPECT_EQ(col, INT_MIN);
    EXPECT_EQ(row, INT_MIN);
    EXPECT_FALSE(StageMapUtils::IsPointInMap({nan, 0, 0}));
}

TEST(LawnGeometryTest, PlantsStandSlightlyAboveAndRightOfTheCellCentre) {
    const float xs[] = {-4.0f, -3.2f, -2.4f, -1.6f, -0.8f, 0.0f, 0.8f, 1.6f, 2.4f};
    const float ys[] = {1.9f, 0.9f, -0.1f, -1.1f, -2.1f};
    for (int row = 0; row < StageMapUtils::ROW_MAX; ++row) {
        for (int col = 0; col < StageMapUtils::COL_MAX; ++col) {
            const engine::Vec3 p = StageMapUtils::SetPlantPos(row, col);
            EXPECT_NEAR(p.x, xs[col], 1e-5f);
            EXPECT_NEAR(p.y, ys[row], 1e-5f);
            EXPECT_EQ(p.z, 0.0f);
            // The standing point lies inside its own cell.
            int r = -1, c = -1;
            StageMapUtils::GetRowAndCol(p, r, c);
            EXPECT_EQ(r, row);
            EXPECT_EQ(c, col);
        }
    }
}

TEST(LawnGeometryTest, ZombiesEnterRightOfTheLawnAboveTheirRow) {
    testing_support::Harness h;  // the shared random generator lives in the world
    float minX = 100, maxX = -100;
    bool differs = false;
    float first = StageMapUtils::SetZombiePos(3).x;
    for (int i = 0; i < 400; ++i) {
        for (int row = 0; row < StageMapUtils::ROW_MAX; ++row) {
            const engine::Vec3 p = StageMapUtils::SetZombiePos(row);
            EXPECT_FLOAT_EQ(p.y, 2.0f - static_cast<float>(row));
            EXPECT_EQ(p.z, 0.0f);
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            differs = differs || p.x != first;
        }
    }
    EXPECT_GE(minX, 4.7f - 1e-5f);
    EXPECT_LE(maxX, 6.2f + 1e-5f);
    EXPECT_LT(maxX, 7.0f);  // inside the play area
    EXPECT_TRUE(differs);
}

}  // namespace
