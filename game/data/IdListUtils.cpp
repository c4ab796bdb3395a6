/*
 * Converts between id lists and their text; a bad piece is set aside and parsing goes on, so the
 * caller gets the good ids too.
 */
#include "game/data/IdListUtils.h"

#include <charconv>

namespace game {

bool IdListUtils::ParseId(std::string_view piece, int& id) {
    int value = 0;
    const char* end = piece.data() + piece.size();
    const auto [ptr, ec] = std::from_chars(piece.data(), end, value, 10);
    // "12a" stops before the end and an overflowing number sets ec; both leave id unchanged.
    if (ec != std::errc() || ptr != end) return false;
    id = value;
    return true;
}

IdListUtils::Result IdListUtils::Parse(std::string_view text) {
    Result result;
    size_t start = 0;
    while (true) {
        const size_t cut = text.find('_', start);
        const std::string_view piece = text.substr(
            start, cut == std::string_view::npos ? std::string_view::npos : cut - start);
        int id = 0;
        if (ParseId(piece, id)) {
            result.ids.push_back(id);
        } else {
            result.badPieces.emplace_back(piece);
        }
        // Tested after the piece is stored: "3_" gives id 3, then an empty bad piece from start 2,
        // the text's end.
        if (cut == std::string_view::npos) break;
        start = cut + 1;
    }
    return result;
}

std::string IdListUtils::Join(std::span<const int> ids) {
    std::string text;
    for (size_t i = 0; i < ids.size(); ++i) {
        if (i > 0) text += '_';
        text += std::to_string(ids[i]);
    }
    return text;
}

}  // namespace game
