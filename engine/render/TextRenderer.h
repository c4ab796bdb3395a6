#pragma once
// Text with the game's font, WenQuanYi Micro Hei (face 0 of "fonts/wqy-microhei.ttc" in the
// data folder; it has Chinese and Latin glyphs). Sizes are the font's em size in pixels: design
// pixels for measuring, target pixels for rasterising. Text is split into lines at '\n'.
//
// UI layout measures with Measure(), which is independent of the window size; drawing rasterises
// at the size the target needs, so a string's drawn width follows the measured one closely.
// Without the font file every call still answers (an estimate), and one error is logged.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Field.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"

struct SDL_Surface;

namespace engine {

enum class TextAlign { Left, Center, Right };

class TextRenderer : public WorldService {
public:
    static constexpr const char* kFontFile = "fonts/wqy-microhei.ttc";

    explicit TextRenderer(World& world);
    ~TextRenderer() override;
    static TextRenderer& Of(World& world);

    // Width of the widest line and height of all lines of `utf8` at `size` design pixels.
    Vec2 Measure(std::string_view utf8, float size, bool bold = false);
    // Distance from one line's top to the next one's at `size`.
    float LineHeight(float size, bool bold = false);
    bool HasFont();

    // For back ends: white text with alpha, lines aligned within the widest; the caller owns the
    // surface (SDL_FreeSurface). nullptr for empty text or without a font.
    SDL_Surface* Rasterise(std::string_view utf8, int pixelSize, bool bold, TextAlign align);

private:
    struct Fonts;
    std::unique_ptr<Fonts> fonts_;
    World& world_;
};

}  // namespace engine

template <>
struct engine::EnumNames<engine::TextAlign> {
    static constexpr std::array<std::pair<engine::TextAlign, const char*>, 3> values = {
        {{engine::TextAlign::Left, "Left"},
         {engine::TextAlign::Center, "Center"},
         {engine::TextAlign::Right, "Right"}}};
};
