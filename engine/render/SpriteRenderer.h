#pragma once
// Draws a sprite at its object's transform (position, rotation about z, scale, including the
// parents'), tinted by a colour whose alpha fades it, optionally flipped about the pivot, in the
// order given by its sorting order and sorting groups (RenderOrder.h). The material's
// "_Progress" property wipes it (Material.h). Registered for files as "SpriteRenderer" with the
// fields sprite, color, flipX, flipY, sortingOrder and material.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/RegistrySlot.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Fadeable.h"

namespace engine {

class SpriteRenderer : public Component, public Fadeable {
public:
    Sprite sprite;
    Color color = Color::White();  // multiplies the art; alpha 0 draws nothing
    bool flipX = false;
    bool flipY = false;
    int sortingOrder = 0;  // greater draws later (on top); kept within -32768..32767
    Material material;     // this renderer's own material

    Material& GetMaterial() { return material; }
    float Alpha() const override { return color.a; }
    void SetAlpha(float alpha) override { color.a = alpha; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderService;
    RegistrySlot slot_;
};

}  // namespace engine
