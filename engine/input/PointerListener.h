#pragma once
// Pointer callbacks on scene objects. A component that implements PointerListener, on an object
// with a BoxCollider2D (or on a parent of it), hears the presses, releases, clicks and hovering
// that PointerRouter routes to that object:
//
//   class Card : public engine::Component, public engine::PointerListener {
//       void OnPointerClick(const engine::PointerEventData& e) override {
//           if (e.button == 0) Select();
//       }
//   };
//
// Frame by frame (all in the frame's Input phase, for every button separately):
//   press frame    OnPointerDown on the top-most object under the pointer
//   release frame  OnPointerUp on the object that got the press, wherever the pointer is now;
//                  then OnPointerClick on it if the release is over that same object
//   any frame      OnPointerExit / OnPointerEnter when the top-most object under the pointer
//                  changes (also with no button held); before a press or release at a new
//                  place, so a tap on an object reads enter, down, up, click
// An object deactivated or destroyed while pressed gets neither the release nor the click.
// Only active and enabled components are called.

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

struct PointerEventData {
    int button = 0;         // 0 primary (left button, or a touch), 1 secondary, 2 middle; -1 hover
    Vec2 position;          // window pixels, origin top-left
    Vec3 worldPosition;     // the same point in the world, through the main camera (z = 0)
    ObjectRef pressObject;  // the object that received the press (down, up, click); else empty
};

class PointerListener {
public:
    virtual ~PointerListener() = default;
    virtual void OnPointerDown(const PointerEventData& /*e*/) {}
    virtual void OnPointerUp(const PointerEventData& /*e*/) {}
    virtual void OnPointerClick(const PointerEventData& /*e*/) {}
    virtual void OnPointerEnter(const PointerEventData& /*e*/) {}
    virtual void OnPointerExit(const PointerEventData& /*e*/) {}
};

}  // namespace engine
