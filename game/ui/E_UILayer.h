#pragma once
// The layers panels are placed under, in drawing order (later layers on top). Each is a direct
// child of the UI canvas with the same name ("Bottom", "Middle", "Top", "System").

#include <array>
#include <cstdint>
#include <utility>

#include "engine/core/Field.h"

namespace game {

enum class E_UILayer : int32_t {
    Bottom = 0,  // the title
    Middle = 1,  // naming, stage list, battle panels
    Top = 2,
    System = 3,  // prompts, above everything
};

}  // namespace game

template <>
struct engine::EnumNames<game::E_UILayer> {
    using L = game::E_UILayer;
    static constexpr std::array<std::pair<L, const char*>, 4> values{{
        {L::Bottom, "Bottom"},
        {L::Middle, "Middle"},
        {L::Top, "Top"},
        {L::System, "System"},
    }};
};
