#pragma once
// How a bullet moves (BaseBullet): straight to the right, a 30° climb aimed at a target chosen at
// launch, or homing on the nearest zombie. Written by name in templates (moveType="Parabola").

#include <array>
#include <utility>

#include "engine/core/Field.h"

namespace game {

enum class EMoveType : int {
    Line = 1,
    Parabola = 2,
    Track = 3,
};

}  // namespace game

template <>
struct engine::EnumNames<game::EMoveType> {
    using E = game::EMoveType;
    static constexpr std::array<std::pair<E, const char*>, 3> values{{
        {E::Line, "Line"},
        {E::Parabola, "Parabola"},
        {E::Track, "Track"},
    }};
};
