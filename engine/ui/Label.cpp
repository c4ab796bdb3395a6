/*
 * Lays out text in lines inside a rectangle, shrinks or cuts it when asked to fit, and draws it
 * piece by piece. Runs supplies styled text, BuildLines breaks it into lines, FitLines picks the
 * scale, and Layout positions the result and caches it. Draw, CaretAt, FittedScale and IsCut all
 * go through Layout, so they agree on the same lines. Positions are code point indices into the
 * shown text, with each '\n' counted, and y grows upwards.
 */
#include "engine/ui/Label.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Utf8.h"
#include "engine/render/TextRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIDrawContext.h"

namespace engine {
namespace {

// One code point with what line breaking needs to know. text is a view into the run's string, so
// glyphs must not outlive the runs they came from.
struct Glyph {
    std::string_view text;
    size_t run;
    float width;
    bool newline;
    bool breakAfter;   // a line may end after this glyph (a space, or a wide character)
    bool breakBefore;  // ... or before it (a wide character)
};

bool IsWide(char32_t cp) {
    return cp >= 0x2E80;
}  // CJK and beyond: break anywhere

}  // namespace

void Label::Register() {
    RegisterComponent<Label>("Label")
        .Field("text", &Label::text)
        .Field("fontSize", &Label::fontSize)
        .Field("alignment", &Label::alignment)
        .Field("bold", &Label::bold)
        .Field("wrap", &Label::wrap)
        .Field("lineSpacing", &Label::lineSpacing)
        .Field("fit", &Label::fit)
        .Field("minFontScale", &Label::minFontScale)
        .Field<Color>("color", &Label::color)
        .Field<bool>("raycastTarget", &Label::raycastTarget);
}

// Plain text is wrapped as a single run, so that the layout code has one path for both kinds.
std::vector<RichTextRun> Label::Runs() const {
    if (rich_) return RichText::Parse(text, fontSize);
    RichTextRun r;
    r.text = text;
    return {r};
}

// The text without its markup; '\n' stays in, which matches the indices CaretAt expects.
std::string Label::ShownText() const {
    std::string out;
    for (const RichTextRun& r : Runs())
        out += r.text;
    return out;
}

// Works in three passes: measure every code point, choose the breaks, then join neighbouring
// glyphs of one run into pieces. maxWidth may be infinite, in which case only '\n' breaks a line.
// scale multiplies run sizes as well as fontSize, so mixed sizes shrink together.
std::vector<Label::Line> Label::BuildLines(float maxWidth, float scale) const {
    TextRenderer& tr = TextRenderer::Of(GetWorld());
    const std::vector<RichTextRun> runs = Runs();
    auto sizeOf = [&](size_t run) {
        // A run without a size of its own takes the label's fontSize.
        return (runs[run].size > 0 ? runs[run].size : fontSize) * scale;
    };
    auto boldOf = [&](size_t run) { return bold || runs[run].bold; };

    std::vector<Glyph> glyphs;
    for (size_t r = 0; r < runs.size(); ++r) {
        const std::string& t = runs[r].text;
        for (size_t i = 0; i < t.size();) {
            const size_t n = utf8::SequenceLength(t, i);
            const std::string_view g(t.data() + i, n);
            const char32_t cp = utf8::Decode(t, i);
            Glyph glyph{g, r, 0.0f, cp == U'\n', cp == U' ' || IsWide(cp), IsWide(cp)};
            // A newline keeps the width 0 and is not measured; it ends the line and is never
            // drawn.
            if (!glyph.newline) glyph.width = tr.Measure(g, sizeOf(r), boldOf(r)).x;
            glyphs.push_back(glyph);
            i += n;
        }
    }

    // Break into [begin, end) ranges of glyphs; forced breaks drop their '\n'.
    struct Range {
        size_t begin, end;
    };
    std::vector<Range> ranges;
    size_t lineStart = 0;
    float width = 0.0f;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        if (glyphs[i].newline) {
            ranges.push_back({lineStart, i});
            lineStart = i + 1;
            width = 0.0f;
            continue;
        }
        // The test i > lineStart gives each wrapped line at least one glyph, even one wider than
        // maxWidth; without it an empty line would be added before such a glyph.
        if (width + glyphs[i].width > maxWidth && i > lineStart) {
            size_t cut = i;  // break before i unless an earlier opportunity exists
            if (!glyphs[i].breakBefore) {
                // Looks back for the latest break opportunity. For "ab cd" with glyphs 10 wide and
                // a maxWidth of 40, the "d" at i = 4 overflows; the space at index 2 gives cut =
                // 3, so the lines are "ab " and "cd". If no opportunity is found, cut stays at i
                // and the word is split there.
                for (size_t k = i; k > lineStart + 1; --k) {
                    if (glyphs[k - 1].breakAfter || glyphs[k - 1].breakBefore) {
                        cut = glyphs[k - 1].breakAfter ? k : k - 1;
                        break;
                    }
                }
                if (cut == lineStart) cut = i;
            }
            ranges.push_back({lineStart, cut});
            lineStart = cut;
            width = 0.0f;
            // Glyphs between the cut and i move to the new line, so their widths are added up
            // again before glyph i is counted. In the example above that is the "c".
            for (size_t k = lineStart; k < i; ++k)
                width += glyphs[k].width;
        }
        width += glyphs[i].width;
    }
    // The rest is added even when it is empty: empty text gives one empty line, and a final '\n'
    // gives an empty last line where a caret can stand.
    ranges.push_back({lineStart, glyphs.size()});

