/*
 * Measures and rasterises text through SDL_ttf, loading the font on first need. HasFont reads the
 * file into memory and starts SDL_ttf, once per TextRenderer; Fonts::Get then opens and caches one
 * font per pixel size and weight from those bytes. Measure and LineHeight work at a whole pixel
 * size and scale the result back, while Rasterise draws at the size it is given. HasFont must
 * succeed before Get is called, and each caller here checks that.
 */
#include "engine/render/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>

#include "engine/core/Log.h"

namespace engine {

// The open fonts read from the file buffer, so it must not change or be freed while one is open.
struct TextRenderer::Fonts {
    // Set before the first attempt, so a failure is neither retried nor logged again.
    bool tried = false;
    bool ttfReady = false;
    std::vector<uint8_t> file;  // the whole .ttc: every size opens from memory, not from disk
    std::map<std::pair<int, bool>, TTF_Font*> open;  // nullptr remembers a failed size

    TTF_Font* Get(int px, bool bold);

    // Fonts must close before TTF_Quit, and both happen before the members, including the font
    // bytes, are destroyed.
    ~Fonts() {
        for (auto& [key, font] : open)
            TTF_CloseFont(font);
        if (ttfReady) TTF_Quit();
    }
};

namespace {
constexpr int kMaxPixelSize = 1024;

// Calls f at least once and keeps empty lines: "a\n" yields "a" and "".
template <class F>
void ForEachLine(std::string_view text, F&& f) {
    size_t start = 0;
    while (true) {
        const size_t cut = text.find('\n', start);
        f(text.substr(start, cut == std::string_view::npos ? std::string_view::npos : cut - start));
        if (cut == std::string_view::npos) break;
        start = cut + 1;
    }
}
}  // namespace

TextRenderer::TextRenderer(World& world) : fonts_(std::make_unique<Fonts>()), world_(world) {}
// Defined here because unique_ptr needs the complete Fonts type to delete it.
TextRenderer::~TextRenderer() = default;

TextRenderer& TextRenderer::Of(World& world) {
    if (TextRenderer* t = world.GetService<TextRenderer>()) return *t;
    return world.AddService<TextRenderer>(world);
}

bool TextRenderer::HasFont() {
    if (!fonts_->tried) {
        fonts_->tried = true;
        const auto path = world_.DataDir() / kFontFile;
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            Log::Error("Font '" + path.string() + "' not found: text will not be drawn");
            return false;
        }
        // One read of the whole file (5 MB): a character-by-character copy showed at start-up.
        in.seekg(0, std::ios::end);
        const std::streamoff size = in.tellg();
        in.seekg(0, std::ios::beg);
        fonts_->file.resize(size > 0 ? static_cast<size_t>(size) : 0);
        // An empty file counts as unreadable. Clearing the buffer on failure leaves nothing
        // half-read behind.
        if (size <= 0 || !in.read(reinterpret_cast<char*>(fonts_->file.data()), size)) {
            Log::Error("Font '" + path.string() + "' could not be read: text will not be drawn");
            fonts_->file.clear();
            return false;
        }
        if (TTF_Init() != 0) {
            Log::Error(std::string("Fonts unavailable: ") + TTF_GetError());
            fonts_->file.clear();
            return false;
        }
        fonts_->ttfReady = true;
    }
    return fonts_->ttfReady && !fonts_->file.empty();
}

// Measures at the nearest whole pixel size within 1 to 1024, then multiplies by k: 20.4 is
// measured at 20 with k = 1.02, and 2048 at 1024 with k = 2.
Vec2 TextRenderer::Measure(std::string_view utf8, float size, bool bold) {
    if (utf8.empty() || size <= 0.0f) return {0.0f, 0.0f};
    const int px = std::clamp(static_cast<int>(std::lround(size)), 1, kMaxPixelSize);
    const float k = size / static_cast<float>(px);
    int lines = 0;
    int widest = 0;
    TTF_Font* font = HasFont() ? fonts_->Get(px, bold) : nullptr;
    ForEachLine(utf8, [&](std::string_view line) {
        ++lines;
        int w = 0;
        if (font) {
            // A string_view need not end in a zero byte, which SDL_ttf requires.
            const std::string s(line);
            int h = 0;
            if (TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) w = 0;
        } else {
            // Counts bytes, not characters: at 20 px "abcd" gives 40, and a three-byte Chinese
            // character gives 30.
            w = static_cast<int>(line.size()) * px / 2;  // no font: a rough estimate for layout
        }
        widest = std::max(widest, w);
    });
    const float lineSkip = font ? static_cast<float>(TTF_FontLineSkip(font)) : px * 1.2f;
    const float height = font ? static_cast<float>(TTF_FontHeight(font)) : px * 1.2f;
    // The last line adds its full height rather than a line skip: two lines at 20 px without a
    // font give 24 + 24 = 48.
    return {widest * k, ((lines - 1) * lineSkip + height) * k};
}

float TextRenderer::LineHeight(float size, bool bold) {
    if (size <= 0.0f) return 0.0f;
    const int px = std::clamp(static_cast<int>(std::lround(size)), 1, kMaxPixelSize);
    TTF_Font* font = HasFont() ? fonts_->Get(px, bold) : nullptr;
    const float skip = font ? static_cast<float>(TTF_FontLineSkip(font)) : px * 1.2f;
    return skip * size / static_cast<float>(px);
}

SDL_Surface* TextRenderer::Rasterise(std::string_view utf8, int pixelSize, bool bold,
                                     TextAlign align) {
    if (utf8.empty() || !HasFont()) return nullptr;
    TTF_Font* font = fonts_->Get(std::clamp(pixelSize, 1, kMaxPixelSize), bold);
    if (!font) return nullptr;
    // The alignment is stored in the cached font, which other texts share, so it is set before
    // every render.
    TTF_SetFontWrappedAlign(font, align == TextAlign::Left     ? TTF_WRAPPED_ALIGN_LEFT
                                  : align == TextAlign::Center ? TTF_WRAPPED_ALIGN_CENTER
                                                               : TTF_WRAPPED_ALIGN_RIGHT);
    const std::string s(utf8);
    const SDL_Color white{255, 255, 255, 255};
    // Wrap length 0: lines break only at '\n'.
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, s.c_str(), white, 0);
    if (!surface) Log::Error(std::string("Text could not be rendered: ") + TTF_GetError());
    return surface;
}

// Returns nullptr when the size cannot be opened. The result is cached either way, so each failing
// size and weight logs once.
TTF_Font* TextRenderer::Fonts::Get(int px, bool bold) {
    const auto key = std::make_pair(px, bold);
    auto it = open.find(key);
    if (it != open.end()) return it->second;
    SDL_RWops* rw = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
    // The 1 hands the stream to SDL_ttf, which closes it; the last 0 picks the first face in the
    // collection.
    TTF_Font* font = rw ? TTF_OpenFontIndexRW(rw, 1, px, 0) : nullptr;
    if (!font) {
        Log::Error(std::string("Font could not be opened at size ") + std::to_string(px) + ": " +
                   TTF_GetError());
    } else if (bold) {
        TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    }
    open.emplace(key, font);
    return font;
}

}  // namespace engine
