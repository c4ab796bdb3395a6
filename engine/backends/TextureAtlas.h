#pragma once
// Pages of pictures for SdlRenderBackend: small textures packed into a few large ones, so that
// sprites drawn one after another from the same page go to the device as one draw (SDL batches
// geometry of one texture). On a software rasteriser a draw of its own costs as much as tens of
// thousands of pixels, and a battle draws hundreds of sprites a frame. Private to the back ends.
//
// A picture goes into a page with a gutter of one pixel round it: where the picture's part ends
// at its own border the border pixels are repeated into the gutter, elsewhere the gutter is clear
// (the part's neighbours in the picture were), so linear filtering reads exactly what it read
// from a texture of the picture's own. Pages are shelves of rows; a page whose pictures have all
// been released starts empty again.

#include <SDL.h>

#include <optional>
#include <vector>

namespace engine {

class TextureAtlas {
public:
    static constexpr int kPageSize = 2048;
    static constexpr int kMaxPart = 640;  // larger parts get textures of their own
    static constexpr int kMaxPages = 6;

    struct Slot {
        int page = -1;
        SDL_Point at{};  // where the part's top-left pixel is in the page
    };

    explicit TextureAtlas(SDL_Renderer* renderer);  // not owned
    ~TextureAtlas();
    TextureAtlas(const TextureAtlas&) = delete;
    TextureAtlas& operator=(const TextureAtlas&) = delete;

    // Copies `part` (pixels) of a 32-bit ARGB surface into a page; none when it is too large or
    // no page has room and no page can be added.
    std::optional<Slot> Add(SDL_Surface* argb, const SDL_Rect& part);
    void Release(const Slot& slot);
    SDL_Texture* Texture(int page) const { return pages_[static_cast<size_t>(page)].texture; }
    size_t PageCount() const { return pages_.size(); }
    // Destroys every page (the device was reset, or the renderer is about to go).
    void Clear();

private:
    struct Shelf {
        int y, h, x;
    };
    struct Page {
        SDL_Texture* texture = nullptr;
        std::vector<Shelf> shelves;
        int top = 0;   // the first row below the shelves
        int live = 0;  // slots not released
    };
    bool Place(Page& page, int w, int h, SDL_Point& at);

    SDL_Renderer* renderer_;
    std::vector<Page> pages_;
    std::vector<Uint32> scratch_;  // one part with its gutter, reused
};

}  // namespace engine
