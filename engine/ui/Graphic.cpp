/*
 * Works out a graphic's final colour and makes sure its object has a RectTransform.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIDrawContext.h"

namespace engine {

Color Graphic::EffectiveColor() const {
    // Walks up the parents on each call; DrawColor avoids that by taking the alpha from the
    // context. Alphas of 0.8, 0.5 and 0.5 give 0.2.
    const float groups = FadeGroup::AlphaAt(Object());
    return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a * groups};
}

Color Graphic::DrawColor(const UIDrawContext& context) const {
    return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b,
            color.a * tint_.a * context.groupAlpha};
}

RectTransform& Graphic::Rect() const {
    return RectTransform::Ensure(Object());
}

void Graphic::Awake() {
    RectTransform::Ensure(Object());
}

}  // namespace engine
