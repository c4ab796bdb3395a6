#pragma once
// Something with an alpha that fade tweens can drive (sprites, text, UI images, fade groups).

namespace engine {

class Fadeable {
public:
    virtual ~Fadeable() = default;
    virtual float Alpha() const = 0;
    virtual void SetAlpha(float alpha) = 0;
};

}  // namespace engine
