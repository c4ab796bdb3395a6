/*
 * Turns markup into styled runs in one left-to-right pass. Parse finds each candidate between '<'
 * and '>', ApplyTag pushes or pops the open-tag stacks in Style, and Append writes the pending
 * text in the style that held before the tag. Text is written only when a tag is accepted or the
 * input ends, so a rejected tag simply stays part of the pending text. Strip runs the same parser
 * and keeps just the text.
 */
#include "engine/ui/RichText.h"

#include <array>
#include <charconv>
#include <optional>
#include <utility>

namespace engine {
namespace {

// Names match in lower case only. A nullopt makes the whole tag plain text.
std::optional<Color> ParseColor(std::string_view v) {
    // The length check keeps a lone quote from counting as both the opening and the closing one.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        v = v.substr(1, v.size() - 2);
    }
    static constexpr std::array<std::pair<const char*, Color>, 10> kNamed = {{
        {"black", {0, 0, 0, 1}},
        {"white", {1, 1, 1, 1}},
        {"red", {1, 0, 0, 1}},
        {"green", {0, 0.5f, 0, 1}},
        {"blue", {0, 0, 1, 1}},
        {"yellow", {1, 0.92f, 0.016f, 1}},
        {"orange", {1, 0.5f, 0, 1}},
        {"purple", {0.63f, 0.13f, 0.94f, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}},
        {"gray", {0.5f, 0.5f, 0.5f, 1}},
    }};
    for (const auto& [name, c] : kNamed) {
        if (v == name) return c;
    }
    if (v.empty() || v.front() != '#' || (v.size() != 7 && v.size() != 9)) return std::nullopt;
    float ch[4] = {1, 1, 1, 1};
    for (size_t i = 0; i * 2 + 1 < v.size(); ++i) {
        unsigned value = 0;
        const char* first = v.data() + 1 + i * 2;
        // Both digits must be consumed: "1g" stops after one and is rejected. "#ff8000" gives 1,
        // 0.502, 0, and alpha keeps its preset 1.
        auto [ptr, ec] = std::from_chars(first, first + 2, value, 16);
        if (ec != std::errc() || ptr != first + 2) return std::nullopt;
        ch[i] = static_cast<float>(value) / 255.0f;
    }
    return Color{ch[0], ch[1], ch[2], ch[3]};
}

// "150%" with a base of 20 gives 30. A percentage needs a positive base, so with Parse's default
// of 0 such a tag is shown as text.
std::optional<float> ParseSize(std::string_view v, float baseSize) {
    bool percent = false;
    if (!v.empty() && v.back() == '%') {
        percent = true;
        v.remove_suffix(1);
    }
    float value = 0;
    auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
    if (v.empty() || ec != std::errc() || ptr != v.data() + v.size() || value <= 0)
        return std::nullopt;
    if (percent) {
        if (baseSize <= 0) return std::nullopt;
        return baseSize * value / 100.0f;
    }
    return value;
}

enum class Tag { Bold, Color, Size };

struct Style {
    std::vector<bool> bold;  // stacks of open tags
    std::vector<Color> colors;
    std::vector<float> sizes;
    // With no colour open, color keeps its default, so Append can compare colours without a
    // special case.
    RichTextRun Current() const {
        RichTextRun r;
        r.bold = !bold.empty();
        r.hasColor = !colors.empty();
        if (r.hasColor) r.color = colors.back();
        r.size = sizes.empty() ? 0.0f : sizes.back();
        return r;
    }
};

void Append(std::vector<RichTextRun>& runs, const Style& style, std::string_view text) {
    // Tags with nothing between them leave no run: "a<b></b>c" ends as the single run "ac".
    if (text.empty()) return;
    RichTextRun r = style.Current();
    if (!runs.empty()) {
        RichTextRun& last = runs.back();
        if (last.bold == r.bold && last.hasColor == r.hasColor && last.color == r.color &&
            last.size == r.size) {
            last.text.append(text);
            return;
        }
    }
    r.text.assign(text);
    runs.push_back(std::move(r));
}

// Applies the tag `body` (between '<' and '>'); false when it is not one we understand.
bool ApplyTag(std::string_view body, Style& style, float baseSize) {
    // Each false return below leaves the style untouched; Parse relies on that when it goes on
    // with the same style.
    if (body == "b") return style.bold.push_back(true), true;
    if (body == "/b") {
        if (style.bold.empty()) return false;
        style.bold.pop_back();
        return true;
    }
    if (body == "/color") {
        if (style.colors.empty()) return false;
        style.colors.pop_back();
        return true;
    }
    if (body == "/size") {
        if (style.sizes.empty()) return false;
        style.sizes.pop_back();
        return true;
    }
    if (body.starts_with("color=")) {
        const auto c = ParseColor(body.substr(6));
        if (!c) return false;
        style.colors.push_back(*c);
        return true;
    }
    if (body.starts_with("size=")) {
        const auto s = ParseSize(body.substr(5), baseSize);
        if (!s) return false;
        style.sizes.push_back(*s);
        return true;
    }
    return false;
}

}  // namespace

std::vector<RichTextRun> RichText::Parse(std::string_view markup, float baseSize) {
    std::vector<RichTextRun> runs;
    Style style;
    size_t textStart = 0;
    size_t i = 0;
    while (i < markup.size()) {
        if (markup[i] != '<') {
            ++i;
            continue;
        }
        const size_t close = markup.find('>', i + 1);
        if (close == std::string_view::npos) break;  // no more tags possible
        const std::string_view body = markup.substr(i + 1, close - i - 1);
        if (body.find('<') != std::string_view::npos) {  // "<<b>": the first '<' is text
            ++i;
            continue;
        }
        // The text before a tag belongs to the style before it, but whether the tag counts is
        // known only after ApplyTag has changed the style, hence the copy.
        Style before = style;
        if (ApplyTag(body, style, baseSize)) {
            Append(runs, before, markup.substr(textStart, i - textStart));
            i = close + 1;
            textStart = i;
        } else {
            // Steps past the '<' alone and leaves textStart where it was, so the characters are
            // kept as text.
            ++i;
        }
    }
    Append(runs, style, markup.substr(textStart));
    return runs;
}

std::string RichText::Strip(std::string_view markup) {
    std::string out;
    for (const RichTextRun& r : Parse(markup, 1.0f))
        out += r.text;  // any base: N% tags are tags
    return out;
}

}  // namespace engine
