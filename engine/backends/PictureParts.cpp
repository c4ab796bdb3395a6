/*
 * Works out which parts of a picture need drawing and which hide what lies under them, then cuts
 * quads to match. Measure finds the box of pixels that are not clear; Of widens it into the piece
 * and, through Grid, derives opaque rectangles and runs of cells. For drawing, Trim cuts a quad
 * down to the piece, and Cells splits a quad that shows exactly the piece into one quad per run.
 * Join merges runs where that is cheaper, and Cells accepts the merged ones too. Where finds the
 * place of one part of the picture on a quad.
 */
#include "engine/backends/PictureParts.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

// The box is half-open: x1 and y1 lie one past the last pixel that is not clear. One pixel below
// full alpha anywhere, even outside that box, makes the picture not opaque.
PictureParts::Alpha PictureParts::Measure(SDL_Surface* surface) {
    Alpha b;
    if (surface->format->Amask == 0) {  // no alpha at all
        b.x1 = surface->w;
        b.y1 = surface->h;
        b.opaque = true;
        return b;
    }
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {  // cannot tell: all, blended
        b.x1 = surface->w;
        b.y1 = surface->h;
        return b;
    }
    SDL_LockSurface(surface);
    int x0 = surface->w, y0 = surface->h, x1 = 0, y1 = 0;
    bool opaque = true;
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch);
        int first = -1, last = -1;
        for (int x = 0; x < surface->w; ++x) {
            const Uint32 alpha = row[x] >> 24;
            if (alpha != 0xFF) opaque = false;
            if (alpha == 0) continue;
            if (first < 0) first = x;
            last = x;
        }
        if (first < 0) continue;
        x0 = std::min(x0, first);
        x1 = std::max(x1, last + 1);
        y0 = std::min(y0, y);
        // Rows are visited downwards, so the latest row with something in it is the lowest and
        // needs no max.
        y1 = y + 1;
    }
    SDL_UnlockSurface(surface);
    // In a wholly clear picture x1 and y1 are still 0, so b keeps its defaults.
    if (x1 > x0 && y1 > y0) b = {x0, y0, x1, y1, opaque};
    return b;
}

// Marks each cell of the piece as seen (something shows in it) and as leaking (something under it
// may show through), and returns the number of columns; the rows follow from the size of seen. The
// caller must hold the surface's lock and pass 32-bit pixels with alpha in the top byte.
int PictureParts::Grid(SDL_Surface* argb, const SDL_Rect& piece, int cell,
                       std::vector<uint8_t>& seen, std::vector<uint8_t>& leaks) {
    // Rounded up, so the last column or row may be a partial cell: 70 pixels in cells of 32 make 3
    // columns, the last 6 pixels wide.
    const int cols = (piece.w + cell - 1) / cell, rows = (piece.h + cell - 1) / cell;
    seen.assign(static_cast<size_t>(cols * rows), 0);
    leaks.assign(static_cast<size_t>(cols * rows), 0);
    // Pixels outside the piece are clear, and the piece's own margin is inside it; at the
    // picture's border filtering repeats the border.
    for (int y = piece.y; y < piece.y + piece.h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) +
                                                          static_cast<size_t>(y) * argb->pitch);
        for (int x = piece.x; x < piece.x + piece.w; ++x) {
            const Uint32 a = row[x] >> 24;
            const int px = x - piece.x, py = y - piece.y;
            if (a == 0xFF && px % cell != 0 && (px + 1) % cell != 0 && py % cell != 0 &&
                (py + 1) % cell != 0) {
                // Opaque, and not within a pixel of another cell: its own shows.
                seen[static_cast<size_t>(py / cell * cols + px / cell)] = 1;
                continue;
            }
            // The cells this pixel is in or within a pixel of: filtering reads neighbours.
            const int cx0 = std::max(0, (px - 1) / cell), cx1 = std::min(cols - 1, (px + 1) / cell);
            // With cells of 8, a pixel at column 7 gives 6 / 8 = 0 to 8 / 8 = 1 and so marks both
            // cells. A clear pixel there makes the neighbour leak, and a visible one makes it
            // seen, even if the neighbour's own pixels say otherwise.
            const int cy0 = std::max(0, (py - 1) / cell), cy1 = std::min(rows - 1, (py + 1) / cell);
            for (int cy = cy0; cy <= cy1; ++cy) {
                for (int cx = cx0; cx <= cx1; ++cx) {
                    const size_t i = static_cast<size_t>(cy * cols + cx);
                    if (a != 0) seen[i] = 1;
                    if (a != 0xFF) leaks[i] = 1;
                }
            }
        }
    }
    return cols;
}

