/*
 * Turns images, rectangles and text into draw commands kept in call order. Each of these calls
 * first drops input that would show nothing, then takes a slot from Next and fills it in. Slots
 * outlive Clear, so a new command starts with whatever the slot last held, except for the fields
 * Next resets. Clip rectangles sit in their own list and commands refer to them by index, so both
 * lists must be cleared together.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>

namespace engine {

DesignRect DesignRect::Intersect(const DesignRect& o) const {
    const float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    const float x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

void DrawList::Clear() {
    size_ = 0;
    clips_.clear();
    clearColor_ = Color::Black();
}

// Corners, uv, text and axes are not reset here, so a caller must write those its kind of command
// uses. Growing the vector can move the commands, which ends earlier references.
DrawCommand& DrawList::Next(DrawCommand::Kind kind) {
    if (size_ == commands_.size()) commands_.emplace_back();
    DrawCommand& c = commands_[size_++];
    c.kind = kind;
    c.clip = -1;
    c.color = Color::White();
    c.sprite = Sprite();
    c.rasterScale = 1.0f;
    return c;
}

DrawCommand& DrawList::AddQuad() {
    return Next(DrawCommand::Kind::Quad);
}
DrawCommand& DrawList::AddTextCommand() {
    return Next(DrawCommand::Kind::Text);
}

// Only the last clip is compared, so a run of draws under one clip shares an entry, while clips A,
// B, A make three.
int DrawList::ClipIndex(const std::optional<DesignRect>& clip) {
    if (!clip) return -1;
    if (!clips_.empty() && clips_.back() == *clip) return static_cast<int>(clips_.size()) - 1;
    clips_.push_back(*clip);
    return static_cast<int>(clips_.size()) - 1;
}

void DrawList::AddImage(const ImageDraw& image) {
    const float fill = std::clamp(image.fill, 0.0f, 1.0f);
    if (image.dest.Empty() || fill <= 0.0f || image.tint.a <= 0.0f) return;
    const int iw = image.sprite.PixelWidth(), ih = image.sprite.PixelHeight();
    DesignRect src = image.source;
    if (src.Empty()) src = {0.0f, 0.0f, static_cast<float>(iw), static_cast<float>(ih)};
    // Texture coordinates of the source rectangle, and the filled share of it and of dest.
    float u0 = iw > 0 ? src.x / iw : 0.0f, v0 = ih > 0 ? src.y / ih : 0.0f;
    // An image without pixels falls back to the full 0..1 range instead of dividing by zero.
    float u1 = iw > 0 ? (src.x + src.w) / iw : 1.0f, v1 = ih > 0 ? (src.y + src.h) / ih : 1.0f;
    float x0 = 0.0f, y0 = 0.0f, x1 = 1.0f, y1 = 1.0f;  // share of dest, before rotation
    // The quad and its texture range are cut by the same share, so the art is cropped, not
    // squashed. Bottom with fill 0.25 starts at y0 = 0.75, and a v range of 0..1 becomes 0.75..1.
    switch (image.fillOrigin) {
        case FillOrigin::Top:
            y1 = fill;
            v1 = v0 + (v1 - v0) * fill;
            break;
        case FillOrigin::Bottom:
            y0 = 1.0f - fill;
            v0 = v1 - (v1 - v0) * fill;
            break;
        case FillOrigin::Left:
            x1 = fill;
            u1 = u0 + (u1 - u0) * fill;
            break;
        case FillOrigin::Right:
            x0 = 1.0f - fill;
            u0 = u1 - (u1 - u0) * fill;
            break;
    }
    DrawCommand& c = Next(DrawCommand::Kind::Quad);
    c.sprite = image.sprite;
    c.color = image.tint;
    c.clip = ClipIndex(image.clip);
    // This is the size of the whole image at the drawn scale, not just of the source part: a
    // 50-pixel source from a 200-pixel-wide image, drawn 100 wide, needs 100 × 200 / 50 = 400.
    c.rasterSize = {
        image.dest.w * image.rasterScale * std::abs(src.w > 0 && iw > 0 ? iw / src.w : 1.0f),
        image.dest.h * image.rasterScale * std::abs(src.h > 0 && ih > 0 ? ih / src.h : 1.0f)};
    const DesignRect& d = image.dest;
    // The pivot comes from the full dest, so a rotated image stays in place while its fill
    // changes.
    const Vec2 pivot{d.x + d.w * image.pivot.x, d.y + d.h * image.pivot.y};
    // Counter-clockwise on screen is clockwise in y-down coordinates.
    const float rad = -image.rotation * 3.14159265358979f / 180.0f;
    const float cs = std::cos(rad), sn = std::sin(rad);
    auto place = [&](float fx, float fy) {
        const float px = d.x + d.w * fx - pivot.x, py = d.y + d.h * fy - pivot.y;
        return Vec2{pivot.x + px * cs - py * sn, pivot.y + px * sn + py * cs};
    };
    c.corners[0] = place(x0, y0);
    c.corners[1] = place(x1, y0);
    c.corners[2] = place(x1, y1);
    c.corners[3] = place(x0, y1);
    c.uv[0] = {u0, v0};
    c.uv[1] = {u1, v0};
    c.uv[2] = {u1, v1};
    c.uv[3] = {u0, v1};
}

void DrawList::AddRect(const DesignRect& rect, Color color, std::optional<DesignRect> clip) {
    if (rect.Empty() || color.a <= 0.0f) return;
    DrawCommand& c = Next(DrawCommand::Kind::Quad);
    c.color = color;
    c.clip = ClipIndex(clip);
    c.corners[0] = {rect.x, rect.y};
    c.corners[1] = {rect.x + rect.w, rect.y};
    c.corners[2] = {rect.x + rect.w, rect.y + rect.h};
    c.corners[3] = {rect.x, rect.y + rect.h};
    c.rasterSize = {rect.w, rect.h};
}

void DrawList::AddText(const TextDraw& text) {
    if (text.text.empty() || text.size <= 0.0f || text.color.a <= 0.0f) return;
    DrawCommand& c = Next(DrawCommand::Kind::Text);
    c.color = text.color;
    c.clip = ClipIndex(text.clip);
    c.text.assign(text.text);
    c.size = text.size;
    c.rasterScale = text.rasterScale;
    c.bold = text.bold;
    c.align = text.align;
    c.valign = text.valign;
    c.origin = text.position;
    // The axes are written each time because a reused slot may still hold another text's mapping.
    c.xAxis = {1.0f, 0.0f};
    c.yAxis = {0.0f, 1.0f};
}

}  // namespace engine
