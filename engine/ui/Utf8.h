#pragma once
// UTF-8 helpers for text editing: counting, finding and cutting code points. Malformed bytes
// count as one code point each, so editing never splits or loops on bad input.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::utf8 {

// Byte length of the code point starting at text[i] (1 for a malformed byte).
size_t SequenceLength(std::string_view text, size_t i);
size_t Count(std::string_view text);
// Byte offset of code point number `index` (text.size() when index >= Count).
size_t Offset(std::string_view text, size_t index);
// The first `count` code points.
std::string_view Prefix(std::string_view text, size_t count);
// Decodes the code point at byte i (U+FFFD for a malformed byte).
char32_t Decode(std::string_view text, size_t i);
// Removes control characters (below U+0020 and U+007F), which a one-line field cannot hold.
std::string WithoutControls(std::string_view text);

}  // namespace engine::utf8
