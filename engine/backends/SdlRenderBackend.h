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

#include <SDL.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/DrawList.h"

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
    // SVG rasterisations and text renderings done so far (each cached size counts once).
    uint64_t RasterCount() const { return rasterCount_; }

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
        SDL_Texture* texture = nullptr;  // nullptr remembers a failure
        int w = 0, h = 0;
        uint64_t lastUsed = 0;
    };

    SDL_Texture* SpriteTexture(const SpriteData& sprite, Vec2 rasterPixels);
    SpriteKey KeyFor(const SpriteData& sprite, Vec2 rasterPixels) const;
    // Rasterises the sprites this frame needs and nobody has drawn at that size yet, several at
    // a time on worker threads (an SVG rasterises in a pure function of its bytes and size), so
    // a first screen of large vector art does not wait for them one after the other.
    void RasteriseMissing(const DrawList& list, float viewScale);
    const Cached* TextTexture(const DrawCommand& c, int pixelSize, TextRenderer& text);
    void DrawQuad(const DrawCommand& c, const TargetView& view);
    void DrawText(const DrawCommand& c, const TargetView& view, TextRenderer& text);
    void SetClip(const SDL_Rect& rect);
    void Sweep();
    // Notes the first failing call of the frame (`result` is the SDL call's return value).
    void Check(int result, const char* call);
    void ReportFrame();

    SDL_Renderer* renderer_;
    std::unordered_map<SpriteKey, Cached, SpriteKeyHash> sprites_;
    std::unordered_map<std::string, Cached> texts_;
    std::string textKey_;  // reused
    uint64_t frame_ = 0;
    uint64_t rasterCount_ = 0;
    SDL_Rect clip_{};
    std::string failure_;         // the first failed call of this frame, with SDL's reason
    uint64_t failingFrames_ = 0;  // frames in a row that failed
};

}  // namespace engine
