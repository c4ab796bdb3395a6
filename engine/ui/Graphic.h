#pragma once
// Base of every UI element that draws (Image, Label): a colour with alpha and whether the
// pointer hits it. Only graphics are hit by the pointer: a control needs one on its object or
// below it (a button's background image, say) to be pressed at all.
//
// Drawn colour = color × the tint its control sets (colour transitions of buttons and the like)
// × the alphas of the fade groups above. Fade tweens drive color's alpha (engine::Fadeable).

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Fadeable.h"

namespace engine {

class RectTransform;
struct UIDrawContext;

class Graphic : public Component, public Fadeable {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    float Alpha() const override { return color.a; }
    void SetAlpha(float alpha) override { color.a = alpha; }

    // Set by controls (state colours, a toggle's check mark); white when nothing sets it.
    Color Tint() const { return tint_; }
    void SetTint(Color tint) { tint_ = tint; }

    // The colour as drawn (see above).
    Color EffectiveColor() const;
    // The same with the fade groups' alpha the UI pass has already gathered.
    Color DrawColor(const UIDrawContext& context) const;
    RectTransform& Rect() const;

    // Adds this graphic's drawing to the frame's UI pass.
    virtual void Draw(const UIDrawContext& context) const = 0;

    void Awake() override;

private:
    Color tint_ = Color::White();
};

}  // namespace engine
