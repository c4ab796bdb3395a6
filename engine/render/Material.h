#pragma once
// A sprite's material: named float properties that change how the sprite is drawn. Each
// SpriteRenderer owns its material by value, so changing one renderer's property never affects
// another (copies made by Instantiate get their own).
//
// Properties the renderer understands:
//   "_Progress"  cooldown wipe, 0..1: the share of the sprite that is drawn, measured from its top
//                edge (in the sprite's own axes, before flipping). 1 draws the whole sprite, 0.5
//                its upper half, 0 nothing; as it runs from 1 to 0 the covered part shrinks
//                upwards and the bottom is uncovered first. Unset: the whole sprite.
// Other names are kept for game code to read back.
//
// File form: "name=value" pairs separated by spaces or ';' ("_Progress=1").

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Field.h"

namespace engine {

class Material {
public:
    static constexpr std::string_view kProgress = "_Progress";

    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name, float fallback = 0.0f) const;
    bool HasProperty(std::string_view name) const;
    void ClearProperty(std::string_view name);
    const std::vector<std::pair<std::string, float>>& Properties() const { return properties_; }

    bool operator==(const Material&) const = default;

private:
    // Few properties per material: a flat list beats a map.
    std::vector<std::pair<std::string, float>> properties_;
};

template <>
struct FieldCodec<Material> {
    static constexpr FieldKind kind = FieldKind::Other;
    static bool Parse(std::string_view text, Material& value, FieldReadContext& ctx);
    static std::string Format(const Material& value);
};

}  // namespace engine
