#pragma once
// Character-level rules of XML 1.0 that pugixml leaves to its caller: which characters a document
// may contain, white space, and entity and character references. pugixml is fast because it is
// lenient (it keeps "&foo;" as written and accepts a raw '<' in an attribute value); table files
// are authored by hand, so the table reader checks these rules itself and names the mistake.

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine::xml {

class XmlText {
public:
    // Space, tab, line feed and carriage return: the white space of XML and of the XML Schema
    // lexical forms.
    static constexpr bool IsSpace(char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r';
    }
    static std::string_view TrimSpace(std::string_view text);

    // Whether `text` is UTF-8 made only of characters XML 1.0 allows (no control characters other
    // than tab, line feed and carriage return, no U+FFFE/U+FFFF). On failure `offset` is the byte
    // where the first bad character starts and `problem` describes it.
    static bool CheckChars(std::string_view text, std::size_t& offset, std::string& problem);

    // Replaces the five predefined entities and the numeric character references of `raw` (an
    // attribute value or text as written in the file). Fails, with `problem`, on an unknown
    // entity, a malformed or out-of-range reference, or a raw '<'.
    static bool DecodeReferences(std::string_view raw, std::string& out, std::string& problem);

    // `text` shortened to at most `maxBytes` bytes (on a character boundary) with control
    // characters shown as \xNN, for quoting a value in a message.
    static std::string Excerpt(std::string_view text, std::size_t maxBytes = 60);

    // The parts joined, for building messages (g++ 12 warns falsely about `"a" + std::string`).
    static std::string Cat(std::initializer_list<std::string_view> parts);
};

}  // namespace engine::xml
