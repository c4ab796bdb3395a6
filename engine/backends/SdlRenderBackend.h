#pragma once
// Draws a DrawList with an SDL_Renderer (a window's, or a software renderer on a surface), and
// keeps the textures that takes: sprites (SVG art rasterised once per pixel size, PNG decoded
// once) and rendered text (once per string, size, weight and alignment). Every quad goes through
// SDL_RenderGeometry, so rotation, shear, flips and wipes are one path; SDL batches the calls.
// Textures unused for a while are released, so sizes left behind by a window resize or strings
// that changed do not pile up. The SDL calls whose failure loses the frame (render target, clear,
// fill, geometry) are checked: a frame where one fails is reported once, with the first failure,
// and while frames keep failing nothing more is logged until drawing recovers (that is logged
// too, with the number of frames lost). Private to the back ends.
//
// What a frame costs on a software rasteriser (and on a phone's GPU) is its draws and its fill;
// each of the following leaves the picture as it was:
// - Batched sprites: small pictures share atlas pages (TextureAtlas.h), so sprites drawn one
//   after another from a page are one draw.
// - Less overdraw: a sprite's quad is drawn over the part of its picture that is not fully
//   transparent only (a character's frame is mostly empty canvas), an upright one as the cells of
//   it that show (PictureParts.h), and a picture without any transparency is drawn without
//   blending. Not on SDL's software renderer, which copies every upright quad as a blit of whole
//   pixels: there a quad over a part of a picture would land a pixel off here and there, and
//   cells would meet with gaps, so it draws every picture whole.
// - Hidden parts left out (not on the software renderer either): the commands after the static
//   layers are planned first, then walked from the last to the first with a mask of the target
//   pixels that later commands cover with fully opaque pixels (a picture's opaque parts,
//   PictureParts::opaque, drawn untinted or tinted without transparency; opaque pictures; solid
//   rectangles), and a cell of a picture, or an upright quad, whose every pixel is covered is not
//   drawn: in a crowd of figures most of those behind are. A pixel under an opaque one ends the
//   same whatever was drawn there, so the picture is unchanged.
// - Static layers: the commands a frame begins with that were the same in the last three frames
//   (the backdrop and the lawn under a battle, a whole menu screen that nothing moves on) are
//   drawn once into a texture of the target's size, which each later frame copies instead, for
//   as long as its first commands stay the same (each command is known by a hash of everything
//   that draws it). Frames drawn into a target of their own (screenshots) are drawn whole.
// - Pixel for texel: an upright picture drawn at the size it was rasterised for (within a pixel:
//   the raster is its size rounded up) is placed on whole target pixels at exactly that size and
//   sampled nearest, which a software rasteriser does at far less cost than filtering four texels
//   a pixel; the art's own anti-aliased edges stay as rasterised (filtering would only blur them
//   by the fraction of a pixel it was placed off). Its edges go to the pixel boundaries nearest
//   them, so it covers every pixel it would have covered and a picture it meets still meets it
//   (its far edge may reach one pixel further); an edge on a pixel centre, where the rasteriser's
//   rule decides, leaves the picture filtered. Turned, scaled and cut pictures are filtered as
//   before. Not on SDL's software renderer, whose upright copies are whole-pixel blits already.

#include <SDL.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/backends/CoverMask.h"
#include "engine/backends/PictureParts.h"
#include "engine/backends/TextureAtlas.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderStats.h"

namespace engine {

class TextRenderer;

// Where design space lands in the target: target = offset + design × scale.
struct TargetView {
    float x = 0.0f;
    float y = 0.0f;
    float scale = 1.0f;
    int width = 1920;  // the whole target, bars included
    int height = 1080;
};

class SdlRenderBackend {
public:
    explicit SdlRenderBackend(SDL_Renderer* renderer);  // not owned
    ~SdlRenderBackend();
    SdlRenderBackend(const SdlRenderBackend&) = delete;
    SdlRenderBackend& operator=(const SdlRenderBackend&) = delete;

