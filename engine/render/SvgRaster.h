#pragma once
// SVG art rasterised with SDL_image. A large picture is made in horizontal strips on several
// threads: SDL_image's rasteriser works on one thread per picture, and a full-screen backdrop was
// the longest single piece of a first start (about 65 ms at 1280×720 on the development machine;
// a quarter strip takes 20–30 ms, most of it reading the file, so strips pay off only for big
// pictures). Each strip is the same file with its root element's viewBox and height narrowed to
// the strip; the strips are then copied into one surface. A picture is made in one piece when
// its root gives no usable width, height and viewBox, when it is not drawn at its own aspect, or
// when a gradient of it is placed in percentages (those follow the viewport, which a strip
// changes). Safe on any thread.

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace engine {

class SvgRaster {
public:
    // Pictures of at least this many pixels are made in strips.
    static constexpr int kStripsFromPixels = 640 * 360;

    // The picture at w×h pixels (nullptr when it cannot be read), in strips when it is large.
    static SDL_Surface* Rasterise(const std::vector<uint8_t>& svg, int w, int h);
    // In one piece, or in `strips` strips (nullptr when the picture cannot be cut: see above).
    static SDL_Surface* Whole(const std::vector<uint8_t>& svg, int w, int h);
    static SDL_Surface* InStrips(const std::vector<uint8_t>& svg, int w, int h, int strips);
};

}  // namespace engine
