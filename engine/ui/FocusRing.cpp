/*
 * Draws the focus ring as a generated SVG picture. Draw places the widened rectangle, works out
 * its pixel size and corner radius, and asks Art for a matching sprite, which Art builds once and
 * then serves from a static cache without any locking.
 */
#include "engine/ui/FocusRing.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>

#include "engine/render/DrawList.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/UIDrawContext.h"

namespace engine {

Sprite FocusRing::Art(int w, int h, int r) {
    // At least 16 keeps the stroked rectangle's sides positive, since 12 is taken off for the
    // outline. Clamping before the key is made lets equal results share one cache entry.
    w = std::max(w, 16);
    h = std::max(h, 16);
    r = std::clamp(r, 0, std::min(w, h) / 2);
    static std::map<std::tuple<int, int, int>, Sprite> cache;
    const auto key = std::make_tuple(w, h, r);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    if (cache.size() > 256) cache.clear();  // sizes come and go with the layout: stay small

    // Both strokes run along one rounded rectangle inset by half the outline, so the ring fills
    // the picture exactly.
    const float inset = kOutline * 0.5f;
    const auto fw = static_cast<float>(w), fh = static_cast<float>(h), fr = static_cast<float>(r);
    // For 100×60 with radius 20 the path is 88×48 at (6, 6) with rx 14; half the 12-wide stroke
    // outside it reaches the picture's edges and restores radius 20.
    const std::string rect = "x=\"" + std::to_string(inset) + "\" y=\"" + std::to_string(inset) +
                             "\" width=\"" + std::to_string(fw - kOutline) + "\" height=\"" +
                             std::to_string(fh - kOutline) + "\" rx=\"" +
                             std::to_string(std::max(0.0f, fr - inset)) + "\" fill=\"none\"";
    // Gold is painted second, over the middle of the plum stroke: 6 of 12 leaves 3 of plum on
    // either side.
    const std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
        std::to_string(h) + "\" viewBox=\"0 0 " + std::to_string(w) + " " + std::to_string(h) +
        "\"><rect " + rect + " stroke=\"#2B2233\" stroke-width=\"" + std::to_string(kOutline) +
        "\"/><rect " + rect + " stroke=\"#FFD93D\" stroke-width=\"" + std::to_string(kBand) +
        "\"/></svg>";
    Sprite sprite = SpriteLibrary::FromMemory(
        "focus-ring.svg", std::vector<uint8_t>(svg.begin(), svg.end()), SpriteFormat::Svg);
    cache.emplace(key, sprite);
    return sprite;
}

void FocusRing::Draw(const UIDrawContext& context, const UIRect& rect, float margin, float radius) {
    const UIDrawContext::Placement p = context.Place(
        rect.x - margin, rect.y - margin, rect.width + 2 * margin, rect.height + 2 * margin);
    if (p.rect.Empty() || context.groupAlpha <= 0.0f) return;
    // The picture is made for the ring's size at rest; a feedback scale only stretches it.
    const float rest = context.rasterScale;
    const int w = static_cast<int>(std::lround(p.rect.w * rest));
    const int h = static_cast<int>(std::lround(p.rect.h * rest));
    // The margin is added to the radius so the ring's corners share their centre with the
    // control's: radius 10 and margin 4 make 14 units before scaling.
    const int r = radius > 0.0f
                      ? static_cast<int>(std::lround((radius + margin) * p.unitScale * rest))
                      : std::min(w, h) / 2;
    ImageDraw d;
    d.sprite = Art(w, h, r);
    d.dest = p.rect;
    d.tint = {1.0f, 1.0f, 1.0f, context.groupAlpha};
    d.clip = context.clip;
    d.rotation = p.rotation;
    d.rasterScale = rest;
    context.list.AddImage(d);
}

}  // namespace engine
