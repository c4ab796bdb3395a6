#pragma once
// Alpha over a whole subtree: every graphic at or below the group's object is drawn with its
// own alpha times the alphas of all fade groups above it. Fade tweens drive it
// (engine::tween::Fade). A group can also make its subtree non-interactable (controls inside
// answer as disabled) or let the pointer pass through it (its graphics are not hit).

#include "engine/core/Component.h"
#include "engine/tween/Fadeable.h"

namespace engine {

class FadeGroup : public Component, public Fadeable {
public:
    static void Register();

    float alpha = 1.0f;
    bool interactable = true;
    bool blocksPointer = true;

    float Alpha() const override { return alpha; }
    void SetAlpha(float a) override { alpha = a; }

    // Product of the enabled groups' alphas on `object` and above it.
    static float AlphaAt(const GameObject& object);
    // False when an enabled group on `object` or above it is not interactable.
    static bool InteractableAt(const GameObject& object);
};

}  // namespace engine