    // Makes `target` the render target (nullptr: the window or surface itself), clears it black,
    // fills the view with the list's clear colour and draws the list inside the view. `text` may
    // be null (text is skipped). False when an SDL call failed and the frame may be incomplete.
    bool Draw(const DrawList& list, const TargetView& view, TextRenderer* text,
              SDL_Texture* target = nullptr);
    // Drops every texture (the device was reset, or the renderer is about to go).
    void ReleaseTextures();

    size_t TextureCount() const { return sprites_.size() + texts_.size(); }
    size_t AtlasPages() const { return atlas_.PageCount(); }
    // SVG rasterisations and text renderings done so far (each cached size counts once).
    uint64_t RasterCount() const { return rasterCount_; }

    // Draws every command whole, each picture in a texture of its own, every frame from the
    // start: how frames were drawn before the work above, for tests that compare the two.
    void SetPlain(bool plain);
    // Of the last frame: how often the texture changed from one draw to the next (SDL makes one
    // device draw of each run), and how many of the commands the static layers' copy stood for.
    int TextureSwitches() const { return switches_; }
    size_t StaticCommands() const { return staticDrawn_; }
    // Whether frames note the pixels they shade (Fill, RenderStats.h): off unless asked for.
    void MeasureFill(bool on) { measure_ = on; }
    const FrameFill& Fill() const { return fill_; }

private:
    struct SpriteKey {
        uint64_t id;
        int w, h;
        bool operator==(const SpriteKey&) const = default;
    };
    struct SpriteKeyHash {
        size_t operator()(const SpriteKey& k) const {
            return std::hash<uint64_t>()(k.id * 0x9E3779B97F4A7C15ull ^ (uint64_t(k.w) << 20) ^
                                         uint64_t(k.h));
        }
    };
    struct Cached {
        SDL_Texture* texture = nullptr;  // its own, or its atlas page's; nullptr: a failure
        uint64_t lastUsed = 0;
        PictureParts parts;       // the picture's size and what of it shows
        bool opaque = false;      // no pixel lets anything through: drawn without blending
        TextureAtlas::Slot slot;  // where the piece is in the atlas (page -1: not there)
    };

    // Makes the texture of a raster (in the atlas where it fits) and notes what of it shows.
    Cached Upload(SDL_Surface* surface);
    void Forget(Cached& c);
    // The texture coordinates of a point (0..1 over the whole picture) in the texture drawn.
    static SDL_FPoint TexCoord(const Cached& c, Vec2 uv);

