/*
 * Packs rectangles cut from ARGB surfaces into a few big static textures and hands back where each
 * one landed. Adding a part tries the existing pages in order, opens a new one only when none has
 * room, builds the part with its gutter in a shared scratch buffer and uploads that in one go.
 * Releasing only lowers a page's count of live slots; the space comes back when a later add finds
 * that count at zero. Slots hold page indices, so clearing the atlas ends the use of all slots
 * handed out before.
 */
#include "engine/backends/TextureAtlas.h"

#include <algorithm>

namespace engine {

TextureAtlas::TextureAtlas(SDL_Renderer* renderer) : renderer_(renderer) {}

TextureAtlas::~TextureAtlas() {
    Clear();
}

void TextureAtlas::Clear() {
    for (Page& p : pages_) {
        if (p.texture) SDL_DestroyTexture(p.texture);
    }
    pages_.clear();
}

// Takes room from the left end of a shelf's free part, or opens a shelf exactly as high as the
// part below the others. Returns false, with the page unchanged, when neither fits.
bool TextureAtlas::Place(Page& page, int w, int h, SDL_Point& at) {
    // The shelf wasting least height; a shelf more than a third taller than the part is left
    // for taller parts.
    Shelf* best = nullptr;
    for (Shelf& s : page.shelves) {
        // For h = 30 a shelf of 40 is accepted (120 <= 120) and one of 41 is not (123 > 120).
        if (s.h >= h && s.h * 3 <= h * 4 && s.x + w <= kPageSize && (!best || s.h < best->h)) {
            best = &s;
        }
    }
    if (best == nullptr) {
        if (page.top + h > kPageSize) return false;
        page.shelves.push_back({page.top, h, 0});
        page.top += h;
        // The pointer is taken after push_back, which may move the shelves in memory.
        best = &page.shelves.back();
    }
    at = {best->x, best->y};
    best->x += w;
    return true;
}

std::optional<TextureAtlas::Slot> TextureAtlas::Add(SDL_Surface* argb, const SDL_Rect& part) {
    if (part.w <= 0 || part.h <= 0 || part.w > kMaxPart || part.h > kMaxPart) return std::nullopt;
    // The copy below reads each pixel as one Uint32, and the page textures have this same format.
    if (argb->format->format != SDL_PIXELFORMAT_ARGB8888) return std::nullopt;
    const int w = part.w + 2, h = part.h + 2;  // with the gutter
    SDL_Point at{};
    int index = -1;
    for (size_t i = 0; i < pages_.size() && index < 0; ++i) {
        Page& p = pages_[i];
        if (p.live == 0) {  // everything on it was released: it starts again
            p.shelves.clear();
            p.top = 0;
        }
        if (Place(p, w, h, at)) index = static_cast<int>(i);
    }
    if (index < 0) {
        if (pages_.size() >= static_cast<size_t>(kMaxPages)) return std::nullopt;
        SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                                 SDL_TEXTUREACCESS_STATIC, kPageSize, kPageSize);
        if (texture == nullptr) return std::nullopt;
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        pages_.push_back({texture, {}, 0, 0});
        index = static_cast<int>(pages_.size()) - 1;
        // An empty page has room for the largest part, since 640 + 2 is well below 2048.
        if (!Place(pages_.back(), w, h, at)) return std::nullopt;
    }

    // The part and its gutter: the part's edge repeated where the picture ends there, clear
    // where the picture goes on (its pixels next to the part were clear).
    scratch_.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0u);
    SDL_LockSurface(argb);
    auto source = [&](int x, int y) {
        // The pitch counts bytes, so the row is found through a byte pointer before the cast to
        // pixels.
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) +
                                                          static_cast<size_t>(y) * argb->pitch);
        return row[x];
    };
    // For a part at x = 0, 10 wide, in a picture 20 wide, left is true and right false: column 0
    // repeats the picture's first column, and column 11 keeps the zeros from assign. A corner
    // pixel is filled only when both of its sides are the picture's border.
    const bool left = part.x == 0, top = part.y == 0;
    const bool right = part.x + part.w == argb->w, bottom = part.y + part.h == argb->h;
    for (int gy = 0; gy < h; ++gy) {
        int y = part.y + gy - 1;
        if (y < part.y) {
            if (!top) continue;
            y = part.y;
        } else if (y >= part.y + part.h) {
            if (!bottom) continue;
            y = part.y + part.h - 1;
        }
        for (int gx = 0; gx < w; ++gx) {
            int x = part.x + gx - 1;
            if (x < part.x) {
                if (!left) continue;
                x = part.x;
            } else if (x >= part.x + part.w) {
                if (!right) continue;
                x = part.x + part.w - 1;
            }
            scratch_[static_cast<size_t>(gy * w + gx)] = source(x, y);
        }
    }
    SDL_UnlockSurface(argb);
    Page& page = pages_[static_cast<size_t>(index)];
    const SDL_Rect region{at.x, at.y, w, h};
    if (SDL_UpdateTexture(page.texture, &region, scratch_.data(), w * 4) != 0) {
        return std::nullopt;
    }
    ++page.live;
    // Steps past the gutter, so the slot names the part's own first pixel.
    return Slot{index, {at.x + 1, at.y + 1}};
}

void TextureAtlas::Release(const Slot& slot) {
    if (slot.page < 0 || static_cast<size_t>(slot.page) >= pages_.size()) return;
    Page& p = pages_[static_cast<size_t>(slot.page)];
    // The count stops at zero, and the shelves stay as they are until Add resets the page.
    p.live = std::max(0, p.live - 1);
}

}  // namespace engine