// Each early return leaves a coarser but usable answer: the whole picture, an empty piece, or a
// piece without runs. Having no runs means that the piece is drawn as one quad, since Fits then
// refuses it.
PictureParts PictureParts::Of(SDL_Surface* argb, const Alpha& alpha) {
    PictureParts p = Whole(argb->w, argb->h);
    if (alpha.opaque) return p;
    if (alpha.x1 <= alpha.x0 || alpha.y1 <= alpha.y0) {
        p.piece = {0, 0, 0, 0};
        return p;
    }
    // One clear pixel is kept around the box, where the picture has one, so that filtering still
    // fades the edge out. Visible columns 10 to 19 give a piece from 9 that is 12 wide.
    const int x0 = std::max(0, alpha.x0 - 1), y0 = std::max(0, alpha.y0 - 1);
    const int x1 = std::min(argb->w, alpha.x1 + 1), y1 = std::min(argb->h, alpha.y1 + 1);
    p.piece = {x0, y0, x1 - x0, y1 - y0};
    if (argb->format->format != SDL_PIXELFORMAT_ARGB8888) return p;

    const SDL_Rect& piece = p.piece;
    std::vector<uint8_t> seen, leaks;
    SDL_LockSurface(argb);
    // Fine cells for what hides what is under it: rectangles of them.
    const int fineCols = Grid(argb, piece, kOpaqueCell, seen, leaks);
    const int fineRows = fineCols > 0 ? static_cast<int>(seen.size()) / fineCols : 0;
    for (int cy = 0; cy < fineRows; ++cy) {
        for (int cx = 0; cx < fineCols;) {
            auto solid = [&](int c) {
                const size_t i = static_cast<size_t>(cy * fineCols + c);
                // Both tests together mean that each pixel in the cell, and each one next to it
                // within the piece, is fully opaque.
                return seen[i] && !leaks[i];
            };
            if (!solid(cx)) {
                ++cx;
                continue;
            }
            const int start = cx;
            while (cx < fineCols && solid(cx))
                ++cx;
            const int x0 = piece.x + start * kOpaqueCell;
            // The last cell may reach past the piece, so its right edge, like the bottom edge
            // below, is cut to the piece's.
            const int x1 = std::min(piece.x + cx * kOpaqueCell, piece.x + piece.w);
            const int y0 = piece.y + cy * kOpaqueCell;
            const int y1 = std::min(y0 + kOpaqueCell, piece.y + piece.h);
            // The same columns as a rectangle just above: it grows down.
            auto above = std::find_if(p.opaque.begin(), p.opaque.end(), [&](const SDL_Rect& r) {
                // Only a rectangle with exactly the same left edge and width that ends where this
                // one starts can grow; a run of another width starts a new rectangle, so the
                // rectangles never overlap.
                return r.x == x0 && r.w == x1 - x0 && r.y + r.h == y0;
            });
            if (above != p.opaque.end()) {
                above->h += y1 - y0;
            } else {
                p.opaque.push_back({x0, y0, x1 - x0, y1 - y0});
            }
        }
    }
    // Cells to draw.
    const int cols = Grid(argb, piece, kCell, seen, leaks);
    SDL_UnlockSurface(argb);
    const int rows = cols > 0 ? static_cast<int>(seen.size()) / cols : 0;
    // With so few cells, splitting is not tried. The opaque rectangles found above are kept all
    // the same.
    if (cols * rows < 4) return p;
    // Each mark is 0 or 1, so their sum counts the cells seen. Of 20 cells, 17 reach the limit
    // (1700 against 1700) and 16 do not.
    int used = 0;
    for (const uint8_t s : seen)
        used += s;
    // Hardly anything to leave out, and nothing hides what is under it: drawn whole. (A picture
    // that hides what is under it is drawn in cells, so that its cells hidden in turn can go.)
    if (used * 100 >= cols * rows * 85 && p.opaque.empty()) return p;
    for (int cy = 0; cy < rows; ++cy) {
        for (int cx = 0; cx < cols;) {
            if (!seen[static_cast<size_t>(cy * cols + cx)]) {
                ++cx;
                continue;
            }
            const int start = cx;
            while (cx < cols && seen[static_cast<size_t>(cy * cols + cx)])
                ++cx;
            // Columns are half-open: cells 2, 3 and 4 of a row become c0 = 2 and c1 = 5.
            p.runs.push_back({static_cast<uint16_t>(cy), static_cast<uint16_t>(start),
                              static_cast<uint16_t>(cx)});
        }
    }
    return p;
}

