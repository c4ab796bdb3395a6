/*
 * Turns SVG bytes into an SDL surface, cutting big pictures into horizontal bands drawn in
 * parallel. Rasterise picks a band count and tries InStrips, falling back to Whole when that
 * returns nullptr. InStrips has ReadRoot check the root and find where its start tag ends, then
 * gives each thread a new start tag followed by the untouched rest of the file. The threads share
 * only read-only data and write to separate slots, so no lock is needed.
 */
#include "engine/render/SvgRaster.h"

#include <SDL_image.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>

namespace engine {
namespace {

// The root element as the strips need it: where its start tag ends in the file, its other
// attributes as written, its width and height (user units) and viewBox.
struct Root {
    // Everything from this offset on is reused byte for byte in each strip, closing tag included.
    size_t tagEnd = 0;  // one past the start tag's '>'
    std::string otherAttributes;
    float width = 0, height = 0;
    float box[4] = {0, 0, 0, 0};
};

// Reads one number and moves p past it and any spaces or commas, so four calls in a row walk
// through "0 0 1280 720". On failure p stays put.
bool ReadNumber(const char*& p, float& out) {
    char* end = nullptr;
    out = std::strtof(p, &end);
    if (end == p) return false;
    p = end;
    while (*p == ' ' || *p == ',')
        ++p;
    return true;
}

// Accepts "1280" and "1280px". A missing attribute arrives as an empty string and fails, as do
// "100%", "10mm" and zero.
bool PlainLength(const char* text, float& out) {
    char* end = nullptr;
    out = std::strtof(text, &end);
    const std::string_view unit(end);
    return end != text && out > 0.0f && (unit.empty() || unit == "px");
}

// A gradient placed in percentages follows the viewport.
bool HasPercentGradient(const pugi::xml_node& node) {
    // Searches descendants at any depth; an absent attribute reads as "", which holds no '%'.
    for (const pugi::xml_node& n : node.children()) {
        const std::string_view name = n.name();
        if (name == "linearGradient" || name == "radialGradient") {
            for (const char* a : {"x1", "y1", "x2", "y2", "cx", "cy", "fx", "fy", "r"}) {
                if (std::strchr(n.attribute(a).as_string(), '%') != nullptr) return true;
            }
        }
        if (HasPercentGradient(n)) return true;
    }
    return false;
}

// Returns false when the picture can't be cut; root may then be partly filled. The parser supplies
// the values, while a separate scan of the raw text finds the byte offset of the tag's end.
bool ReadRoot(const std::vector<uint8_t>& svg, Root& root) {
    pugi::xml_document doc;
    if (!doc.load_buffer(svg.data(), svg.size())) return false;
    const pugi::xml_node element = doc.document_element();
    if (std::string_view(element.name()) != "svg" || HasPercentGradient(element)) return false;
    if (!PlainLength(element.attribute("width").as_string(), root.width) ||
        !PlainLength(element.attribute("height").as_string(), root.height)) {
        return false;
    }
    const char* p = element.attribute("viewBox").as_string();
    for (float& v : root.box) {
        if (!ReadNumber(p, v)) return false;
    }
    if (root.box[2] <= 0 || root.box[3] <= 0) return false;
    for (const pugi::xml_attribute& a : element.attributes()) {
        const std::string_view name = a.name();
        // InStrips writes its own versions of these three, and a repeated attribute would make the
        // tag malformed.
        if (name == "width" || name == "height" || name == "viewBox") continue;
        root.otherAttributes += ' ';
        root.otherAttributes += a.name();
        root.otherAttributes += "=\"";
        // The parser has already decoded entities, so quotes, ampersands and '<' must be escaped
        // again to stay valid inside the new tag.
        for (const char* c = a.value(); *c != '\0'; ++c) {
            if (*c == '"') {
                root.otherAttributes += "&quot;";
            } else if (*c == '&') {
                root.otherAttributes += "&amp;";
            } else if (*c == '<') {
                root.otherAttributes += "&lt;";
            } else {
                root.otherAttributes += *c;
            }
        }
        root.otherAttributes += '"';
    }
    // The start tag in the text: from "<svg" to its '>' outside quotes.
    const std::string_view text(reinterpret_cast<const char*>(svg.data()), svg.size());
    size_t at = text.find("<svg");
    if (at == std::string_view::npos) return false;
    // Holds the open quote character, or 0 outside quotes, so a '>' inside an attribute value does
    // not end the tag.
    char quote = 0;
    for (at += 4; at < text.size(); ++at) {
        const char c = text[at];
        if (quote != 0) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            root.tagEnd = at + 1;
            return text[at - 1] != '/';  // an empty root draws nothing: no need for strips
        }
    }
    return false;
}

// The stream reads the caller's bytes in place, so they must outlive this call. The SVG loader
// leaves the stream open, hence the explicit close.
SDL_Surface* Load(const void* bytes, size_t size, int w, int h) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(size));
    if (!rw) return nullptr;
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    return surface;
}

}  // namespace

