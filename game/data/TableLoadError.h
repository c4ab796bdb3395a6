#pragma once
// A configuration table that could not be read: the file is missing or unreadable, is not
// well-formed XML of the table's shape, holds a value that is not of its field's type, or repeats
// an id. The details are in the log, with the file and line; the message repeats the first one.
//
// Without its tables the game has nothing to play, so this is a fatal error: when it reaches
// the engine (a panel's show, a routine), the run ends and the player is told
// FailureTexts::kDamagedTables, with nothing logged twice. Code that can do without a table may
// catch it.

#include <string>

#include "engine/core/FatalError.h"
#include "game/core/FailureTexts.h"

namespace game {

class TableLoadError : public engine::FatalError {
public:
    explicit TableLoadError(const std::string& detail)
        : engine::FatalError(detail, FailureTexts::kDamagedTables) {}
};

}  // namespace game