namespace {

bool AxisAligned(const Vec2 uv[4]) {
    return uv[0].y == uv[1].y && uv[3].y == uv[2].y && uv[0].x == uv[3].x && uv[1].x == uv[2].x;
}

}  // namespace

// Cuts the quad to the piece in place, corners and texture coordinates together, so what remains
// stays where it was on screen. False means that there is nothing to draw; true with the quad
// unchanged means that it is drawn as it came.
bool PictureParts::Trim(Vec2 corners[4], Vec2 uv[4]) const {
    if (Empty() || w <= 0 || h <= 0) return false;
    if (piece.x == 0 && piece.y == 0 && piece.w == w && piece.h == h) return true;
    if (!AxisAligned(uv)) return true;  // drawn whole
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    const float lo[2] = {static_cast<float>(piece.x) / fw, static_cast<float>(piece.y) / fh};
    const float hi[2] = {static_cast<float>(piece.x + piece.w) / fw,
                         static_cast<float>(piece.y + piece.h) / fh};
    return Shrink(corners, uv, lo, hi);
}

// The part is in picture pixels. False means that the quad shows none of it or that its place
// can't be worked out this way; out is then not to be used.
bool PictureParts::Where(const Vec2 corners[4], const Vec2 uv[4], const SDL_Rect& part,
                         Vec2 out[4]) const {
    if (w <= 0 || h <= 0 || !AxisAligned(uv)) return false;
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    const float lo[2] = {static_cast<float>(part.x) / fw, static_cast<float>(part.y) / fh};
    const float hi[2] = {static_cast<float>(part.x + part.w) / fw,
                         static_cast<float>(part.y + part.h) / fh};
    // Shrink rewrites the coordinates it is given, and the caller's must stay as they are.
    Vec2 uvs[4] = {uv[0], uv[1], uv[2], uv[3]};
    std::copy(corners, corners + 4, out);
    return Shrink(out, uvs, lo, hi);
}

// Cuts a quad to the texture range lo to hi. Positions are rebuilt from corners 0, 1 and 3, so the
// quad must be a parallelogram, but it may be rotated. If u runs from 0 to 1 over x from 0 to 200,
// the range 0.2 to 0.6 leaves x from 40 to 120.
bool PictureParts::Shrink(Vec2 corners[4], Vec2 uv[4], const float lo[2], const float hi[2]) {
    // Along the top edge (a) u runs from u0 to u1, down the side (b) v from v0 to v1.
    const float u0 = uv[0].x, u1 = uv[1].x, v0 = uv[0].y, v1 = uv[3].y;
    auto range = [](float from, float to, float lo, float hi, float& a0, float& a1) {
        // Dividing by a zero length must be avoided; the shares then keep the full 0 to 1 set by
        // the caller.
        if (from == to) return from >= lo && from <= hi;  // one line of the picture
        float t0 = (lo - from) / (to - from), t1 = (hi - from) / (to - from);
        // A mirrored quad runs backwards: from 1 to 0, the range 0.2 to 0.6 gives 0.8 and 0.4,
        // which have to be swapped before clamping.
        if (t0 > t1) std::swap(t0, t1);
        a0 = std::max(0.0f, t0);
        a1 = std::min(1.0f, t1);
        // A quad that only touches the range at its edge has no area left and counts as outside.
        return a0 < a1;
    };
    float a0 = 0.0f, a1 = 1.0f, b0 = 0.0f, b1 = 1.0f;
    if (!range(u0, u1, lo[0], hi[0], a0, a1) || !range(v0, v1, lo[1], hi[1], b0, b1)) {
        return false;
    }
    // Nothing is cut, so the corners keep their exact values instead of being recomputed with
    // rounding.
    if (a0 <= 0.0f && a1 >= 1.0f && b0 <= 0.0f && b1 >= 1.0f) return true;
    const Vec2 p0 = corners[0], ea = corners[1] - corners[0], eb = corners[3] - corners[0];
    auto at = [&](float a, float b) { return p0 + ea * a + eb * b; };
    corners[0] = at(a0, b0);
    corners[1] = at(a1, b0);
    corners[2] = at(a1, b1);
    corners[3] = at(a0, b1);
    const float su0 = u0 + (u1 - u0) * a0, su1 = u0 + (u1 - u0) * a1;
    const float sv0 = v0 + (v1 - v0) * b0, sv1 = v0 + (v1 - v0) * b1;
    uv[0] = {su0, sv0};
    uv[1] = {su1, sv0};
    uv[2] = {su1, sv1};
    uv[3] = {su0, sv1};
    return true;
}

