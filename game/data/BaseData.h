#pragma once
// Base of every configuration row: the row's key within its table. Ids are unique within one
// table; the same id may stand in different tables.

#include <cstdint>

namespace game {

static_assert(sizeof(int) == 4, "ids and table integers are 32-bit");

struct BaseData {
    int id = 0;
};

}  // namespace game
