/*
 * Maps SVG bytes plus a pixel size to one file name, and moves 32-bit pixel rows between that file
 * and an SDL surface. Load and Store do nothing until SetFolder has published a folder, because
 * EntryPath then returns an empty path. The mutex covers just the folder variable, so hashing and
 * file work run outside it. Failures end as a miss or an unwritten entry, and the caller
 * rasterises as if there were no cache.
 */
#include "engine/render/RasterCache.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::mutex g_mutex;
std::filesystem::path g_folder;

constexpr char kMagic[8] = {'L', 'G', 'R', 'A', 'S', 'T', '0', '1'};

// Width and height are mixed after the bytes, low byte first, so the result does not depend on the
// machine's byte order: 1920 goes in as 0x80, 0x07, 0, 0. Changing a constant or the order renames
// every entry, and files already on disk are no longer found.
uint64_t Fnv1a(const std::vector<uint8_t>& bytes, int w, int h) {
    uint64_t hash = 1469598103934665603ull;
    auto mix = [&hash](uint8_t b) {
        hash ^= b;
        hash *= 1099511628211ull;
    };
    for (uint8_t b : bytes)
        mix(b);
    for (int v : {w, h}) {
        for (int i = 0; i < 4; ++i)
            mix(static_cast<uint8_t>((v >> (8 * i)) & 0xff));
    }
    return hash;
}

std::filesystem::path EntryPath(const std::vector<uint8_t>& bytes, int w, int h) {
    char name[40];
    std::snprintf(name, sizeof name, "%016llx-%dx%d.argb",
                  static_cast<unsigned long long>(Fnv1a(bytes, w, h)), w, h);
    // The hash is already done here, so a large SVG does not hold up other threads.
    std::lock_guard lock(g_mutex);
    return g_folder.empty() ? std::filesystem::path() : g_folder / name;
}

// Age is the time of writing, since Load does not touch the file. Pruning runs from SetFolder
// alone, so the folder can grow past the cap until the next call.
void Prune(const std::filesystem::path& folder) {
    std::error_code ec;
    std::vector<std::filesystem::directory_entry> entries;
    uintmax_t total = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
        if (!e.is_regular_file(ec)) continue;
        total += e.file_size(ec);
        entries.push_back(e);
    }
    if (total <= RasterCache::kMaxFolderBytes) return;
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        std::error_code e1, e2;
        return a.last_write_time(e1) < b.last_write_time(e2);
    });
    for (const auto& e : entries) {
        if (total <= RasterCache::kMaxFolderBytes) break;
        // The size is read before the file goes; a file that cannot be removed stays in the total
        // and the next oldest is tried.
        const uintmax_t size = e.file_size(ec);
        if (std::filesystem::remove(e.path(), ec)) total -= size;
    }
}

}  // namespace

void RasterCache::SetFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    if (!folder.empty()) {
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            Log::Warning("Raster cache off: " + folder.string() + " cannot be made (" +
                         ec.message() + ")");
        } else {
            Prune(folder);
        }
    }
    std::lock_guard lock(g_mutex);
    // Published after the directory exists and has been pruned. An empty argument leaves `ec`
    // clear and is stored as it is.
    g_folder = ec ? std::filesystem::path() : folder;
}

bool RasterCache::Enabled() {
    std::lock_guard lock(g_mutex);
    return !g_folder.empty();
}

SDL_Surface* RasterCache::Load(const std::vector<uint8_t>& svgBytes, int w, int h) {
    // 256×256 is exactly 65536 pixels and is cached; 255×256 is not.
    if (w * h < kMinPixels) return nullptr;
    const std::filesystem::path path = EntryPath(svgBytes, w, h);
    if (path.empty()) return nullptr;
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    char magic[8];
    int32_t size[2];
    if (!in.read(magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof magic) != 0 ||
        !in.read(reinterpret_cast<char*>(size), sizeof size) || size[0] != w || size[1] != h) {
        return nullptr;  // not ours, or damaged: rasterised again and rewritten
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return nullptr;
    bool ok = true;
    // Rows are packed in the file but may be padded in the surface, hence one read per row at
    // `pitch` steps. A file that ends early fails here and counts as a miss. On success the caller
    // owns the surface.
    for (int y = 0; y < h && ok; ++y) {
        ok = static_cast<bool>(in.read(static_cast<char*>(surface->pixels) + y * surface->pitch,
                                       static_cast<std::streamsize>(w) * 4));
    }
    if (!ok) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return surface;
}

void RasterCache::Store(const std::vector<uint8_t>& svgBytes, int w, int h, SDL_Surface* surface) {
    if (!surface || w * h < kMinPixels || surface->w != w || surface->h != h) return;
    const std::filesystem::path path = EntryPath(svgBytes, w, h);
    if (path.empty()) return;
    // A converted copy, so the caller's surface keeps its format and owner.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return;
    // Written under a temporary name and renamed: a reader never sees half a file.
    std::filesystem::path temp = path;
    temp += ".part";
    {
        // The inner block closes the stream, which flushes it, before the rename below.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        const int32_t size[2] = {w, h};
        out.write(kMagic, sizeof kMagic);
        out.write(reinterpret_cast<const char*>(size), sizeof size);
        for (int y = 0; y < h && out; ++y) {
            out.write(static_cast<const char*>(argb->pixels) + y * argb->pitch,
                      static_cast<std::streamsize>(w) * 4);
        }
        if (!out) {
            SDL_FreeSurface(argb);
            std::error_code ec;
            std::filesystem::remove(temp, ec);
            return;
        }
    }
    SDL_FreeSurface(argb);
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) std::filesystem::remove(temp, ec);
}

}  // namespace engine
