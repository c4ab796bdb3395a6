#pragma once
// One frame's drawing, as commands in the 1920×1080 design space (origin top-left, y down), in
// the order they are drawn. The render service fills it: the world pass first (sprites and
// world-space text through the main camera), then the passes added with RenderService::AddPass,
// such as the UI's. A back end then maps design space into its target (the letterboxed view of
// a window, or a 1920×1080 off-screen surface) and draws it.
//
// For UI code:
//   list.AddImage({.sprite = icon, .dest = {100, 50, 120, 120}, .tint = {1, 1, 1, 0.5f}});
//   list.AddRect({0, 0, 1920, 80}, {0, 0, 0, 0.6f});
//   list.AddText({.text = "开始", .position = {960, 540}, .size = 48, .align = TextAlign::Center,
//                 .valign = TextVAlign::Middle});
// Measure text with TextRenderer::Measure at the same size.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextRenderer.h"

namespace engine {

struct DesignRect {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;

    bool Empty() const { return w <= 0.0f || h <= 0.0f; }
    bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
    DesignRect Intersect(const DesignRect& o) const;
    bool operator==(const DesignRect&) const = default;
};

// The edge a partial fill is measured from: Top draws the upper `fill` share.
enum class FillOrigin { Top, Bottom, Left, Right };
enum class TextVAlign { Top, Middle, Bottom };

struct ImageDraw {
    Sprite sprite{};
    DesignRect source{};  // sprite pixels, origin top-left; empty: the whole image
    DesignRect dest{};    // design pixels
    Color tint = Color::White();
    std::optional<DesignRect> clip{};  // design pixels: nothing outside is drawn
    float fill = 1.0f;                 // share drawn, 0..1, from fillOrigin ("_Progress" style)
    FillOrigin fillOrigin = FillOrigin::Top;
    float rotation = 0.0f;   // degrees, counter-clockwise on screen, about `pivot`
    Vec2 pivot{0.5f, 0.5f};  // within dest, (0, 0) top-left
    // Vector art is rasterised for dest × rasterScale and stretched to dest: a size that changes
    // for a moment (a button's press feedback) reuses the raster of its size at rest.
    float rasterScale = 1.0f;
};

struct TextDraw {
    std::string text{};  // UTF-8, lines split at '\n'
    Vec2 position{};     // design pixels: the anchor the alignments refer to
    float size = 32.0f;  // em height in design pixels
    Color color = Color::White();
    TextAlign align = TextAlign::Left;    // Left: text starts at position.x
    TextVAlign valign = TextVAlign::Top;  // Top: the first line's top is at position.y
    bool bold = false;
    std::optional<DesignRect> clip{};
    float rasterScale = 1.0f;  // rasterised at size × rasterScale and stretched (see ImageDraw)
};

// A command as back ends read it.
struct DrawCommand {
    enum class Kind { Quad, Text };
    Kind kind = Kind::Quad;
    int clip = -1;  // index into DrawList::Clips(), -1: none
    Color color = Color::White();
    // Quad: corners top-left, top-right, bottom-right, bottom-left in design pixels, with their
    // texture coordinates (0..1); no sprite: a solid colour. rasterSize: the design-pixel size the
    // art should be rasterised for (vector art is rendered at rasterSize × the target's scale).
    Sprite sprite;
    Vec2 corners[4];
    Vec2 uv[4];
    Vec2 rasterSize;
    // Text: laid out in text space (x right, y down, design pixels at `size`), then mapped by
    // origin + x·xAxis + y·yAxis; rasterised for size × rasterScale.
    std::string text;
    float size = 0.0f;
    float rasterScale = 1.0f;
    bool bold = false;
    TextAlign align = TextAlign::Left;
    TextVAlign valign = TextVAlign::Top;
    Vec2 origin;
    Vec2 xAxis{1.0f, 0.0f};
    Vec2 yAxis{0.0f, 1.0f};
};

class DrawList {
public:
    void Clear();
    void SetClearColor(Color c) { clearColor_ = c; }
    Color ClearColor() const { return clearColor_; }

    void AddImage(const ImageDraw& image);
    void AddRect(const DesignRect& rect, Color color, std::optional<DesignRect> clip = {});
    void AddText(const TextDraw& text);
    // The general forms the world pass uses; the returned command is valid until the next Add.
    DrawCommand& AddQuad();
    DrawCommand& AddTextCommand();

    size_t Size() const { return size_; }
    const DrawCommand& operator[](size_t i) const { return commands_[i]; }
    const std::vector<DesignRect>& Clips() const { return clips_; }

private:
    DrawCommand& Next(DrawCommand::Kind kind);
    int ClipIndex(const std::optional<DesignRect>& clip);

    // Commands are reused frame after frame (strings keep their capacity): `size_` live ones.
    std::vector<DrawCommand> commands_;
    size_t size_ = 0;
    std::vector<DesignRect> clips_;
    Color clearColor_ = Color::Black();
};

}  // namespace engine
