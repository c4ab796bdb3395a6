#pragma once
// UTF-8: strict decoding, checking and repair, and the counting, finding and cutting of code
// points that text editing needs.
//
// Well-formed means what Unicode says: no overlong forms (C0 80 for U+0000, E0 80 80 ...), no
// surrogates (ED A0 80 ... ED BF BF), nothing above U+10FFFF, and no sequence cut short. Text from
// outside (typed, scripted, read from a file or the settings store) is checked or repaired with
// IsValid / Sanitized before it is kept; the editing helpers still never split or loop on bad
// bytes, which count as one code point each.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

// Length of the well-formed sequence at text[i] and its code point in `cp`; 0 when the bytes
// there are not one.
size_t ValidLength(std::string_view text, size_t i, char32_t& cp);
// Whether all of `text` is well-formed.
bool IsValid(std::string_view text);
// `text` with each ill-formed part replaced by U+FFFD (one per maximal ill-formed subpart, as
// Unicode recommends: a sequence cut short is one replacement, a stray byte is one).
std::string Sanitized(std::string_view text);
void Append(std::string& out, char32_t cp);

// Byte length of the code point starting at text[i] (1 for a byte that starts no well-formed
// sequence).
size_t SequenceLength(std::string_view text, size_t i);
size_t Count(std::string_view text);
// Byte offset of code point number `index` (text.size() when index >= Count).
size_t Offset(std::string_view text, size_t index);
// The first `count` code points.
std::string_view Prefix(std::string_view text, size_t count);
// Decodes the code point at byte i (U+FFFD for a byte that starts no well-formed sequence).
char32_t Decode(std::string_view text, size_t i);
// Removes control characters (below U+0020 and U+007F), which a one-line field cannot hold.
std::string WithoutControls(std::string_view text);

}  // namespace engine::utf8
