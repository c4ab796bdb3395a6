/*
 * Turns a reference such as "demo/leaf.svg" into a shared Sprite. Load looks in the cache, then
 * LoadUncached fetches the image and its optional .meta through ReadFile, Decode interprets both,
 * and FromMemory measures the image and gives it an id. The resource loader registered at the end
 * joins this path at Decode, so it uses neither the cache nor a world. Failures are logged and
 * give an empty Sprite.
 */
#include "engine/render/SpriteLibrary.h"

#include <SDL.h>
#include <SDL_image.h>
#include <pugixml.hpp>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <string_view>
#include <fstream>
#include <iterator>

#include "engine/assets/ResourceLoader.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Atomic because Decode may run on a loader thread while another thread loads. Starting at 1 keeps
// 0 for data that has no id yet.
std::atomic<uint64_t> nextSpriteId{1};

// `suffix` must be lower case; only ASCII letters of `s` are folded, so "Leaf.SVG" matches ".svg"
// whatever the locale.
bool EndsWith(std::string_view s, std::string_view suffix) {
    if (s.size() < suffix.size()) return false;
    for (size_t i = 0; i < suffix.size(); ++i) {
        const char a = s[s.size() - suffix.size() + i];
        const char lower = (a >= 'A' && a <= 'Z') ? static_cast<char>(a - 'A' + 'a') : a;
        if (lower != suffix[i]) return false;
    }
    return true;
}

// The intrinsic size an SVG declares on its root element ("1920", "1920px", or the viewBox when
// width and height are missing or relative). Rasterising the whole image only to learn its size
// cost as much as drawing it (a full-screen backdrop takes a large share of start-up).
bool ReadSvgSize(const std::vector<uint8_t>& bytes, int& w, int& h) {
    pugi::xml_document doc;
    if (!doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default & ~pugi::parse_escapes)) {
        return false;
    }
    const pugi::xml_node svg = doc.document_element();
    if (std::string_view(svg.name()) != "svg") return false;
    // A missing attribute arrives as an empty string, where strtof consumes nothing, so it fails
    // like a malformed one. "1920px" gives 1920, while "100%" is refused.
    auto length = [](const char* text, float& out) {
        char* end = nullptr;
        const float v = std::strtof(text, &end);
        if (end == text || v <= 0.0f) return false;
        const std::string_view unit(end);
        if (!unit.empty() && unit != "px") return false;  // %, em, mm...: let the rasteriser decide
        out = v;
        return true;
    };
    float fw = 0, fh = 0;
    if (!length(svg.attribute("width").as_string(), fw) ||
        !length(svg.attribute("height").as_string(), fh)) {
        // The viewBox is x, y, width, height: "0 0 24 24" gives 24×24. It replaces both lengths
        // even if one of them was usable, so the two come from the same source.
        float box[4] = {0, 0, 0, 0};
        const char* p = svg.attribute("viewBox").as_string();
        for (float& v : box) {
            char* end = nullptr;
            v = std::strtof(p, &end);
            if (end == p) return false;
            p = end;
            while (*p == ' ' || *p == ',') ++p;
        }
        fw = box[2];
        fh = box[3];
    }
    // Rounds a fractional size up: 24.5 becomes 25, while 24 stays 24.
    w = static_cast<int>(fw + 0.999f);
    h = static_cast<int>(fh + 0.999f);
    return w > 0 && h > 0;
}

// Decodes just enough to learn the intrinsic size; false when the bytes are not an image.
bool ReadSize(const std::vector<uint8_t>& bytes, SpriteFormat format, int& w, int& h) {
    // An SVG whose size cannot be read from its text falls through and is rasterised once to
    // measure it.
    if (format == SpriteFormat::Svg && ReadSvgSize(bytes, w, h)) return true;
    // SDL reads straight from `bytes` without copying, so the vector must outlive `rw`. An empty
    // file gives null here.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return false;
    SDL_Surface* surface = format == SpriteFormat::Svg ? IMG_LoadSVG_RW(rw) : IMG_LoadPNG_RW(rw);
    // The IMG_Load*_RW calls leave the stream open, so it is closed here whether or not decoding
    // worked.
    SDL_RWclose(rw);
    if (!surface) return false;
    w = surface->w;
    h = surface->h;
    SDL_FreeSurface(surface);
    return w > 0 && h > 0;
}

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::filesystem::path& path,
                                                  std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "file not found";
        return std::nullopt;
    }
    // The extra parentheses stop this from being parsed as a function declaration. An empty file
    // gives an empty vector, not nullopt.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    return bytes;
}

}  // namespace

