#pragma once
// Contact callbacks. A component that implements ContactListener hears about every contact of the
// box colliders on its own object: trigger contacts (either collider is a trigger) and collision
// contacts (neither is), each with one begin and one end.
//
//   class Zombie : public engine::Component, public engine::ContactListener {
//       void OnCollisionEnter2D(const engine::Contact2D& c) override {
//           if (c.CompareTag("Plant")) ...
//       }
//   };
//
// A contact ends when the boxes stop overlapping, and also when either collider is disabled, its
// object deactivated or destroyed. The other side may then be gone: its handles read empty, while
// `otherTag` still tells what it was. Callbacks come from the physics step (or, for an end caused
// outside a step, from the next step), never from inside another callback. Like collision
// messages in other engines they reach disabled components too, so begins and ends always pair up.

#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

class BoxCollider2D;

struct Contact2D {
    Ref<BoxCollider2D> collider;       // the receiving object's collider
    Ref<BoxCollider2D> otherCollider;  // may read empty in an end
    ObjectRef otherObject;             // may read empty in an end
    std::string_view otherTag;         // the other object's tag; valid during the callback

    bool CompareTag(std::string_view tag) const { return otherTag == tag; }
    GameObject* Other() const { return otherObject.Get(); }
};

class ContactListener {
public:
    virtual ~ContactListener() = default;
    virtual void OnTriggerEnter2D(const Contact2D& /*contact*/) {}
    virtual void OnTriggerExit2D(const Contact2D& /*contact*/) {}
    virtual void OnCollisionEnter2D(const Contact2D& /*contact*/) {}
    virtual void OnCollisionExit2D(const Contact2D& /*contact*/) {}
};

}  // namespace engine
