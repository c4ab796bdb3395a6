#include "engine/backends/SdlRenderBackend.h"

#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/render/RasterCache.h"
#include "engine/render/SvgRaster.h"
#include "engine/render/TextRenderer.h"

namespace engine {
namespace {

constexpr int kMaxRasterSide = 4096;
constexpr uint64_t kSweepEvery = 120;  // frames
constexpr uint64_t kKeepUnused = 300;  // frames a texture may go unused before it is released

SDL_Color ToSdl(Color c) {
    auto channel = [](float v) {
        return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

SDL_FPoint ToTarget(Vec2 design, const TargetView& view) {
    return {view.x + design.x * view.scale, view.y + design.y * view.scale};
}

SDL_Texture* Upload(SDL_Renderer* renderer, SDL_Surface* surface) {
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
    return texture;
}

// An SVG at w×h: from the raster cache when an earlier run stored it, else rasterised (and
// stored when large enough to be worth it).
SDL_Surface* RasteriseSvg(const SpriteData& sprite, int w, int h) {
    if (SDL_Surface* cached = RasterCache::Load(sprite.bytes, w, h)) return cached;
    SDL_Surface* surface = SvgRaster::Rasterise(sprite.bytes, w, h);
    RasterCache::Store(sprite.bytes, w, h, surface);
    return surface;
}

}  // namespace

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer) : renderer_(renderer) {
    sprites_.reserve(256);
    texts_.reserve(256);
}

SdlRenderBackend::~SdlRenderBackend() {
    ReleaseTextures();
}

void SdlRenderBackend::ReleaseTextures() {
    for (auto& [key, c] : sprites_) {
        if (c.texture) SDL_DestroyTexture(c.texture);
    }
    for (auto& [key, c] : texts_) {
        if (c.texture) SDL_DestroyTexture(c.texture);
    }
    sprites_.clear();
    texts_.clear();
}

void SdlRenderBackend::Sweep() {
    // Failures stay remembered, so a broken image is reported once.
    auto stale = [this](const Cached& c) { return c.texture && c.lastUsed + kKeepUnused < frame_; };
    for (auto it = sprites_.begin(); it != sprites_.end();) {
        if (stale(it->second)) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = sprites_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (stale(it->second)) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

SdlRenderBackend::SpriteKey SdlRenderBackend::KeyFor(const SpriteData& sprite,
                                                     Vec2 rasterPixels) const {
    SpriteKey key{sprite.id, 0, 0};
    if (sprite.format == SpriteFormat::Svg) {
        key.w = std::clamp(static_cast<int>(std::ceil(rasterPixels.x - 0.01f)), 1, kMaxRasterSide);
        key.h = std::clamp(static_cast<int>(std::ceil(rasterPixels.y - 0.01f)), 1, kMaxRasterSide);
    }
    return key;
}

void SdlRenderBackend::RasteriseMissing(const DrawList& list, float viewScale) {
    struct Job {
        SpriteKey key;
        const SpriteData* sprite;
        SDL_Surface* surface = nullptr;
    };
    std::vector<Job> jobs;
    for (size_t i = 0; i < list.Size(); ++i) {
        const DrawCommand& c = list[i];
        if (c.kind != DrawCommand::Kind::Quad || !c.sprite) continue;
        const SpriteData& sprite = *c.sprite.Data();
        if (sprite.format != SpriteFormat::Svg) continue;
        const SpriteKey key = KeyFor(sprite, c.rasterSize * viewScale);
        if (sprites_.count(key) != 0) continue;
        const bool queued = std::any_of(jobs.begin(), jobs.end(), [&](const Job& j) {
            return j.key.id == key.id && j.key.w == key.w && j.key.h == key.h;
        });
        if (!queued) jobs.push_back({key, &sprite});
    }
    if (jobs.size() < 2) return;  // one sprite: the draw loop rasterises it in place
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t j; (j = next.fetch_add(1)) < jobs.size();) {
            jobs[j].surface = RasteriseSvg(*jobs[j].sprite, jobs[j].key.w, jobs[j].key.h);
        }
    };
    const size_t threads =
        std::min<size_t>(jobs.size(), std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    for (size_t t = 1; t < threads; ++t)
        pool.emplace_back(work);
    work();
    for (std::thread& t : pool)
        t.join();
    // Textures are made on this thread: the renderer belongs to it.
    for (Job& job : jobs) {
        Cached entry;
        entry.lastUsed = frame_;
        if (job.surface) {
            entry.texture = Upload(renderer_, job.surface);
            entry.w = job.surface->w;
            entry.h = job.surface->h;
            SDL_FreeSurface(job.surface);
            ++rasterCount_;
        }
        if (!entry.texture) {
            Log::Error("Sprite '" + job.sprite->name + "' could not be drawn: " + SDL_GetError());
        }
        sprites_.emplace(job.key, entry);
    }
}

SDL_Texture* SdlRenderBackend::SpriteTexture(const SpriteData& sprite, Vec2 rasterPixels) {
    const SpriteKey key = KeyFor(sprite, rasterPixels);
    auto it = sprites_.find(key);
    if (it != sprites_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    Cached entry;
    entry.lastUsed = frame_;
    SDL_RWops* rw = SDL_RWFromConstMem(sprite.bytes.data(), static_cast<int>(sprite.bytes.size()));
    SDL_Surface* surface = nullptr;
    if (rw) {
        surface = sprite.format == SpriteFormat::Svg ? RasteriseSvg(sprite, key.w, key.h)
                                                     : IMG_LoadPNG_RW(rw);
        SDL_RWclose(rw);
    }
    if (surface) {
        entry.texture = Upload(renderer_, surface);
        entry.w = surface->w;
        entry.h = surface->h;
        SDL_FreeSurface(surface);
        ++rasterCount_;
    }
    if (!entry.texture) {
        Log::Error("Sprite '" + sprite.name + "' could not be drawn: " + SDL_GetError());
    }
    sprites_.emplace(key, entry);
    return entry.texture;
}

void SdlRenderBackend::SetClip(const SDL_Rect& rect) {
    if (rect.x == clip_.x && rect.y == clip_.y && rect.w == clip_.w && rect.h == clip_.h) return;
    clip_ = rect;
    SDL_RenderSetClipRect(renderer_, &clip_);
}

void SdlRenderBackend::Check(int result, const char* call) {
    if (result == 0 || !failure_.empty()) return;
    failure_ = std::string(call) + " failed: " + SDL_GetError();
}

void SdlRenderBackend::ReportFrame() {
    if (!failure_.empty()) {
        if (failingFrames_++ == 0) {
            Log::Error("A frame could not be drawn fully: " + failure_ +
                       " (not repeated while frames keep failing)");
        }
        failure_.clear();
    } else if (failingFrames_ > 0) {
        Log::Info("Drawing recovered after " + std::to_string(failingFrames_) +
                  " frame(s) that could not be drawn fully");
        failingFrames_ = 0;
    }
}

bool SdlRenderBackend::Draw(const DrawList& list, const TargetView& view, TextRenderer* text,
                            SDL_Texture* target) {
    ++frame_;
    if (frame_ % kSweepEvery == 0) Sweep();
    failure_.clear();

    Check(SDL_SetRenderTarget(renderer_, target), "SDL_SetRenderTarget");
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    Check(SDL_RenderClear(renderer_), "SDL_RenderClear");

    // The view rectangle, in whole target pixels: the letterbox bars stay black.
    const int vx = static_cast<int>(std::lround(view.x)),
              vy = static_cast<int>(std::lround(view.y));
    const SDL_Rect viewRect{vx, vy,
                            static_cast<int>(std::lround(view.x + 1920.0f * view.scale)) - vx,
                            static_cast<int>(std::lround(view.y + 1080.0f * view.scale)) - vy};
    const SDL_Color bg = ToSdl(list.ClearColor());
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
    Check(SDL_RenderFillRect(renderer_, &viewRect), "SDL_RenderFillRect");
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

    clip_ = viewRect;
    SDL_RenderSetClipRect(renderer_, &clip_);
    RasteriseMissing(list, view.scale);
    for (size_t i = 0; i < list.Size(); ++i) {
        const DrawCommand& c = list[i];
        SDL_Rect clip = viewRect;
        if (c.clip >= 0) {
            const DesignRect& r = list.Clips()[c.clip];
            const int x0 = static_cast<int>(std::lround(view.x + r.x * view.scale));
            const int y0 = static_cast<int>(std::lround(view.y + r.y * view.scale));
            const int x1 = static_cast<int>(std::lround(view.x + (r.x + r.w) * view.scale));
            const int y1 = static_cast<int>(std::lround(view.y + (r.y + r.h) * view.scale));
            const SDL_Rect wanted{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
            if (!SDL_IntersectRect(&viewRect, &wanted, &clip)) continue;
        }
        SetClip(clip);
        if (c.kind == DrawCommand::Kind::Quad) {
            DrawQuad(c, view);
        } else if (text) {
            DrawText(c, view, *text);
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    const bool drawn = failure_.empty();
    ReportFrame();
    return drawn;
}

void SdlRenderBackend::DrawQuad(const DrawCommand& c, const TargetView& view) {
    SDL_Texture* texture = nullptr;
    if (c.sprite) {
        texture = SpriteTexture(*c.sprite.Data(), c.rasterSize * view.scale);
        if (!texture) return;
    }
    const SDL_Color color = ToSdl(c.color);
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        v[i].position = ToTarget(c.corners[i], view);
        v[i].color = color;
        v[i].tex_coord = {c.uv[i].x, c.uv[i].y};
    }
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    Check(SDL_RenderGeometry(renderer_, texture, v, 4, kIndices, 6), "SDL_RenderGeometry");
}

const SdlRenderBackend::Cached* SdlRenderBackend::TextTexture(const DrawCommand& c, int pixelSize,
                                                              TextRenderer& text) {
    textKey_.assign(c.text);
    textKey_ += '\x1f';
    textKey_ += std::to_string(pixelSize);
    textKey_ += c.bold ? 'b' : 'r';
    textKey_ += static_cast<char>('0' + static_cast<int>(c.align));
    auto it = texts_.find(textKey_);
    if (it == texts_.end()) {
        Cached entry;
        if (SDL_Surface* surface = text.Rasterise(c.text, pixelSize, c.bold, c.align)) {
            entry.texture = Upload(renderer_, surface);
            entry.w = surface->w;
            entry.h = surface->h;
            SDL_FreeSurface(surface);
            ++rasterCount_;
        }
        it = texts_.emplace(textKey_, entry).first;
    }
    it->second.lastUsed = frame_;
    return &it->second;
}

void SdlRenderBackend::DrawText(const DrawCommand& c, const TargetView& view, TextRenderer& text) {
    const float axis = std::max(std::hypot(c.xAxis.x, c.xAxis.y), std::hypot(c.yAxis.x, c.yAxis.y));
    const int pixelSize = static_cast<int>(std::lround(c.size * c.rasterScale * view.scale * axis));
    if (pixelSize < 1) return;
    const Cached* t = TextTexture(c, pixelSize, text);
    if (!t || !t->texture) return;
    // The texture's size in text space (design pixels at `size`).
    const float k = c.size / static_cast<float>(pixelSize);
    const float tw = t->w * k, th = t->h * k;
    const float ax = c.align == TextAlign::Left     ? 0.0f
                     : c.align == TextAlign::Center ? -tw * 0.5f
                                                    : -tw;
    const float ay = c.valign == TextVAlign::Top      ? 0.0f
                     : c.valign == TextVAlign::Middle ? -th * 0.5f
                                                      : -th;
    const Vec2 corner[4] = {{ax, ay}, {ax + tw, ay}, {ax + tw, ay + th}, {ax, ay + th}};
    static const SDL_FPoint kUv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const SDL_Color color = ToSdl(c.color);
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        const Vec2 design = c.origin + c.xAxis * corner[i].x + c.yAxis * corner[i].y;
        v[i].position = ToTarget(design, view);
        v[i].color = color;
        v[i].tex_coord = kUv[i];
    }
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    Check(SDL_RenderGeometry(renderer_, t->texture, v, 4, kIndices, 6), "SDL_RenderGeometry");
}

}  // namespace engine