std::array<float, 4> PictureParts::PieceCoords() const {
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    return {static_cast<float>(piece.x) / fw, static_cast<float>(piece.x + piece.w) / fw,
            static_cast<float>(piece.y) / fh, static_cast<float>(piece.y + piece.h) / fh};
}

// Cells needs an upright quad that shows the piece from edge to edge, as Trim leaves it; mirrored
// in either direction is fine. A quad that shows only part of the piece is refused, because its
// cells would stick out beyond it.
bool PictureParts::Fits(const Vec2 corners[4], const Vec2 uv[4]) const {
    if (runs.empty() || Empty()) return false;
    if (corners[0].y != corners[1].y || corners[0].x != corners[3].x) return false;  // upright
    if (!AxisAligned(uv)) return false;
    const auto [pu0, pu1, pv0, pv1] = PieceCoords();
    const float u0 = uv[0].x, u1 = uv[1].x, v0 = uv[0].y, v1 = uv[3].y;
    // Trim reaches these coordinates by another calculation, so rounding may leave them slightly
    // apart.
    auto same = [](float a, float b) { return std::abs(a - b) < 1e-6f; };
    const bool wholeU = (same(u0, pu0) && same(u1, pu1)) || (same(u0, pu1) && same(u1, pu0));
    const bool wholeV = (same(v0, pv0) && same(v1, pv1)) || (same(v0, pv1) && same(v1, pv0));
    return wholeU && wholeV;
}

// On false, out is empty and the caller has to draw the quad in another way.
bool PictureParts::Cells(const Vec2 corners[4], const Vec2 uv[4], const std::vector<CellRun>& which,
                         std::vector<Quad>& out) const {
    out.clear();
    if (which.empty() || !Fits(corners, uv)) return false;
    const auto [pu0, pu1, pv0, pv1] = PieceCoords();
    const float u0 = uv[0].x, u1 = uv[1].x, v0 = uv[0].y, v1 = uv[3].y;
    // A cell boundary (pixels from the piece's left or top) as a share of the quad's edge, and the
    // texture coordinate there: computed the same way wherever two cells meet.
    auto along = [](int pixel, int length, float from, float to, float pieceFrom, float pieceTo,
                    float& share, float& coord) {
        // The cap handles a partial last cell: in a piece 70 pixels long, a boundary at 96 counts
        // as 70 and gives exactly 1.
        const float t = static_cast<float>(std::min(pixel, length)) / static_cast<float>(length);
        coord = pieceFrom + (pieceTo - pieceFrom) * t;
        // The share comes from the coordinate and not from t, so a mirrored quad gets its cells in
        // the right places: from 1 to 0, coordinate 0.25 lies at 0.75 of the edge.
        share = (coord - from) / (to - from);
    };
    const Vec2 p0 = corners[0], ea = corners[1] - corners[0], eb = corners[3] - corners[0];
    for (const CellRun& run : which) {
        float a0, a1, b0, b1, cu0, cu1, cv0, cv1;
        along(run.c0 * kCell, piece.w, u0, u1, pu0, pu1, a0, cu0);
        along(run.c1 * kCell, piece.w, u0, u1, pu0, pu1, a1, cu1);
        along(run.row * kCell, piece.h, v0, v1, pv0, pv1, b0, cv0);
        along((run.row + run.rows) * kCell, piece.h, v0, v1, pv0, pv1, b1, cv1);
        const float as[4] = {a0, a1, a1, a0}, bs[4] = {b0, b0, b1, b1};
        const float us[4] = {cu0, cu1, cu1, cu0}, vs[4] = {cv0, cv0, cv1, cv1};
        Quad q;
        for (int i = 0; i < 4; ++i) {
            q.corners[i] = p0 + ea * as[i] + eb * bs[i];
            q.uv[i] = {us[i], vs[i]};
        }
        out.push_back(q);
    }
    return true;
}

