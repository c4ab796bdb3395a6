/*
 * Checks and decodes text by the character rules of XML, and builds the messages that report what
 * is wrong. CheckChars walks raw bytes as UTF-8, while DecodeReferences expands entities and
 * numeric references in a value. Both use IsXmlChar, so a character that may not appear directly
 * may not be smuggled in as a reference either. Failures return false with a description in the
 * caller's string.
 */
#include "engine/xml/XmlText.h"

#include <cstdint>
#include <cstdio>

#include "engine/core/Utf8.h"

namespace engine::xml {
namespace {

// The gap from 0xD800 to 0xDFFF is the surrogate range, which holds no characters; 0xFFFE and
// 0xFFFF are excluded as well.
bool IsXmlChar(char32_t cp) {
    if (cp < 0x20) return cp == 0x9 || cp == 0xA || cp == 0xD;
    if (cp <= 0xD7FF) return true;
    if (cp < 0xE000) return false;
    if (cp <= 0xFFFD) return true;
    return cp >= 0x10000 && cp <= 0x10FFFF;
}

std::string Hex(char32_t cp) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(cp));
    return buffer;
}

// "&#123;" / "&#x7B;": the text between "&#" and ";".
bool DecodeCharReference(std::string_view body, char32_t& cp) {
    int base = 10;
    if (!body.empty() && body.front() == 'x') {
        base = 16;
        body.remove_prefix(1);
    }
    // Covers both "&#;" and "&#x;", which have no digits.
    if (body.empty()) return false;
    std::uint32_t value = 0;
    for (char c : body) {
        int digit = -1;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (base == 16 && c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (base == 16 && c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        }
        if (digit < 0) return false;
        value = value * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(digit);
        // Tested after each digit rather than at the end: the value never exceeds 0x10FFFF before
        // the next multiplication, so 32 bits cannot overflow however long the reference is.
        if (value > 0x10FFFF) return false;
    }
    cp = value;
    return true;
}

// Decides how far a name after '&' reaches. Bytes from 0x80 up are included so that an entity with
// a non-ASCII name is reported as unknown, not as a raw '&'.
bool IsReferenceChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '#' ||
           c == '_' || c == '-' || c == '.' || c == ':' || static_cast<unsigned char>(c) >= 0x80;
}

}  // namespace

std::string_view XmlText::TrimSpace(std::string_view text) {
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

bool XmlText::CheckChars(std::string_view text, std::size_t& offset, std::string& problem) {
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b >= 0x20 && b < 0x80) {  // the common case: printable ASCII
            ++i;
            continue;
        }
        char32_t cp = 0;
        const std::size_t length = utf8::ValidLength(text, i, cp);
        // A length of zero means that no valid sequence starts at this byte; otherwise the length
        // is the step to the next character.
        if (length == 0) {
            offset = i;
            char buffer[48];
            std::snprintf(buffer, sizeof buffer, "byte 0x%02X is not valid UTF-8", b);
            problem = buffer;
            return false;
        }
        if (!IsXmlChar(cp)) {
            offset = i;
            problem = Cat({"character ", Hex(cp), " is not allowed in XML"});
            return false;
        }
        i += length;
    }
    return true;
}

bool XmlText::DecodeReferences(std::string_view raw, std::string& out, std::string& problem) {
    out.clear();
    // References usually shrink when decoded, so the raw size is a good first reservation.
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '<') {
            problem = "a raw '<' must be written as &lt;";
            return false;
        }
        if (c != '&') {
            out += c;
            continue;
        }
        std::size_t end = i + 1;
        while (end < raw.size() && IsReferenceChar(raw[end]))
            ++end;
        // The scan must end exactly at a ';'. In "a & b" it stops at once on the space, so the '&'
        // is reported as raw.
        if (end == raw.size() || raw[end] != ';') {
            problem = "a raw '&' must be written as &amp;";
            return false;
        }
        const std::string_view name = raw.substr(i + 1, end - i - 1);
        if (name == "lt") {
            out += '<';
        } else if (name == "gt") {
            out += '>';
        } else if (name == "amp") {
            out += '&';
        } else if (name == "apos") {
            out += '\'';
        } else if (name == "quot") {
            out += '"';
        } else if (!name.empty() && name.front() == '#') {
            char32_t cp = 0;
            // Both tests are needed: "&#0;" is well formed and decodes to 0, but IsXmlChar refuses
            // that character.
            if (!DecodeCharReference(name.substr(1), cp) || !IsXmlChar(cp)) {
                problem = Cat({"&", name, "; is not a valid character reference"});
                return false;
            }
            utf8::Append(out, cp);
        } else {
            problem = Cat({"unknown entity &", Excerpt(name), ";"});
            return false;
        }
        // Moves to the ';', which the loop's own increment then skips. Decoded text is not scanned
        // again, so "&amp;lt;" gives "&lt;" and not '<'.
        i = end;
    }
    return true;
}

std::string XmlText::Excerpt(std::string_view text, std::size_t maxBytes) {
    std::string out;
    std::size_t i = 0;
    for (; i < text.size() && out.size() < maxBytes; ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        // Control characters are escaped so that a quoted value cannot break up the line of a
        // message.
        if (b < 0x20 || b == 0x7F) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\x%02X", b);
            out += buffer;
        } else {
            out += static_cast<char>(b);
        }
    }
    if (i < text.size()) {
        // Drop a partial UTF-8 sequence at the cut.
        while (!out.empty() && (static_cast<unsigned char>(out.back()) & 0xC0) == 0x80) {
            out.pop_back();
        }
        // With the continuation bytes gone, the lead byte they belonged to must go too, or the
        // excerpt would end in invalid UTF-8.
        if (!out.empty() && static_cast<unsigned char>(out.back()) >= 0xC0) out.pop_back();
        out += "...";
    }
    return out;
}

// Adds up the sizes first so that the result is allocated once. The parts are only views;
// temporaries such as a std::to_string result live until the calling expression ends, which is
// long enough.
std::string XmlText::Cat(std::initializer_list<std::string_view> parts) {
    std::size_t size = 0;
    for (std::string_view part : parts)
        size += part.size();
    std::string out;
    out.reserve(size);
    for (std::string_view part : parts)
        out += part;
    return out;
}

}  // namespace engine::xml
