#pragma once
// A picture on the UI: a sprite stretched over the element's rectangle and tinted by its colour,
// or, without a sprite, a solid rectangle of that colour. preserveAspect fits the sprite inside
// the rectangle keeping its proportions. SetNativeSize gives the element the sprite's own pixel
// size (in UI units); with useNativeSize the element takes it whenever SetSprite changes the
// sprite, and when it is enabled. Fade tweens drive its alpha.
//
// Default object name of an image: "Image".

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
public:
    static constexpr const char* kDefaultName = "Image";
    static void Register();

    Sprite sprite;
    bool preserveAspect = false;
    bool useNativeSize = false;

    void SetSprite(Sprite s);
    // Resizes the element to the sprite's pixel size (nothing without a sprite).
    void SetNativeSize();

    void Draw(const UIDrawContext& context) const override;
    void OnEnable() override;
};

}  // namespace engine
