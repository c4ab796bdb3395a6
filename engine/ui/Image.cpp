/*
 * Draws a sprite, or a plain coloured quad without one, inside the element's rectangle. With
 * useNativeSize the rectangle itself follows the sprite's pixel size, on enabling and on
 * SetSprite; preserveAspect shrinks only what is drawn.
 */
#include "engine/ui/Image.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/UIDrawContext.h"

namespace engine {

void Image::Register() {
    RegisterComponent<Image>("Image")
        .Field("sprite", &Image::sprite)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("useNativeSize", &Image::useNativeSize)
        .Field<Color>("color", &Image::color)
        .Field<bool>("raycastTarget", &Image::raycastTarget);
}

void Image::SetSprite(Sprite s) {
    sprite = std::move(s);
    if (useNativeSize) SetNativeSize();
}

void Image::OnEnable() {
    // A sprite assigned straight to the field bypasses SetSprite, so the size is applied here too.
    if (useNativeSize) SetNativeSize();
}

void Image::SetNativeSize() {
    // Without a sprite the present size is kept.
    if (!sprite) return;
    Rect().SetSize(
        {static_cast<float>(sprite.PixelWidth()), static_cast<float>(sprite.PixelHeight())});
}

void Image::Draw(const UIDrawContext& context) const {
    const Color c = DrawColor(context);
    if (c.a <= 0.0f) return;
    UIRect r = Rect().LocalRect();
    if (preserveAspect && sprite && sprite.PixelWidth() > 0 && sprite.PixelHeight() > 0 &&
        r.width > 0 && r.height > 0) {
        const float aspect =
            static_cast<float>(sprite.PixelWidth()) / static_cast<float>(sprite.PixelHeight());
        const Vec2 centre = r.Center();
        // Shrinks the side that is too long: a square sprite in a 200×100 rectangle is drawn
        // 100×100, and centring then moves its left edge in by 50.
        if (r.width / r.height > aspect) {
            r.width = r.height * aspect;
        } else {
            r.height = r.width / aspect;
        }
        r.x = centre.x - r.width * 0.5f;
        r.y = centre.y - r.height * 0.5f;
    }
    const UIDrawContext::Placement p = context.Place(r.x, r.y, r.width, r.height);
    if (p.rect.Empty()) return;
    ImageDraw d;  // without a sprite: a solid quad of the colour
    d.sprite = sprite;
    d.dest = p.rect;
    d.tint = c;
    d.clip = context.clip;
    d.rotation = p.rotation;
    d.rasterScale = context.rasterScale;
    context.list.AddImage(d);
}

}  // namespace engine
