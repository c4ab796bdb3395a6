#pragma once
// What of a picture shows, and quads drawn over that only (SdlRenderBackend: less overdraw).
// Private to the back ends; tests use it to check the geometry.
//
//   Measure    the bounds of the pixels that are not fully transparent, and whether every pixel
//              is fully opaque
//   Parts      the piece (those bounds with a pixel of margin: linear filtering at its edge reads
//              the clear neighbour as before) and the runs of kCell-pixel cells of it that show
//              (a cell is left out only when every pixel within a pixel of it is clear)
//   Trim       shrinks a quad and its texture coordinates to the piece
//   Cells      the quads of the cells that show, for an upright quad over the whole piece; where
//              two cells meet, their corners are the same numbers, so they meet exactly
// A quad is four corners (top-left, top-right, bottom-right, bottom-left) forming a
// parallelogram, with texture coordinates (0..1 over the whole picture) that are an axis-aligned
// part of the picture, flipped or not, as every sprite and image draws; other quads are left
// whole.

#include <SDL.h>

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct PictureParts {
    static constexpr int kCell = 32;
    struct CellRun {
        uint16_t row, c0, c1;  // cells c0 up to c1 (not included) of a row of cells
    };
    struct Alpha {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // x1, y1 not included; empty when nothing shows
        bool opaque = false;
    };
    struct Quad {
        Vec2 corners[4];
        Vec2 uv[4];
    };

    int w = 0, h = 0;            // the picture's size in pixels
    SDL_Rect piece{0, 0, 0, 0};  // empty: nothing to see
    std::vector<CellRun> runs;   // none: the piece is drawn whole

    // Of a 32-bit ARGB surface (other formats: all of it, blended).
    static Alpha Measure(SDL_Surface* argb);
    // The piece and its cells (no cells when nearly all of them show).
    static PictureParts Of(SDL_Surface* argb, const Alpha& alpha);
    // The whole picture, drawn as one quad.
    static PictureParts Whole(int w, int h) { return {w, h, {0, 0, w, h}, {}}; }

    bool Empty() const { return piece.w <= 0 || piece.h <= 0; }
    // False when nothing of the quad shows.
    bool Trim(Vec2 corners[4], Vec2 uv[4]) const;
    // False when the quad is not an upright one over the whole piece, or there are no cells.
    bool Cells(const Vec2 corners[4], const Vec2 uv[4], std::vector<Quad>& out) const;
};

}  // namespace engine