SpriteLibrary::SpriteLibrary(World& world) : world_(world) {}

SpriteLibrary& SpriteLibrary::Of(World& world) {
    if (SpriteLibrary* lib = world.GetService<SpriteLibrary>()) return *lib;
    return world.AddService<SpriteLibrary>(world);
}

// Affects later reads of images and .meta files alike; sprites already cached stay as they are. An
// empty source goes back to the data folder.
void SpriteLibrary::SetSource(Source source) {
    source_ = std::move(source);
}

// Checks the written form first, then where links lead. The path returned is the plain joined one,
// not the resolved one.
std::optional<std::filesystem::path> SpriteLibrary::SafeDataPath(
    const std::filesystem::path& dataDir, std::string_view reference, std::string& error) {
    if (reference.empty()) {
        error = "empty path";
        return std::nullopt;
    }
    const std::filesystem::path rel{std::string(reference)};
    // On Windows "C:x" and "/x" are not absolute yet still leave the folder, hence the root
    // checks. Backslashes are refused on every platform because only some treat them as
    // separators.
    if (rel.is_absolute() || rel.has_root_name() || rel.has_root_directory() ||
        reference.find('\\') != std::string_view::npos) {
        error = "absolute paths are not allowed";
        return std::nullopt;
    }
    for (const auto& part : rel) {
        // Refuses any "..", even in "a/../b.svg", which would stay inside.
        if (part == "..") {
            error = "the path leaves the data folder";
            return std::nullopt;
        }
    }
    // Symbolic links inside the folder may still point out of it.
    std::error_code ec;
    auto base = std::filesystem::weakly_canonical(dataDir, ec);
    // A trailing slash leaves an empty last component, which would match nothing in the loop
    // below.
    if (!base.empty() && base.filename().empty()) base = base.parent_path();  // "dir/" form
    const auto full = std::filesystem::weakly_canonical(dataDir / rel, ec);
    if (!ec) {
        // Compared component by component: a plain string prefix would take "/data2/x" to be
        // inside "/data".
        auto b = base.begin();
        auto f = full.begin();
        for (; b != base.end(); ++b, ++f) {
            if (f == full.end() || *f != *b) {
                error = "the path leaves the data folder";
                return std::nullopt;
            }
        }
    }
    return dataDir / rel;
}

std::optional<std::vector<uint8_t>> SpriteLibrary::ReadFile(std::string_view reference,
                                                            std::string_view bundle,
                                                            std::string& error) const {
    // An installed source gets the reference and bundle as given; the data folder has no use for
    // the bundle.
    if (source_) return source_(reference, bundle, error);
    auto path = SafeDataPath(world_.DataDir(), reference, error);
    if (!path) return std::nullopt;
    return ReadWholeFile(*path, error);
}

Sprite SpriteLibrary::Load(std::string_view reference, std::string_view bundle) {
    std::string key(reference);
    // The same reference in two bundles is two entries. The newline keeps bundle and reference
    // from running together into another pair's key.
    if (!bundle.empty()) key = std::string(bundle) + "\n" + key;
    auto it = cache_.find(key);
    if (it != cache_.end()) return it->second;
    Sprite sprite = LoadUncached(std::string(reference), bundle);
    // Empty results are cached too, so a missing image is read and logged once, and a file that
    // appears later is not picked up by this library.
    cache_.emplace(std::move(key), sprite);
    return sprite;
}

Sprite SpriteLibrary::LoadUncached(const std::string& reference, std::string_view bundle) {
    // Checked before any file is read; Decode checks again because the resource loader calls it
    // directly.
    if (!EndsWith(reference, ".svg") && !EndsWith(reference, ".png")) {
        Log::Error("Sprite '" + reference + "': only .svg and .png images are supported");
        return {};
    }
    std::string error;
    auto bytes = ReadFile(reference, bundle, error);
    if (!bytes) {
        Log::Error("Sprite '" + reference + "': " + error);
        return {};
    }
    std::string metaError;  // a missing .meta file just means the defaults
    const auto meta = ReadFile(reference + ".meta", bundle, metaError);
    return Decode(reference, std::move(*bytes), meta ? &*meta : nullptr);
}

