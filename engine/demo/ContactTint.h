#pragma once
// Tints the sprite on its object while any of the object's box colliders touches another
// collider (trigger or collision contact), and gives the sprite its own colour back when the
// last contact ends. A visual aid for contacts: the demo scene uses it, and it helps when laying
// out colliders. The colour it restores is the sprite's colour when the first contact began.
// In files: <component type="ContactTint" color="1 0.4 0.4 1"/>.
//
// The demo's own pieces live here, above rendering and physics, which both serve it.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/ContactListener.h"

namespace engine {

// Registers ContactTint with its field for scene files. Idempotent; RegisterEngineTypes calls it.
void RegisterDemoComponents();

class ContactTint : public Component, public ContactListener {
public:
    Color color{1.0f, 0.45f, 0.45f, 1.0f};

    int Touching() const { return touching_; }

    void OnTriggerEnter2D(const Contact2D&) override { Begin(); }
    void OnTriggerExit2D(const Contact2D&) override { End(); }
    void OnCollisionEnter2D(const Contact2D&) override { Begin(); }
    void OnCollisionExit2D(const Contact2D&) override { End(); }

private:
    void Begin();
    void End();

    int touching_ = 0;
    Color saved_;
};

}  // namespace engine
