#pragma once
// What of a picture shows, and quads drawn over that only (SdlRenderBackend: less overdraw).
// Private to the back ends; tests use it to check the geometry.
//
//   Measure    the bounds of the pixels that are not fully transparent, and whether every pixel
//              is fully opaque
//   Parts      the piece (those bounds with a pixel of margin: linear filtering at its edge reads
//              the clear neighbour as before), the runs of kCell-pixel cells of it that show
//              (a cell is left out only when every pixel within a pixel of it is clear) and the
//              runs of cells that hide what is under them (every pixel within a pixel of the
//              cell, up to the picture's border, fully opaque: whatever filtering reads there is)
//   Trim       shrinks a quad and its texture coordinates to the piece
//   Cells      the quads of runs of cells (those that show, those that hide, or some of them), for
//              an upright quad over the whole piece; where two cells meet, their corners are the
//              same numbers, so they meet exactly
//   Join       joins runs into fewer, larger rectangles where the cells that takes in cost a
//              rasteriser less than the edges of the quads it saves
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
    static constexpr int kCell = 16;
    static constexpr int kOpaqueCell = 8;
    struct CellRun {
        uint16_t row, c0, c1;  // cells c0 up to c1 (not included) of a row of cells
        uint16_t rows = 1;     // and of the rows under it: rows row up to row + rows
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
    // Parts of the picture (pixels) that hide what is under them, as rectangles of kOpaqueCell
    // cells: every pixel within a pixel of them (up to the picture's border) fully opaque, so
    // whatever filtering reads there is too.
    std::vector<SDL_Rect> opaque;

    // Of a 32-bit ARGB surface (other formats: all of it, blended).
    static Alpha Measure(SDL_Surface* argb);
    // The piece and its cells (none when nearly all of them show and none hides anything).
    static PictureParts Of(SDL_Surface* argb, const Alpha& alpha);
    // The whole picture, drawn as one quad.
    static PictureParts Whole(int w, int h) { return {w, h, {0, 0, w, h}, {}, {}}; }

    bool Empty() const { return piece.w <= 0 || piece.h <= 0; }
    // False when nothing of the quad shows.
    bool Trim(Vec2 corners[4], Vec2 uv[4]) const;
    // Where the quad draws the picture's rectangle `part` (pixels): its corners, in the quad's
    // space. False when it draws none of it, or its texture coordinates are not an axis-aligned
    // part of the picture.
    bool Where(const Vec2 corners[4], const Vec2 uv[4], const SDL_Rect& part, Vec2 out[4]) const;
    // Whether cells can be drawn for the quad: an upright one over the whole piece.
    bool Fits(const Vec2 corners[4], const Vec2 uv[4]) const;
    // False when the quad is not an upright one over the whole piece, or there are no cells.
    bool Cells(const Vec2 corners[4], const Vec2 uv[4], std::vector<Quad>& out) const {
        return Cells(corners, uv, runs, out);
    }
    // The same for the given runs (of this picture's cell grid); empty runs: false.
    bool Cells(const Vec2 corners[4], const Vec2 uv[4], const std::vector<CellRun>& which,
               std::vector<Quad>& out) const;
    // Joins runs from `from` on (one row each, row by row and left to right, as Of and the
    // occlusion pass list them) where drawing one larger rectangle costs less: neighbours in a
    // row across a gap, and a row that is one run with the rectangle above when every row of
    // that is one run too, so no cell is in two rectangles (a see-through cell drawn twice would
    // show). The cells taken in are clear or hidden, so the picture is the same. What a
    // rectangle costs is what a rasteriser that shades blocks of 4 × 4 pixels spends on it
    // anywhere on the target; `cellPixels` is a cell's side where it is drawn.
    static void Join(std::vector<CellRun>& runs, size_t from, float cellPixels);

private:
    // The piece's texture coordinates: left, right, top, bottom.
    std::array<float, 4> PieceCoords() const;
    // Shrinks the quad to the part of it whose texture coordinates are within lo..hi.
    static bool Shrink(Vec2 corners[4], Vec2 uv[4], const float lo[2], const float hi[2]);
    // Per cell of `cell` pixels over the piece: whether a pixel within a pixel of it is not clear
    // (it shows), and whether one is not fully opaque (it lets something through). The number
    // of columns.
    static int Grid(SDL_Surface* argb, const SDL_Rect& piece, int cell, std::vector<uint8_t>& seen,
                    std::vector<uint8_t>& leaks);
};

}  // namespace engine
