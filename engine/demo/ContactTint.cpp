/*
 * Keeps a count of open contacts, so overlapping contacts tint the sprite once and only the last
 * to end restores it.
 */
#include "engine/demo/ContactTint.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

void RegisterDemoComponents() {
    static const bool registered = [] {
        RegisterComponent<ContactTint>("ContactTint").Field("color", &ContactTint::color);
        return true;
    }();
    (void)registered;
}

void ContactTint::Begin() {
    SpriteRenderer* sprite = GetComponent<SpriteRenderer>();
    // Counts even without a sprite, so that each later End still has its Begin to match.
    if (touching_++ == 0 && sprite) {
        saved_ = sprite->color;
        sprite->color = color;
    }
}

void ContactTint::End() {
    if (touching_ == 0) return;
    SpriteRenderer* sprite = GetComponent<SpriteRenderer>();
    if (--touching_ == 0 && sprite) sprite->color = saved_;
}

}  // namespace engine
