#pragma once
// Which pixels of a render target are already hidden by what a frame draws later (SdlRenderBackend
// walks a frame's commands from the last to the first): one bit a pixel, rows of 64-bit words, so
// marking or asking about a rectangle costs a few word operations a row. Private to the back ends.

#include <cstdint>
#include <vector>

namespace engine {

class CoverMask {
public:
    // Every pixel of a w × h target uncovered.
    void Reset(int w, int h);
    int Width() const { return w_; }
    int Height() const { return h_; }
    // Pixels x0 ≤ x < x1, y0 ≤ y < y1 (clamped to the target) are covered.
    void Cover(int x0, int y0, int x1, int y1);
    // Whether every pixel of the rectangle (clamped to the target) is covered; an empty one is.
    bool Covered(int x0, int y0, int x1, int y1) const;

private:
    int w_ = 0, h_ = 0;
    int words_ = 0;  // a row's
    std::vector<uint64_t> bits_;
};

}  // namespace engine
