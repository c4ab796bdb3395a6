/*
 * Turns vectors, colours and floats into the text of serialised fields and back. The parsers share
 * one number splitter that checks how many values were given, and they fill a local array first,
 * so the target value is untouched when parsing fails. The formatters write space-separated
 * numbers that the same parsers accept.
 */
#include "engine/core/Field.h"

#include <cstdlib>

namespace engine {
namespace detail {

// Splits at runs of spaces, commas and tabs, so "1, 2" and "1 2" both give two numbers. Fails on a
// token that is no number or on more than maxCount of them; empty text gives a count of 0. On
// failure `out` may already hold the earlier numbers.
bool ParseFloats(std::string_view text, float* out, int minCount, int maxCount, int& count) {
    count = 0;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == ',' || text[i] == '\t'))
            ++i;
        if (i >= text.size()) break;
        size_t j = i;
        while (j < text.size() && text[j] != ' ' && text[j] != ',' && text[j] != '\t')
            ++j;
        if (count >= maxCount) return false;
        if (!ParseNumber(text.substr(i, j - i), out[count])) return false;
        ++count;
        i = j;
    }
    return count >= minCount;
}

std::string FormatFloat(float v) {
    char buf[32];
    // Nine significant digits are enough for a float to read back as the same value.
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}

}  // namespace detail

bool FieldCodec<Vec2>::Parse(std::string_view t, Vec2& v, FieldReadContext&) {
    float f[2] = {0, 0};
    int n = 0;
    if (!detail::ParseFloats(t, f, 2, 2, n)) return false;
    v = {f[0], f[1]};
    return true;
}
std::string FieldCodec<Vec2>::Format(Vec2 v) {
    return detail::FormatFloat(v.x) + " " + detail::FormatFloat(v.y);
}

bool FieldCodec<Vec3>::Parse(std::string_view t, Vec3& v, FieldReadContext&) {
    float f[3] = {0, 0, 0};
    int n = 0;
    // Two numbers are enough: "1 2" leaves z at 0.
    if (!detail::ParseFloats(t, f, 2, 3, n)) return false;
    v = {f[0], f[1], f[2]};
    return true;
}
std::string FieldCodec<Vec3>::Format(Vec3 v) {
    return detail::FormatFloat(v.x) + " " + detail::FormatFloat(v.y) + " " +
           detail::FormatFloat(v.z);
}

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

// Accepts six or eight hex digits after '#', or three or four plain numbers, which are taken as
// they are without scaling or clamping. Alpha is 1 when not given.
bool FieldCodec<Color>::Parse(std::string_view t, Color& v, FieldReadContext&) {
    if (!t.empty() && t.front() == '#') {
        t.remove_prefix(1);
        if (t.size() != 6 && t.size() != 8) return false;
        float ch[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < t.size(); i += 2) {
            const int hi = HexDigit(t[i]), lo = HexDigit(t[i + 1]);
            if (hi < 0 || lo < 0) return false;
            // Two digits make one channel: "#FF8000" gives 255, 128 and 0, so about 1, 0.502 and
            // 0.
            ch[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        v = {ch[0], ch[1], ch[2], ch[3]};
        return true;
    }
    float f[4] = {1, 1, 1, 1};
    int n = 0;
    if (!detail::ParseFloats(t, f, 3, 4, n)) return false;
    v = {f[0], f[1], f[2], n == 4 ? f[3] : 1.0f};
    return true;
}
// Writes the four-number form, never the hex one, so channels are not rounded to steps of 1/255.
std::string FieldCodec<Color>::Format(Color v) {
    return detail::FormatFloat(v.r) + " " + detail::FormatFloat(v.g) + " " +
           detail::FormatFloat(v.b) + " " + detail::FormatFloat(v.a);
}

}  // namespace engine
