#pragma once
// The kinds of buff a bullet can put on a zombie. A buff's id is its kind's value, which is how
// the zombie tells the kinds apart. Written by name in templates (buffTypes="Fire;Freeze").

#include <array>
#include <utility>

#include "engine/core/Field.h"

namespace game {

enum class EBuffType : int {
    Fire = 0,
    Freeze = 1,
};

}  // namespace game

template <>
struct engine::EnumNames<game::EBuffType> {
    using E = game::EBuffType;
    static constexpr std::array<std::pair<E, const char*>, 2> values{{
        {E::Fire, "Fire"},
        {E::Freeze, "Freeze"},
    }};
};