    const Cached* SpriteTexture(const SpriteData& sprite, Vec2 rasterPixels);
    SpriteKey KeyFor(const SpriteData& sprite, Vec2 rasterPixels) const;
    // Rasterises the sprites this frame needs and nobody has drawn at that size yet, several at
    // a time on worker threads (an SVG rasterises in a pure function of its bytes and size), so
    // a first screen of large vector art does not wait for them one after the other.
    void RasteriseMissing(const DrawList& list, float viewScale);
    const Cached* TextTexture(const DrawCommand& c, int pixelSize, TextRenderer& text);
    // A command of the frame as it is to be drawn: where (clip), from which texture, over which
    // part of its picture, and which of its cells are to be drawn.
    struct Planned {
        size_t index = 0;  // in the list
        SDL_Rect clip{};
        const Cached* cached = nullptr;  // none: a solid colour, or text
        Vec2 corners[4];
        Vec2 uv[4];
        bool draw = true;       // false: nothing of it would be seen
        bool cells = false;     // drawn as cells of its picture
        bool occluded = false;  // cells: only runs firstRun.. of planRuns_ (those not hidden)
        bool exact = false;     // placed texel for pixel: sampled nearest
        uint32_t firstRun = 0, runCount = 0;
    };
    // The commands from..to of the list as planned (their textures made, quads trimmed).
    void Plan(const DrawList& list, const TargetView& view, const SDL_Rect& viewRect, size_t from,
              size_t to);
    // Leaves out the cells and quads that later commands hide under fully opaque pixels.
    void Occlude(const DrawList& list, const TargetView& view);
    // The target rectangle of a run of a planned command's cells.
    SDL_FRect RunBounds(const Planned& p, const PictureParts::CellRun& run, const TargetView& view);
    // Places a planned picture texel for pixel when it is drawn upright at its raster's size
    // (within a pixel) and none of its edges lies on a pixel centre; true when it was.
    static bool PlaceExact(Planned& p, const TargetView& view);
    // Sets how a texture is sampled for the next draw (queued draws are sent first: SDL applies
    // a texture's scale mode to the device at once, not with each draw).
    void SampleMode(SDL_Texture* texture, bool exact);
    void DrawQuad(const Planned& p, const DrawCommand& c, const TargetView& view);
    // Draws the cells (cells_) of a picture's quad in one call.
    void DrawCells(const Cached& cached, SDL_Color color, const TargetView& view);
    void DrawText(const DrawCommand& c, const TargetView& view, TextRenderer& text);
    void SetClip(const SDL_Rect& rect);
    // The target cleared black and the view filled with the list's clear colour.
    void ClearView(const SDL_Rect& viewRect, Color clearColor);
    void DrawRange(const DrawList& list, const TargetView& view, TextRenderer* text,
                   const SDL_Rect& viewRect, size_t from, size_t to);
    // Static layers (see the top): copies the commands drawn once, when they are this frame's
    // first ones, and draws a prefix that has settled into them; returns how many commands the
    // copy stands for (0: none, the frame is drawn from the start).
    size_t StaticLayers(const DrawList& list, const TargetView& view, TextRenderer* text,
                        const SDL_Rect& viewRect);
    size_t CopyLayers();
    // Keeps the pictures of the first `count` commands (those the copy stands for) as used this
    // frame: released, they would be rasterised again at once for the frame's list, which still
    // names them (a backdrop's large raster every few seconds).
    void KeepPictures(const DrawList& list, const TargetView& view, size_t count);
    void DropStaticLayers();
    static uint64_t Hash(const DrawCommand& c, const std::vector<DesignRect>& clips);
    void Sweep();
    // Notes the first failing call of the frame (`result` is the SDL call's return value).
    void Check(int result, const char* call);
    void ReportFrame();
    // Notes a draw with `texture` for TextureSwitches.
    void Count(SDL_Texture* texture);
    // Notes the pixels a draw shades, within the clip rectangle (when measuring).
    void NoteFill(SDL_Texture* texture, const SDL_Vertex* v, const int* indices, int count);
    void NoteOpaque(const SDL_Rect& rect);

    SDL_Renderer* renderer_;
    TextureAtlas atlas_;
    std::unordered_map<SpriteKey, Cached, SpriteKeyHash> sprites_;
    std::unordered_map<std::string, Cached> texts_;
    std::string textKey_;  // reused
    uint64_t frame_ = 0;
    uint64_t rasterCount_ = 0;
    SDL_Rect clip_{};
    std::string failure_;         // the first failed call of this frame, with SDL's reason
    uint64_t failingFrames_ = 0;  // frames in a row that failed

    std::vector<Planned> plan_;  // reused every frame, as are the following
    std::vector<PictureParts::CellRun> planRuns_, runs_, oneRun_;
    CoverMask mask_;
    std::vector<PictureParts::Quad> cells_;  // reused by DrawCells
    std::vector<SDL_Vertex> cellVertices_;
    std::vector<int> cellIndices_;
    // Static layers: a hash per command of this frame and of the last, the commands drawn into
    // `layers_` (a texture of the target's size) and for which view.
    std::vector<uint64_t> hashes_, lastHashes_, bakedHashes_;
    SDL_Texture* layers_ = nullptr;
    int layersW_ = 0, layersH_ = 0;
    TargetView lastView_{-1.0f, -1.0f, 0.0f, 0, 0};
    size_t baked_ = 0;
    size_t lastStable_ = 0;
    bool layersFailed_ = false;
    bool plain_ = false;
    bool shrink_ = true;  // quads over parts of pictures (not on the software renderer)
    int switches_ = 0;
    SDL_Texture* lastTexture_ = nullptr;
    size_t staticDrawn_ = 0;
    bool measure_ = false;
    FrameFill fill_;
};

}  // namespace engine
