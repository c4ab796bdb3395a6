#include "engine/render/Sprite.h"

#include "engine/core/World.h"
#include "engine/render/SpriteLibrary.h"

namespace engine {

const std::string& Sprite::Name() const {
    static const std::string kEmpty;
    return data_ ? data_->name : kEmpty;
}

Vec2 Sprite::WorldSize() const {
    if (!data_ || data_->pixelsPerUnit <= 0.0f) return {};
    return {data_->width / data_->pixelsPerUnit, data_->height / data_->pixelsPerUnit};
}

bool FieldCodec<Sprite>::Parse(std::string_view text, Sprite& value, FieldReadContext& ctx) {
    value = Sprite();
    if (text.empty()) return true;
    World* world = World::Current();
    if (!world) {
        ctx.Error("sprite '" + std::string(text) + "' read without a world");
        return false;
    }
    // A missing or broken image is logged by the library (once) and leaves the field empty; the
    // file itself is still well-formed, so the reader goes on without a second message.
    value = SpriteLibrary::Of(*world).Load(text, ctx.CurrentBundle());
    return true;
}

}  // namespace engine
