#pragma once
// Rich-text markup of labels: <b>bold</b>, <color=#rrggbb>…</color> (also #rrggbbaa and the
// names black, white, red, green, blue, yellow, orange, purple, grey), <size=N>…</size> (N in UI
// units, or N% of the label's size). Tags nest; a closing tag ends the innermost open one of its
// kind; an unclosed tag runs to the end. Anything that is not a well-formed tag of these kinds
// (a lone '<', <i>, <color=nonsense>, a closing tag with nothing open) is shown as typed.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct RichTextRun {
    std::string text;  // UTF-8, tags removed; may hold '\n'
    bool bold = false;
    bool hasColor = false;  // false: the label's own colour
    Color color = Color::White();
    float size = 0.0f;  // 0: the label's own size; otherwise UI units
    bool operator==(const RichTextRun&) const = default;
};

class RichText {
public:
    // Runs in order; neighbours with the same style are merged. `baseSize` resolves N%.
    static std::vector<RichTextRun> Parse(std::string_view markup, float baseSize = 0.0f);
    // The text without its tags.
    static std::string Strip(std::string_view markup);
};

}  // namespace engine
