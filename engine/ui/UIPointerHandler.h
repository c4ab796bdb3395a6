#pragma once
// Implemented by components that take pointer events from the UI input dispatcher: controls,
// pointer callbacks, scroll views. The dispatcher picks, from the top-most element under the
// pointer upwards, the first object with an enabled component that handles the event's kind,
// and delivers the event to every such component on that object. Components implementing the
// world's engine::PointerListener count as handling press, release, click, enter and exit, and
// hear them through its callbacks.

#include <cstdint>

#include "engine/ui/UIPointerEvent.h"

namespace engine {

class UIPointerHandler {
public:
    virtual ~UIPointerHandler() = default;
    // The kinds handled, as UIPointerEventBit flags.
    virtual uint32_t HandledPointerEvents() const = 0;
    virtual void OnPointerEvent(const UIPointerEvent& event) = 0;
};

}  // namespace engine
