#pragma once
// The text form of a value written to the log: text as it is, bools as "true"/"false", numbers in
// their shortest round-trip form, vectors as "(x, y)" / "(x, y, z)", anything else through its
// stream operator.

#include <charconv>
#include <concepts>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Math.h"

namespace game {

template <class T>
std::string TextForm(const T& value) {
    if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(value));
    } else if constexpr (std::is_same_v<T, bool>) {
        return value ? "true" : "false";
    } else if constexpr (std::is_same_v<T, char>) {
        return std::string(1, value);
    } else if constexpr (std::is_arithmetic_v<T>) {
        char buffer[64];
        auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        return std::string(buffer, result.ptr);
    } else if constexpr (std::is_same_v<T, engine::Vec2>) {
        return "(" + TextForm(value.x) + ", " + TextForm(value.y) + ")";
    } else if constexpr (std::is_same_v<T, engine::Vec3>) {
        return "(" + TextForm(value.x) + ", " + TextForm(value.y) + ", " + TextForm(value.z) + ")";
    } else {
        std::ostringstream out;
        out << value;
        return out.str();
    }
}

}  // namespace game