    std::vector<Line> lines;
    size_t codepoint = 0;
    size_t consumed = 0;  // glyphs before the current range, '\n' included
    for (const Range& range : ranges) {
        // Adds the newline that the ranges left out. For "a\nb" the second range begins at glyph 2
        // with 1 consumed, so its first code point is 2, not 1. A wrapped line skips nothing and
        // adds 0.
        codepoint += range.begin - consumed;  // skipped '\n'
        Line line;
        line.firstCodepoint = codepoint;
        line.codepointCount = range.end - range.begin;
        float x = 0.0f;
        for (size_t i = range.begin; i < range.end;) {
            const size_t run = glyphs[i].run;
            Piece piece;
            piece.bold = boldOf(run);
            piece.hasColor = runs[run].hasColor;
            piece.color = runs[run].color;
            piece.size = sizeOf(run);
            piece.x = x;
            piece.firstCodepoint = codepoint + (i - range.begin);
            for (; i < range.end && glyphs[i].run == run; ++i)
                piece.text.append(glyphs[i].text);
            // The piece is measured as a whole instead of summing its glyphs, so its width belongs
            // to the string that is drawn and may differ slightly from the sum used for breaking.
            piece.width = tr.Measure(piece.text, piece.size, piece.bold).x;
            x += piece.width;
            line.height =
                std::max(line.height, tr.LineHeight(piece.size, piece.bold) * lineSpacing);
            line.pieces.push_back(std::move(piece));
        }
        // An empty line has no piece to take a height from, so it gets that of the label's own
        // font and a blank line still takes up space.
        if (line.pieces.empty()) line.height = tr.LineHeight(fontSize * scale, bold) * lineSpacing;
        line.width = x;
        codepoint += line.codepointCount;
        consumed = range.end;
        lines.push_back(std::move(line));
    }
    return lines;
}

// Fields such as text can be assigned directly, without any notification, so each call compares
// them with the values of the last layout and rebuilds on a difference. The returned reference is
// to the cache, and its contents change with the next rebuild.
const std::vector<Label::Line>& Label::Layout() const {
    const Vec2 size = RectTransform::Ensure(Object()).Size();
    Cache& c = cache_;
    if (c.text != text || c.fontSize != fontSize || c.width != size.x || c.height != size.y ||
        c.lineSpacing != lineSpacing || c.bold != bold || c.wrap != wrap ||
        c.alignment != alignment || c.fit != fit || c.minFontScale != minFontScale) {
        c.text = text;
        c.fontSize = fontSize;
        c.width = size.x;
        c.height = size.y;
        c.lineSpacing = lineSpacing;
        c.bold = bold;
        c.wrap = wrap;
        c.alignment = alignment;
        c.fit = fit;
        c.minFontScale = minFontScale;
        c.lines = FitLines(size, c.scale, c.cut);
        // Place the lines in the rectangle.
        const UIRect rect = RectTransform::Ensure(Object()).LocalRect();
        float total = 0.0f;
        for (const Line& l : c.lines)
            total += l.height;
        // The alignment value is read as a 3 by 3 grid, row by row: 5 gives column 2 and row 1,
        // that is right and middle.
        const int column = static_cast<int>(alignment) % 3;
        const int row = static_cast<int>(alignment) / 3;
        float top = rect.y + rect.height;  // upper
        // In a rectangle 100 high starting at y = 0, two lines of 20 start at 50 + 20 = 70 and end
        // at 30. Text taller than the rectangle sticks out equally above and below.
        if (row == 1) top = rect.y + rect.height * 0.5f + total * 0.5f;
        if (row == 2) top = rect.y + total;
        for (Line& l : c.lines) {
            l.top = top;
            top -= l.height;
            l.x = rect.x;
            if (column == 1) l.x = rect.x + (rect.width - l.width) * 0.5f;
            if (column == 2) l.x = rect.x + rect.width - l.width;
        }
    }
    return c.lines;
}