SDL_Surface* SvgRaster::Whole(const std::vector<uint8_t>& svg, int w, int h) {
    return Load(svg.data(), svg.size(), w, h);
}

// The caller owns the returned surface. With h below strips, some strip would have no rows, so
// that is refused too.
SDL_Surface* SvgRaster::InStrips(const std::vector<uint8_t>& svg, int w, int h, int strips) {
    Root root;
    if (strips < 2 || h < strips || !ReadRoot(svg, root)) return nullptr;
    // Strips must fall on whole pixel rows: the picture is drawn at its own aspect.
    const float scaleX = static_cast<float>(w) / root.width;
    const float scaleY = static_cast<float>(h) / root.height;
    // Both scales must agree within 1%, and the viewBox must match the root's aspect within 0.1%.
    // Otherwise the fitting of the viewBox into the viewport would differ between a strip and the
    // whole.
    if (std::abs(scaleX - scaleY) > 0.01f * scaleY ||
        std::abs(root.box[2] / root.box[3] - root.width / root.height) >
            0.001f * root.width / root.height) {
        return nullptr;
    }
    const std::string_view rest(reinterpret_cast<const char*>(svg.data()) + root.tagEnd,
                                svg.size() - root.tagEnd);
    std::vector<SDL_Surface*> parts(static_cast<size_t>(strips), nullptr);
    std::vector<int> rows(static_cast<size_t>(strips) + 1);
    // Each strip ends where the next begins, so rounding leaves no gap: h = 722 in 4 strips gives
    // 0, 180, 361, 541, 722.
    for (int i = 0; i <= strips; ++i)
        rows[static_cast<size_t>(i)] = h * i / strips;
    // With a 1280×720 root and viewBox "0 0 1280 720" drawn 720 rows high in 4 strips, strip 1
    // covers rows 180 to 360: height 180, viewBox "0 180 1280 180".
    auto make = [&](int i) {
        const int y0 = rows[static_cast<size_t>(i)], y1 = rows[static_cast<size_t>(i) + 1];
        const float share = static_cast<float>(y1 - y0) / static_cast<float>(h);
        const float from = static_cast<float>(y0) / static_cast<float>(h);
        std::string strip =
            "<svg" + root.otherAttributes + " width=\"" + std::to_string(root.width) +
            "\" height=\"" + std::to_string(root.height * share) + "\" viewBox=\"" +
            std::to_string(root.box[0]) + " " + std::to_string(root.box[1] + root.box[3] * from) +
            " " + std::to_string(root.box[2]) + " " + std::to_string(root.box[3] * share) + "\">";
        strip.append(rest);
        parts[static_cast<size_t>(i)] = Load(strip.data(), strip.size(), w, y1 - y0);
    };
    std::vector<std::thread> helpers;
    for (int i = 1; i < strips; ++i)
        helpers.emplace_back(make, i);
    // The calling thread draws strip 0 itself, so one helper fewer than strips is started.
    make(0);
    // The helpers use this function's locals by reference, so all must finish before parts is read
    // or the function returns.
    for (std::thread& t : helpers)
        t.join();

    SDL_Surface* whole = nullptr;
    bool ok = true;
    for (int i = 0; i < strips && ok; ++i) {
        SDL_Surface* part = parts[static_cast<size_t>(i)];
        const int y0 = rows[static_cast<size_t>(i)];
        // A strip that failed or came out at another size abandons the whole attempt.
        ok = part != nullptr && part->w == w && part->h == rows[static_cast<size_t>(i) + 1] - y0;
        if (ok && whole == nullptr) {
            // The first strip decides the pixel format, so the copies need no guess about what the
            // loader produces.
            whole = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, part->format->format);
            ok = whole != nullptr;
        }
        if (ok) {
            // Copies alpha as it is; blending onto the empty surface would alter translucent
            // pixels.
            SDL_SetSurfaceBlendMode(part, SDL_BLENDMODE_NONE);
            SDL_Rect at{0, y0, w, part->h};
            ok = SDL_BlitSurface(part, nullptr, whole, &at) == 0;
        }
    }
    // Runs on success and failure alike; slots left null are harmless to SDL_FreeSurface.
    for (SDL_Surface* part : parts)
        SDL_FreeSurface(part);
    if (!ok) {
        SDL_FreeSurface(whole);
        return nullptr;
    }
    return whole;
}

SDL_Surface* SvgRaster::Rasterise(const std::vector<uint8_t>& svg, int w, int h) {
    // Widened before multiplying so that large sizes cannot overflow int.
    if (static_cast<int64_t>(w) * h >= kStripsFromPixels) {
        const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
        // Strips get at least 96 rows: 1280×720 on 8 cores gives 720 / 96 = 7 strips, on 4 cores
        // 4. A wide picture 100 rows high gives 1 and is drawn whole. hardware_concurrency may
        // report 0, which counts as one core.
        const int strips = std::clamp(std::min(cores, h / 96), 1, 8);
        if (strips >= 2) {
            if (SDL_Surface* s = InStrips(svg, w, h, strips)) return s;
        }
    }
    return Whole(svg, w, h);
}

}  // namespace engine
