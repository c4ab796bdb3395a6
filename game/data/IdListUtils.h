#pragma once
// Lists of ids as the tables and the settings store write them: decimal ids joined by "_"
// ("1_2_3"; a one-id list is just "5"; no separator starts or ends a list).

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class IdListUtils {
public:
    struct Result {
        std::vector<int> ids;                // the pieces that are ids, in list order
        std::vector<std::string> badPieces;  // the others, as written ("" for an empty piece)
        bool Ok() const { return badPieces.empty(); }
    };

    // One id: an optional '-' and decimal digits, nothing else, within 32 bits.
    static bool ParseId(std::string_view piece, int& id);
    // Splits on "_", keeping empty pieces (so "", "1__2" and "3_" are not valid lists).
    static Result Parse(std::string_view text);
    static std::string Join(std::span<const int> ids);
};

}  // namespace game