// Layout runs first so that the cached scale belongs to the current text and size; IsCut does the
// same.
float Label::FittedScale() const {
    Layout();
    return cache_.scale;
}

bool Label::IsCut() const {
    Layout();
    return cache_.cut;
}

// Tries the full size first, then smaller whole sizes, and cuts as a last resort. scale and cut
// are outputs, set on every path. With wrapping off, the lines are built without a width limit,
// but fits still checks them against the rectangle.
std::vector<Label::Line> Label::FitLines(Vec2 size, float& scale, bool& cut) const {
    const float maxWidth = wrap ? size.x : std::numeric_limits<float>::infinity();
    scale = 1.0f;
    cut = false;
    std::vector<Line> lines = BuildLines(maxWidth);
    if (fit == TextFit::Overflow || text.empty()) return lines;

    // Measured widths wobble by a fraction of a unit with the size's rounding: allow for it.
    constexpr float kSlack = 0.5f;
    const auto totalHeight = [](const std::vector<Line>& ls) {
        float h = 0.0f;
        for (const Line& l : ls)
            h += l.height;
        return h;
    };
    const auto fits = [&](const std::vector<Line>& ls) {
        for (const Line& l : ls) {
            if (l.width > size.x + kSlack) return false;
        }
        return totalHeight(ls) <= size.y + kSlack;
    };
    if (fits(lines)) return lines;

    // The largest whole size that fits, between the floor and fontSize (binary search: the
    // text's extent grows with the size).
    const int largest = static_cast<int>(std::ceil(fontSize)) - 1;
    const int smallest =
        std::max(1, static_cast<int>(std::ceil(fontSize * std::clamp(minFontScale, 0.0f, 1.0f))));
    int low = smallest, high = largest, best = 0;
    std::vector<Line> bestLines;
    // If 16 is the largest of 10 to 19 that fits, the sizes tried are 14 (fits), 17 (too big), 15
    // (fits) and 16 (fits), which gives a scale of 0.8. The lines of the best trial are kept, so
    // they need not be built again.
    while (low <= high) {
        const int mid = (low + high) / 2;
        std::vector<Line> trial = BuildLines(maxWidth, static_cast<float>(mid) / fontSize);
        if (fits(trial)) {
            best = mid;
            bestLines = std::move(trial);
            low = mid + 1;
        } else {
            high = mid - 1;
        }
    }
    if (best > 0) {
        scale = static_cast<float>(best) / fontSize;
        return bestLines;
    }

    // Even the smallest size does not fit: keep the lines that fit the height (one at least)
    // and cut the last one shown.
    scale = static_cast<float>(std::min(smallest, std::max(largest, 1))) / fontSize;
    lines = BuildLines(maxWidth, scale);
    // The first line stays even if it is too tall. With a height of 50 and lines of 20, the second
    // reaches 40 and stays, while a third would reach 60 and is dropped.
    size_t kept = 1;
    float height = lines.empty() ? 0.0f : lines[0].height;
    while (kept < lines.size() && height + lines[kept].height <= size.y + kSlack)
        height += lines[kept++].height;
    const bool dropped = kept < lines.size();
    lines.resize(kept);
    // The mark is also needed when no line was dropped but the last one is too wide, for instance
    // with wrapping off.
    if (!lines.empty() && (dropped || lines.back().width > size.x + kSlack)) {
        CutWithEllipsis(lines.back(), size.x, scale);
        cut = true;
    }
    return lines;
}

