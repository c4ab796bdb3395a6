// Checks pixels of a PNG: screenshot_check FILE WIDTH HEIGHT [X Y RRGGBB]... exits 0 when the
// image has that size and every listed pixel is within a small tolerance of its colour (GL and
// software renderers differ by a step here and there).
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc < 4 || (argc - 4) % 3 != 0) {
        std::fprintf(stderr, "usage: %s FILE WIDTH HEIGHT [X Y RRGGBB]...\n", argv[0]);
        return 2;
    }
    SDL_Surface* raw = IMG_Load(argv[1]);
    if (!raw) {
        std::fprintf(stderr, "%s: cannot read: %s\n", argv[1], IMG_GetError());
        return 1;
    }
    SDL_Surface* image = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!image) return 1;
    int failures = 0;
    if (image->w != std::atoi(argv[2]) || image->h != std::atoi(argv[3])) {
        std::fprintf(stderr, "%s: %d×%d, expected %s×%s\n", argv[1], image->w, image->h, argv[2],
                     argv[3]);
        ++failures;
    }
    for (int i = 4; i + 2 < argc && failures == 0; i += 3) {
        const int x = std::atoi(argv[i]), y = std::atoi(argv[i + 1]);
        const long want = std::strtol(argv[i + 2], nullptr, 16);
        if (x < 0 || y < 0 || x >= image->w || y >= image->h) {
            ++failures;
            continue;
        }
        const auto* p = static_cast<const Uint8*>(image->pixels) + y * image->pitch + x * 4;
        const int r = static_cast<int>((want >> 16) & 0xff),
                  g = static_cast<int>((want >> 8) & 0xff), b = static_cast<int>(want & 0xff);
        if (std::abs(p[0] - r) > 6 || std::abs(p[1] - g) > 6 || std::abs(p[2] - b) > 6) {
            std::fprintf(stderr, "%s: pixel (%d, %d) is %02x%02x%02x, expected %s\n", argv[1], x, y,
                         p[0], p[1], p[2], argv[i + 2]);
            ++failures;
        }
    }
    SDL_FreeSurface(image);
    if (failures == 0) std::printf("%s: ok\n", argv[1]);
    return failures == 0 ? 0 : 1;
}
