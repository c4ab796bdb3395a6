#pragma once
// What the UI input dispatcher tells an element about the pointer (engine/ui/UIInputDispatcher.h
// has the frame-by-frame rules).

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

enum class UIPointerEventKind : uint8_t {
    Press,      // the primary button went down over the element
    Release,    // the primary button went up after a press on the element (anywhere)
    Click,      // released over the element that got the press, in the frame of the release
    Enter,      // the pointer came over the element or one of its children
    Exit,       // ... and left it
    BeginDrag,  // the held pointer moved past the drag threshold
    Drag,       // each later frame the held pointer moved
    EndDrag,    // released after a drag
    Scroll,     // the wheel turned over the element
};
inline constexpr int kUIPointerEventKindCount = 9;

constexpr uint32_t UIPointerEventBit(UIPointerEventKind kind) {
    return 1u << static_cast<uint32_t>(kind);
}

struct UIPointerEvent {
    UIPointerEventKind kind = UIPointerEventKind::Press;
    int button = 0;         // 0: the primary button (or a touch)
    Vec2 position;          // window pixels, origin top-left, y down
    Vec2 delta;             // window pixels moved since the last frame
    Vec2 pressPosition;     // where the press happened (window pixels)
    Vec2 scrollDelta;       // wheel notches this frame (y > 0: away from the user)
    ObjectRef hit;          // the top-most element under the pointer this frame
    ObjectRef pressed;      // the element that got the press (empty when none)
    bool dragging = false;  // a drag is under way
};

}  // namespace engine
