/*
 * Decodes, checks, repairs and cuts UTF-8 text. The reading functions rest on one scan that
 * classifies the bytes at an offset and reports how far they reach; the callers differ in how they
 * step over bad bytes. Repair skips a whole ill-formed part, while counting and cutting advance
 * one byte at a time, so E2 82 alone is one replacement but counts as two. Nothing here keeps
 * state between calls.
 */
#include "engine/core/Utf8.h"

namespace engine::utf8 {
namespace {

// How far a sequence starting at text[i] is well-formed: `valid` bytes of it (the whole sequence
// when that is its length, else the maximal ill-formed subpart, at least 1).
struct Scan {
    size_t length = 1;
    bool valid = false;
    char32_t cp = kReplacement;
};

// Reads text[i] unchecked, so i must be below text.size(). A failed scan still has a length of at
// least 1, which keeps the loops below moving.
Scan ScanAt(std::string_view text, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char b0 = byte(i);
    if (b0 < 0x80) return {1, true, b0};
    size_t length = 0;
    // The range the second byte must fall in: it rules out overlong forms, surrogates and values
    // above U+10FFFF (Unicode's table of well-formed byte sequences).
    unsigned char low = 0x80, high = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        if (b0 == 0xE0) low = 0xA0;
        if (b0 == 0xED) high = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        if (b0 == 0xF0) low = 0x90;
        if (b0 == 0xF4) high = 0x8F;
    } else {
        return {};  // a continuation byte, C0, C1 or F5..FF: never the start of a sequence
    }
    // Keeps the payload bits of the lead byte: the mask is 1F, 0F or 07 for lengths 2, 3 and 4.
    char32_t cp = b0 & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
        if (i + k >= text.size()) return {k, false, kReplacement};
        const unsigned char b = byte(i + k);
        const bool inRange = k == 1 ? (b >= low && b <= high) : (b & 0xC0) == 0x80;
        // The offending byte is left out of the length, so it is scanned again as a possible
        // start: in E2 82 41 the bad part is two bytes and the 41 survives.
        if (!inRange) return {k, false, kReplacement};
        cp = (cp << 6) | (b & 0x3F);
    }
    return {length, true, cp};
}

}  // namespace

// The returned 0, not cp, signals failure, since U+FFFD can also be validly encoded in the text.
size_t ValidLength(std::string_view text, size_t i, char32_t& cp) {
    const Scan s = ScanAt(text, i);
    cp = s.cp;
    return s.valid ? s.length : 0;
}

bool IsValid(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const Scan s = ScanAt(text, i);
        if (!s.valid) return false;
        i += s.length;
    }
    return true;
}

std::string Sanitized(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const Scan s = ScanAt(text, i);
        if (s.valid) {
            out.append(text.substr(i, s.length));
        } else {
            // Adds three bytes (EF BF BD), so the result can outgrow the reserved size.
            Append(out, kReplacement);
        }
        i += s.length;
    }
    return out;
}

void Append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

size_t SequenceLength(std::string_view text, size_t i) {
    const Scan s = ScanAt(text, i);
    return s.valid ? s.length : 1;
}

size_t Count(std::string_view text) {
    size_t n = 0;
    for (size_t i = 0; i < text.size(); i += SequenceLength(text, i))
        ++n;
    return n;
}

// Walks from the start, so the cost grows with index.
size_t Offset(std::string_view text, size_t index) {
    size_t i = 0;
    for (size_t k = 0; k < index && i < text.size(); ++k)
        i += SequenceLength(text, i);
    return i;
}

std::string_view Prefix(std::string_view text, size_t count) {
    return text.substr(0, Offset(text, count));
}

char32_t Decode(std::string_view text, size_t i) {
    const Scan s = ScanAt(text, i);
    return s.valid ? s.cp : kReplacement;
}

std::string WithoutControls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        const auto b = static_cast<unsigned char>(ch);
        // Testing single bytes is enough: every byte of a multi-byte sequence is 0x80 or above, so
        // none is dropped.
        if (b < 0x20 || b == 0x7F) continue;
        out.push_back(ch);
    }
    return out;
}

}  // namespace engine::utf8
