#pragma once
// A text element: plain text in the game's font, laid out inside the element's rectangle with
// an alignment, wrapped at the rectangle's width (between words, and between any two Chinese
// characters) unless wrapping is off, and split at '\n'. Sizes are in UI units. A plain label
// shows markup as typed; RichLabel (engine/ui/RichLabel.h) interprets it.
//
// Text that does not fit its rectangle runs past it (fit Overflow, the default), or, with fit
// ShrinkThenEllipsis, is set smaller, in whole UI units down to minFontScale × fontSize, until
// it fits the rectangle's width and height; what still does not fit at that size is cut and
// ends in "…" (lines that do not fit the height are dropped, the last one shown is cut). For
// texts the player writes (a name) or that vary (a stage's name), whatever their length:
//   <component type="RichLabel" text="" fontSize="32" wrap="false" fit="ShrinkThenEllipsis"/>
//
// Default object name of a plain label: "Text (Legacy)".

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Field.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"

namespace engine {

class TextRenderer;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

enum class TextFit {
    Overflow,            // laid out at fontSize whatever the rectangle
    ShrinkThenEllipsis,  // smaller until it fits, then cut with "…" (see above)
};

class Label : public Graphic {
public:
    static constexpr const char* kDefaultName = "Text (Legacy)";
    static void Register();

    std::string text;
    float fontSize = 32.0f;  // UI units
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
    bool wrap = true;
    float lineSpacing = 1.0f;  // multiple of the font's line height
    TextFit fit = TextFit::Overflow;
    float minFontScale = 0.6f;  // ShrinkThenEllipsis: the smallest size, a fraction of fontSize

    const std::string& Text() const { return text; }
    void SetText(std::string value) { text = std::move(value); }
    bool IsRich() const { return rich_; }
    // The text as it reads on screen (tags removed for rich labels).
    std::string ShownText() const;
    // Width and height of the text unwrapped, in UI units.
    Vec2 PreferredSize() const;

    // --- layout, as drawn (UI units, local space of the element) ---
    struct Piece {
        std::string text;
        bool bold = false;
        bool hasColor = false;  // markup set `color`; otherwise the label's colour applies
        Color color;
        float size = 0.0f;  // UI units
        float x = 0.0f;     // left edge relative to the line's start
        float width = 0.0f;
        size_t firstCodepoint = 0;  // index in ShownText() of the piece's first code point
    };
    struct Line {
        std::vector<Piece> pieces;
        float width = 0.0f;
        float height = 0.0f;
        float x = 0.0f;    // left edge in the element's local space
        float top = 0.0f;  // top edge in the element's local space (y up)
        size_t firstCodepoint = 0;
        size_t codepointCount = 0;
    };
    // Lines for the element's current rectangle (cached until text, style or size change).
    const std::vector<Line>& Layout() const;
    // The size the text is set at for the current rectangle, a fraction of fontSize (below 1
    // only when ShrinkThenEllipsis shrank it), and whether it was cut.
    float FittedScale() const;
    bool IsCut() const;
    // Local position of the caret before code point `index` of ShownText(): x and the line's
    // top and bottom.
    struct CaretPlace {
        float x = 0, top = 0, bottom = 0;
    };
    CaretPlace CaretAt(size_t index) const;

    void Draw(const UIDrawContext& context) const override;

protected:
    bool rich_ = false;

private:
    std::vector<RichTextRun> Runs() const;
    // Lines at `scale` × the sizes of the text, wrapped at maxWidth.
    std::vector<Line> BuildLines(float maxWidth, float scale = 1.0f) const;
    // The lines for a rectangle of `size` as `fit` asks; sets scale and cut.
    std::vector<Line> FitLines(Vec2 size, float& scale, bool& cut) const;
    // Cuts `line` so that it and a trailing "…" are at most maxWidth wide, and adds the "…".
    void CutWithEllipsis(Line& line, float maxWidth, float scale) const;

    struct Cache {
        std::string text;
        float fontSize = -1, width = -1, height = -1, lineSpacing = -1, minFontScale = -1;
        bool bold = false, wrap = false;
        TextAnchor alignment = TextAnchor::UpperLeft;
        TextFit fit = TextFit::Overflow;
        std::vector<Line> lines;
        float scale = 1.0f;
        bool cut = false;
    };
    mutable Cache cache_;
};

}  // namespace engine

template <>
struct engine::EnumNames<engine::TextFit> {
    static constexpr std::array<std::pair<engine::TextFit, const char*>, 2> values = {{
        {engine::TextFit::Overflow, "Overflow"},
        {engine::TextFit::ShrinkThenEllipsis, "ShrinkThenEllipsis"},
    }};
};

template <>
struct engine::EnumNames<engine::TextAnchor> {
    using A = engine::TextAnchor;
    static constexpr std::array<std::pair<A, const char*>, 9> values = {{
        {A::UpperLeft, "UpperLeft"},
        {A::UpperCenter, "UpperCenter"},
        {A::UpperRight, "UpperRight"},
        {A::MiddleLeft, "MiddleLeft"},
        {A::MiddleCenter, "MiddleCenter"},
        {A::MiddleRight, "MiddleRight"},
        {A::LowerLeft, "LowerLeft"},
        {A::LowerCenter, "LowerCenter"},
        {A::LowerRight, "LowerRight"},
    }};
};