namespace {

// The 4 × 4 blocks a rasteriser shades for an upright quad of w × h pixels at any place: those
// it touches, those along the diagonal again (two triangles meet there), and a little for the
// quad itself.
float QuadCost(float w, float h) {
    // The extra 1 stands for the block that a quad not aligned to the blocks also touches. A quad
    // of 16 × 16 pixels costs 5 · 5 + 5 + 2 = 32.
    const float bw = w / 4.0f + 1.0f, bh = h / 4.0f + 1.0f;
    return bw * bh + std::max(bw, bh) + 2.0f;
}

}  // namespace

// Merges runs from index from onwards and leaves earlier ones alone. They must be ordered by row
// and, within a row, from left to right. cellPixels is the size of a cell as drawn, so the same
// runs may merge when small and stay apart when large.
void PictureParts::Join(std::vector<CellRun>& runs, size_t from, float cellPixels) {
    if (runs.size() < from + 2) return;
    auto cost = [cellPixels](const CellRun& r) {
        return QuadCost(static_cast<float>(r.c1 - r.c0) * cellPixels,
                        static_cast<float>(r.rows) * cellPixels);
    };
    // Across gaps within a row.
    size_t out = from;
    // The list is compacted in place: out never passes i, so no run is overwritten before it has
    // been read.
    for (size_t i = from; i < runs.size(); ++i) {
        const CellRun r = runs[i];
        if (out > from && runs[out - 1].row == r.row) {
            CellRun& last = runs[out - 1];
            const CellRun joined{r.row, last.c0, r.c1};
            // Take two single cells with one empty cell between them. At 4 pixels a cell, joined
            // they cost 14 against 8 + 8, so they merge and the gap is drawn too; at 16 pixels it
            // is 80 against 32 + 32, and they stay apart.
            if (cost(joined) <= cost(last) + cost(r)) {
                last = joined;
                continue;
            }
        }
        runs[out++] = r;
    }
    runs.resize(out);
    // Down the rows, into the rectangle above while each row it spans is that rectangle alone.
    out = from;
    bool lastAlone = false;  // the last rectangle out is alone in its rows
    uint16_t previousRow = 0;
    for (size_t i = from; i < runs.size(); ++i) {
        const CellRun r = runs[i];
        // If a row holds several runs, widening a rectangle over it could cover a neighbour as
        // well and blend those cells twice.
        const bool alone = (i == from || previousRow != r.row) &&
                           (i + 1 == runs.size() || runs[i + 1].row != r.row);
        previousRow = r.row;
        // lastAlone also guarantees that out is past from, so out - 1 is valid. The row test stops
        // a merge across rows that have no run.
        if (alone && lastAlone && runs[out - 1].row + runs[out - 1].rows == r.row) {
            CellRun& above = runs[out - 1];
            const CellRun joined{above.row, std::min(above.c0, r.c0), std::max(above.c1, r.c1),
                                 static_cast<uint16_t>(above.rows + 1)};
            if (cost(joined) <= cost(above) + cost(r)) {
                above = joined;
                continue;
            }
        }
        runs[out++] = r;
        lastAlone = alone;
    }
    runs.resize(out);
}

}  // namespace engine