// `meta` may be null and is used only during the call. A bad .meta is logged, but the image still
// loads, with defaults for whatever could not be read.
Sprite SpriteLibrary::Decode(const std::string& name, std::vector<uint8_t> bytes,
                             const std::vector<uint8_t>* meta) {
    SpriteFormat format;
    if (EndsWith(name, ".svg")) {
        format = SpriteFormat::Svg;
    } else if (EndsWith(name, ".png")) {
        format = SpriteFormat::Png;
    } else {
        Log::Error("Sprite '" + name + "': only .svg and .png images are supported");
        return {};
    }
    float ppu = 100.0f;
    Vec2 pivot{0.5f, 0.5f};
    if (meta) {
        pugi::xml_document doc;
        const auto parsed = doc.load_buffer(meta->data(), meta->size());
        const pugi::xml_node node = doc.child("sprite");
        if (!parsed || !node) {
            Log::Error("Sprite '" + name + "': its .meta file is not a <sprite> element");
        } else {
            // An absent attribute keeps 100; text that is not a number reads as 0 and is caught by
            // the check below.
            ppu = node.attribute("pixelsPerUnit").as_float(ppu);
            if (ppu <= 0.0f) {
                Log::Error("Sprite '" + name + "': pixelsPerUnit must be positive");
                ppu = 100.0f;
            }
            // The null default tells an absent pivot, which silently means the centre, from a
            // malformed one, which is logged.
            if (const char* p = node.attribute("pivot").as_string(nullptr)) {
                float xy[2];
                int n = 0;
                if (detail::ParseFloats(p, xy, 2, 2, n)) {
                    pivot = {xy[0], xy[1]};
                } else {
                    Log::Error("Sprite '" + name + "': pivot needs two numbers, not '" + p + "'");
                }
            }
        }
    }
    return FromMemory(name, std::move(bytes), format, ppu, pivot);
}

Sprite SpriteLibrary::FromMemory(std::string name, std::vector<uint8_t> bytes, SpriteFormat format,
                                 float pixelsPerUnit, Vec2 pivot) {
    // SDL_image leaks a little on text that is no SVG at all; such files are turned away first.
    static constexpr std::string_view kSvgTag = "<svg";
    // Searches the whole file, since an XML declaration or comments may come before the root
    // element.
    if (format == SpriteFormat::Svg &&
        std::search(bytes.begin(), bytes.end(), kSvgTag.begin(), kSvgTag.end()) == bytes.end()) {
        Log::Error("Sprite '" + name + "': the image could not be read (no <svg> element)");
        return {};
    }
    auto data = std::make_shared<SpriteData>();
    // Must come before `bytes` is moved into `data` below.
    if (!ReadSize(bytes, format, data->width, data->height)) {
        Log::Error("Sprite '" + name + "': the image could not be read (" + IMG_GetError() + ")");
        return {};
    }
    // Taken only once the image has been measured, so failures use up no id. Decoding the same
    // bytes twice gives two ids and two unequal sprites.
    data->id = nextSpriteId.fetch_add(1);
    data->name = std::move(name);
    data->format = format;
    data->bytes = std::move(bytes);
    // Callers may come here without Decode's check; WorldSize divides by this value, so 1920
    // pixels at 100 span 19.2 units.
    data->pixelsPerUnit = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
    data->pivot = pivot;
    return Sprite(std::move(data));
}

void RegisterSpriteResourceLoader() {
    // Makes repeated calls harmless.
    if (ResourceLoaders::Find(typeid(Sprite))) return;
    RegisterResourceLoader<Sprite>({
        .typeName = "sprite",
        .extensions = {".svg", ".png"},
        // Decoding only reads bytes (no world, no renderer): safe on a loader thread.
        .prepare = [](const ResourceFile& file) -> std::shared_ptr<Sprite> {
            std::vector<uint8_t> meta;
            std::string error;
            // A resource without a path has no neighbouring .meta to look for and takes the
            // defaults.
            const bool hasMeta = !file.path.empty() && [&] {
                auto bytes = ReadWholeFile(file.path.string() + ".meta", error);
                if (bytes) meta = std::move(*bytes);
                return bytes.has_value();
            }();
            // The name chosen here must keep its extension, because Decode picks the format from
            // it.
            Sprite sprite =
                SpriteLibrary::Decode(file.displayPath.empty() ? file.name : file.displayPath,
                                      std::vector<uint8_t>(file.bytes.begin(), file.bytes.end()),
                                      hasMeta ? &meta : nullptr);
            // Decode has already logged the reason by now.
            if (!sprite) return nullptr;
            return std::make_shared<Sprite>(std::move(sprite));
        },
    });
}

}  // namespace engine