// Shortens the line in place and appends an ellipsis as a piece of its own, styled like the line's
// last piece. The style is copied before the loop, which may remove that piece. If nothing else
// fits, the mark stands alone, whatever its width.
void Label::CutWithEllipsis(Line& line, float maxWidth, float scale) const {
    static constexpr std::string_view kEllipsis = "\u2026";
    TextRenderer& tr = TextRenderer::Of(GetWorld());
    Piece mark;
    if (!line.pieces.empty()) {
        const Piece& last = line.pieces.back();
        mark.bold = last.bold;
        mark.hasColor = last.hasColor;
        mark.color = last.color;
        mark.size = last.size;
    } else {
        mark.bold = bold;
        mark.size = fontSize * scale;
    }
    mark.text = kEllipsis;
    mark.width = tr.Measure(kEllipsis, mark.size, mark.bold).x;
    const auto width = [&line] {
        float w = 0.0f;
        for (const Piece& p : line.pieces)
            w += p.width;
        return w;
    };
    // Drop code points from the end (and the spaces left before the mark) until it fits.
    size_t kept = line.codepointCount;
    while (!line.pieces.empty()) {
        Piece& last = line.pieces.back();
        const bool trailingSpace = !last.text.empty() && last.text.back() == ' ';
        // Trailing spaces go even when the mark would already fit. For "abc def" with every glyph
        // and the mark 10 wide and a maxWidth of 50, "abc d" is too wide, "abc " ends in a space,
        // and "abc" stays, giving "abc…".
        if (!last.text.empty() && !trailingSpace && width() + mark.width <= maxWidth) break;
        if (last.text.empty()) {
            line.pieces.pop_back();
            continue;
        }
        // Drops a whole code point, never part of its bytes. An emptied piece is removed on the
        // next pass, and the loop goes on with the piece before it.
        last.text.resize(utf8::Offset(last.text, utf8::Count(last.text) - 1));
        last.width = tr.Measure(last.text, last.size, last.bold).x;
        --kept;
    }
    mark.x = width();
    mark.firstCodepoint = line.firstCodepoint + kept;
    // The count covers only the label's own text, so the added mark does not shift caret indices.
    line.codepointCount = kept;
    line.width = mark.x + mark.width;
    line.pieces.push_back(std::move(mark));
}

// Size at full scale without wrapping: the widest line and the sum of the heights. It bypasses the
// cache and ignores the rectangle, so it can be asked before the element has its size.
Vec2 Label::PreferredSize() const {
    float w = 0.0f, h = 0.0f;
    for (const Line& l : BuildLines(std::numeric_limits<float>::infinity())) {
        w = std::max(w, l.width);
        h += l.height;
    }
    return {w, h};
}

// Finds where a caret before code point index stands. An index past the end falls to the end of
// the last line.
Label::CaretPlace Label::CaretAt(size_t index) const {
    const std::vector<Line>& lines = Layout();
    if (lines.empty()) return {};
    const Line* line = &lines.back();
    for (const Line& l : lines) {
        // Since the end is included, an index at a wrap belongs to the earlier line: with "ab "
        // and "cd", index 3 stands after the space. After a '\n' the next line starts one higher,
        // so the two places have different indices.
        if (index <= l.firstCodepoint + l.codepointCount) {
            line = &l;
            break;
        }
    }
    float x = line->x + line->width;
    for (const Piece& p : line->pieces) {
        const size_t count = utf8::Count(p.text);
        // At the border of two pieces the earlier one wins. The prefix is measured with the
        // piece's own size and weight, so the caret follows mixed styles.
        if (index >= p.firstCodepoint && index <= p.firstCodepoint + count) {
            const std::string_view prefix = utf8::Prefix(p.text, index - p.firstCodepoint);
            x = line->x + p.x + TextRenderer::Of(GetWorld()).Measure(prefix, p.size, p.bold).x;
            break;
        }
    }
    if (line->pieces.empty()) x = line->x;
    return {x, line->top, line->top - line->height};
}

// Fully transparent or empty labels return before any layout work is done.
void Label::Draw(const UIDrawContext& context) const {
    const Color base = DrawColor(context);
    if (base.a <= 0.0f || text.empty()) return;
    TextRenderer& tr = TextRenderer::Of(GetWorld());
    const float scale = context.Place(0, 0, 1, 1).unitScale;
    const Color tint = Tint();
    for (const Line& line : Layout()) {
        for (const Piece& piece : line.pieces) {
            // Pieces of one line share a bottom edge, so mixed sizes sit on one baseline.
            const float own = tr.LineHeight(piece.size, piece.bold) * lineSpacing;
            // One command kept for the whole pass (main thread only): its string keeps its
            // capacity, so drawing long texts allocates nothing frame after frame.
            static TextDraw t;
            t.text.assign(piece.text);
            t.position = context.ToDesign({line.x + piece.x, line.top - (line.height - own)});
            t.size = piece.size * scale;
            t.color = piece.hasColor ? Color{piece.color.r * tint.r, piece.color.g * tint.g,
                                             piece.color.b * tint.b, piece.color.a * base.a}
                                     : base;
            t.bold = piece.bold;
            t.align = TextAlign::Left;
            t.valign = TextVAlign::Top;
            t.clip = context.clip;
            t.rasterScale = context.rasterScale;
            context.list.AddText(t);
        }
    }
}

}  // namespace engine
