/*
 * SequenceLength alone decides where a code point ends; counting, cutting and decoding step by it,
 * so their indexes and byte offsets agree even on malformed input.
 */
#include "engine/ui/Utf8.h"

namespace engine::utf8 {

// Needs i < text.size(), as text[i] is read unchecked. Stray continuation bytes, C0, C1, F8 and
// above, and sequences cut short by the end all give 1.
size_t SequenceLength(std::string_view text, size_t i) {
    const auto b = static_cast<unsigned char>(text[i]);
    size_t n = 1;
    if (b >= 0xF0 && b < 0xF8) {
        n = 4;
    } else if (b >= 0xE0) {
        n = b < 0xF0 ? 3 : 1;
    } else if (b >= 0xC2) {
        n = 2;
    }
    if (i + n > text.size()) return 1;
    for (size_t k = 1; k < n; ++k) {
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 1;
    }
    return n;
}

size_t Count(std::string_view text) {
    size_t n = 0;
    for (size_t i = 0; i < text.size(); i += SequenceLength(text, i))
        ++n;
    return n;
}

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
    const size_t n = SequenceLength(text, i);
    const auto b = static_cast<unsigned char>(text[i]);
    if (n == 1) return b < 0x80 ? b : 0xFFFD;
    // Keeps the lead byte's payload bits, then adds six per continuation byte: E2 82 AC gives 0x2,
    // 0x82, then 0x20AC.
    char32_t cp = b & (0xFF >> (n + 1));
    for (size_t k = 1; k < n; ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    return cp;
}

std::string WithoutControls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        const auto b = static_cast<unsigned char>(ch);
        // Bytes of a multi-byte sequence are 0x80 or above, so this bytewise filter never cuts
        // one.
        if (b < 0x20 || b == 0x7F) continue;
        out.push_back(ch);
    }
    return out;
}

}  // namespace engine::utf8
