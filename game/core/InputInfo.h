#pragma once
// One input binding: a keyboard key or a mouse button and the condition that fires it.

#include <cstdint>

#include "engine/input/KeyCode.h"

namespace game {

class InputInfo {
public:
    enum class E_KeyOrMouse : int32_t { Key = 0, Mouse = 1 };
    enum class E_InputType : int32_t {
        Down = 0,    // went down this frame
        Up = 1,      // released this frame
        Always = 2,  // held this frame
    };

    // A key binding.
    InputInfo(E_InputType inputType, engine::KeyCode key)
        : keyOrMouse(E_KeyOrMouse::Key), inputType(inputType), key(key) {}
    // A mouse binding; mouseID 0 primary, 1 secondary, 2 middle.
    InputInfo(E_InputType inputType, int mouseID)
        : keyOrMouse(E_KeyOrMouse::Mouse), inputType(inputType), mouseID(mouseID) {}

    bool operator==(const InputInfo&) const = default;

    E_KeyOrMouse keyOrMouse;
    E_InputType inputType;
    engine::KeyCode key = engine::KeyCode::None;  // used when keyOrMouse is Key
    int mouseID = 0;                              // used when keyOrMouse is Mouse
};

}  // namespace game
