// The cover mask: rectangles covered across word boundaries, asked about whole and in part,
// clamped to the target, and reset.
#include <gtest/gtest.h>

#include "engine/backends/CoverMask.h"

namespace {

TEST(CoverMask, RectanglesAreCoveredAcrossWordsAndOnlyWhollyCoveredOnesCount) {
    engine::CoverMask mask;
    mask.Reset(200, 50);
    EXPECT_FALSE(mask.Covered(0, 0, 1, 1));
    EXPECT_TRUE(mask.Covered(10, 10, 10, 20)) << "an empty rectangle";
    mask.Cover(60, 5, 131, 9);  // across three words of a row
    mask.Cover(131, 5, 140, 9);
    struct Case {
        int x0, y0, x1, y1;
        bool covered;
    };
    const Case cases[] = {
        {60, 5, 140, 9, true},    // both, meeting exactly
        {63, 6, 129, 8, true},    // inside, across words
        {59, 5, 140, 9, false},   // a column to the left
        {60, 5, 141, 9, false},   // one to the right
        {60, 4, 140, 9, false},   // a row above
        {60, 5, 140, 10, false},  // one below
        {64, 5, 128, 9, true},    // exactly the middle word
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mask.Covered(c.x0, c.y0, c.x1, c.y1), c.covered)
            << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1;
    }
    // Past the target's edges: clamped, whether covering or asking.
    mask.Cover(190, -5, 260, 3);
    EXPECT_TRUE(mask.Covered(190, 0, 200, 3));
    EXPECT_TRUE(mask.Covered(195, -10, 300, 2));
    EXPECT_FALSE(mask.Covered(189, 0, 200, 3));
    mask.Reset(200, 50);
    EXPECT_FALSE(mask.Covered(63, 6, 129, 8)) << "a reset uncovers everything";
}

}  // namespace
