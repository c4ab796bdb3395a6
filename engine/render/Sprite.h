#pragma once
// Sprite art: an image file (SVG or PNG) with its pixels-per-unit and pivot. A Sprite is a cheap
// shared handle to immutable data; back ends turn it into textures (SVG rasterised at the size the
// view needs, once per size). An empty Sprite draws nothing.
//
// Sizes: an image of W×H pixels with pixelsPerUnit P spans W/P × H/P world units. The pivot is
// the point of the image that sits on the object's position, (0, 0) bottom-left to (1, 1)
// top-right; the default is the centre.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Field.h"
#include "engine/core/Math.h"

namespace engine {

enum class SpriteFormat { Svg, Png };

struct SpriteData {
    uint64_t id = 0;   // unique per loaded sprite: the back ends' texture cache key
    std::string name;  // the reference it was loaded by ("demo/leaf.svg")
    SpriteFormat format = SpriteFormat::Png;
    std::vector<uint8_t> bytes;  // the file itself: SVG is rasterised again for each new size
    int width = 0;               // intrinsic size in pixels
    int height = 0;
    float pixelsPerUnit = 100.0f;
    Vec2 pivot{0.5f, 0.5f};
};

class Sprite {
public:
    Sprite() = default;
    explicit Sprite(std::shared_ptr<const SpriteData> data) : data_(std::move(data)) {}

    bool IsValid() const { return data_ != nullptr; }
    explicit operator bool() const { return IsValid(); }
    const SpriteData* Data() const { return data_.get(); }
    // The reference it was loaded by; empty for no sprite.
    const std::string& Name() const;
    // Size in world units (pixels / pixels-per-unit); zero for no sprite.
    Vec2 WorldSize() const;
    int PixelWidth() const { return data_ ? data_->width : 0; }
    int PixelHeight() const { return data_ ? data_->height : 0; }

    bool operator==(const Sprite& o) const { return data_ == o.data_; }

private:
    std::shared_ptr<const SpriteData> data_;
};

// Files name sprites by reference ("demo/leaf.svg", a path inside the data folder), loaded
// through SpriteLibrary of the current world.
template <>
struct FieldCodec<Sprite> {
    static constexpr FieldKind kind = FieldKind::Asset;
    static bool Parse(std::string_view text, Sprite& value, FieldReadContext& ctx);
    static std::string Format(const Sprite& value) { return value.Name(); }
};

}  // namespace engine
