/*
 * Keeps one bit per pixel and handles rectangles a word at a time. Until Reset gives the mask a
 * size, every rectangle clips to nothing; after it, Cover sets a rectangle's bits and Covered
 * tests them. Both clip in the same way and use Span to mask off the bits outside the rectangle in
 * each word.
 */
#include "engine/backends/CoverMask.h"

#include <algorithm>

namespace engine {
namespace {

// The bits of word `word` that lie in [x0, x1).
uint64_t Span(int word, int x0, int x1) {
    const int lo = std::max(x0 - word * 64, 0), hi = std::min(x1 - word * 64, 64);
    if (hi <= lo) return 0;
    // Shifting a 64-bit value by 64 is undefined, so a span that reaches the word's end takes all
    // ones instead.
    const uint64_t upTo = hi == 64 ? ~uint64_t{0} : (uint64_t{1} << hi) - 1;
    return upTo & ~((uint64_t{1} << lo) - 1);
}

}  // namespace

void CoverMask::Reset(int w, int h) {
    w_ = std::max(w, 0);
    h_ = std::max(h, 0);
    words_ = (w_ + 63) / 64;
    bits_.assign(static_cast<size_t>(words_) * static_cast<size_t>(h_), 0);
}

void CoverMask::Cover(int x0, int y0, int x1, int y1) {
    x0 = std::max(x0, 0), y0 = std::max(y0, 0);
    x1 = std::min(x1, w_), y1 = std::min(y1, h_);
    if (x1 <= x0 || y1 <= y0) return;
    // x1 is exclusive: 60 to 70 takes bits 60 to 63 of word 0 and bits 0 to 5 of word 1, while 60
    // to 64 stays within word 0.
    const int first = x0 / 64, last = (x1 - 1) / 64;
    for (int y = y0; y < y1; ++y) {
        uint64_t* row = &bits_[static_cast<size_t>(y) * static_cast<size_t>(words_)];
        for (int wd = first; wd <= last; ++wd)
            row[wd] |= Span(wd, x0, x1);
    }
}

bool CoverMask::Covered(int x0, int y0, int x1, int y1) const {
    x0 = std::max(x0, 0), y0 = std::max(y0, 0);
    x1 = std::min(x1, w_), y1 = std::min(y1, h_);
    if (x1 <= x0 || y1 <= y0) return true;
    const int first = x0 / 64, last = (x1 - 1) / 64;
    for (int y = y0; y < y1; ++y) {
        const uint64_t* row = &bits_[static_cast<size_t>(y) * static_cast<size_t>(words_)];
        for (int wd = first; wd <= last; ++wd) {
            const uint64_t want = Span(wd, x0, x1);
            if ((row[wd] & want) != want) return false;
        }
    }
    return true;
}

}  // namespace engine
