#pragma once
// A configuration table that could not be read: the file is missing or unreadable, is not
// well-formed XML of the table's shape, holds a value that is not of its field's type, or repeats
// an id. The details are in the log, with the file and line; the message repeats the first one.

#include <stdexcept>

namespace game {

class TableLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace game
