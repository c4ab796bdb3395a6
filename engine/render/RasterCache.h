#pragma once
// Rasterised vector art kept on disk between runs. Rasterising a full-screen SVG takes longer
// than everything else a first screen does, so large rasters are stored in the per-user folder
// (cache/raster/, content-addressed by a hash of the SVG's bytes and the pixel size, so a changed
// file or size never matches an old entry) and read back on later runs. Small rasters are not
// worth a file. The folder is kept under a size cap, oldest entries first out. Without a folder
// (tests, or an unwritable user folder) nothing is cached. Safe on any thread.

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace engine {

class RasterCache {
public:
    // Where entries go; empty turns caching off. Prunes the folder to the size cap.
    static void SetFolder(const std::filesystem::path& folder);
    static bool Enabled();

    // The raster of `svgBytes` at w×h, or nullptr when it is not cached (or too small to be).
    static SDL_Surface* Load(const std::vector<uint8_t>& svgBytes, int w, int h);
    // Stores an ARGB8888 copy of `surface` as the raster of `svgBytes` at w×h.
    static void Store(const std::vector<uint8_t>& svgBytes, int w, int h, SDL_Surface* surface);

    static constexpr int kMinPixels = 256 * 256;              // smaller rasters are not cached
    static constexpr uintmax_t kMaxFolderBytes = 128u << 20;  // the folder's size cap
};

}  // namespace engine
