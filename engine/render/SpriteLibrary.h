#pragma once
// Loads sprites by reference and keeps them for the world's lifetime (one load per reference).
//
// A reference is a path inside the data folder ("demo/leaf.svg" or ".png"). References that are
// absolute or contain ".." are refused: data never names files outside its folder. Beside the
// image, an optional "<image>.meta" file sets the sprite's import settings:
//   <sprite pixelsPerUnit="180" pivot="0.5 0"/>
// (defaults: 100 pixels per unit, pivot at the centre). A missing, refused or broken image logs
// one error naming the reference and yields an empty Sprite, which draws nothing; asking again
// returns the same empty sprite without logging again.
//
// All reads go through one Source function, so other asset stores (resource bundles) can serve
// their own reference forms by replacing it.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteLibrary : public WorldService {
public:
    explicit SpriteLibrary(World& world);
    static SpriteLibrary& Of(World& world);

    // The sprite for `reference` (see above); `bundle` is the bundle of the file that names it,
    // passed on to the source.
    Sprite Load(std::string_view reference, std::string_view bundle = {});

    // Reads the bytes of a file named by a reference. Returns nullopt and sets `error` when the
    // file cannot be had. The default reads from the data folder (SafeDataPath).
    using Source = std::function<std::optional<std::vector<uint8_t>>(
        std::string_view reference, std::string_view bundle, std::string& error)>;
    void SetSource(Source source);
    std::optional<std::vector<uint8_t>> ReadFile(std::string_view reference,
                                                 std::string_view bundle, std::string& error) const;

    // A sprite from an image file's bytes and, optionally, its ".meta" file's bytes; the format
    // comes from the name's extension (".svg" or ".png"). What Load does after reading the files,
    // for stores that read them elsewhere (resource bundles). Logs and returns an empty sprite on
    // failure.
    static Sprite Decode(const std::string& name, std::vector<uint8_t> bytes,
                         const std::vector<uint8_t>* meta);

    // A sprite from bytes in memory (generated art, tests). The name is only for messages and
    // files. Returns an empty sprite (and logs) when the bytes are not a readable image.
    static Sprite FromMemory(std::string name, std::vector<uint8_t> bytes, SpriteFormat format,
                             float pixelsPerUnit = 100.0f, Vec2 pivot = {0.5f, 0.5f});

    // `reference` joined to `dataDir`, or nullopt (with `error` set) when it is empty, absolute,
    // has a ".." part or otherwise leaves the folder.
    static std::optional<std::filesystem::path> SafeDataPath(const std::filesystem::path& dataDir,
                                                             std::string_view reference,
                                                             std::string& error);

    size_t CachedCount() const { return cache_.size(); }

private:
    Sprite LoadUncached(const std::string& reference, std::string_view bundle);

    World& world_;
    Source source_;
    std::unordered_map<std::string, Sprite> cache_;  // empty sprites remember failures
};

// Lets resource bundles load sprites (engine::Sprite resources, ".svg" and ".png" files, with the
// ".meta" file beside them when there is one). Idempotent; RegisterRenderComponents calls it.
void RegisterSpriteResourceLoader();

}  // namespace engine
