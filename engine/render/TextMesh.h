#pragma once
// World-space text: a string drawn at its object's transform with the game's font (WenQuanYi
// Micro Hei, which covers Chinese and Latin). `size` is the font's em height in world units; the
// text is laid out as lines split at '\n', aligned horizontally about the object's position and
// centred on it vertically. Rendered text is cached, so a label that keeps its text costs one
// texture. Registered for files as "TextMesh" with the fields text, size, color, alignment, bold
// and sortingOrder.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/RegistrySlot.h"
#include "engine/render/TextRenderer.h"
#include "engine/tween/Fadeable.h"

namespace engine {

class TextMesh : public Component, public Fadeable {
public:
    std::string text;    // UTF-8
    float size = 0.25f;  // world units per em (0.25 with the default camera: 45 design pixels)
    Color color = Color::White();
    TextAlign alignment = TextAlign::Center;
    bool bold = false;
    int sortingOrder = 0;

    void SetText(std::string value) { text = std::move(value); }
    float Alpha() const override { return color.a; }
    void SetAlpha(float alpha) override { color.a = alpha; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderService;
    RegistrySlot slot_;
};

}  // namespace engine
