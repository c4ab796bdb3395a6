/*
 * Draws a DrawList through an SDL_Renderer and keeps textures between frames. Draw is the entry:
 * it rasterises missing SVGs on several threads, lets StaticLayers draw or copy a leading part of
 * the list that has stopped changing, and sends the rest through DrawRange. That works in passes
 * over plan_: Plan resolves textures and trims quads, Occlude walks backwards and drops what later
 * opaque pixels hide, and the last pass issues the geometry. The passes share clip_, plan_,
 * planRuns_ and cells_, so they must run in this order and on the renderer's thread.
 */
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
// Together with kSweepEvery this sets when textures go: one last used in frame 100 is stale from
// frame 401 and is released by the sweep at frame 480.
constexpr uint64_t kKeepUnused = 300;  // frames a texture may go unused before it is released

// Values outside 0..1 are clamped and the rest rounded: 0.5 gives 128. An alpha of 0.999 gives
// 255, which Occlude counts as solid.
SDL_Color ToSdl(Color c) {
    auto channel = [](float v) {
        return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

SDL_FPoint ToTarget(Vec2 design, const TargetView& view) {
    return {view.x + design.x * view.scale, view.y + design.y * view.scale};
}

// The area of a triangle inside `clip` (Sutherland-Hodgman against the four edges).
double ClippedArea(SDL_FPoint a, SDL_FPoint b, SDL_FPoint c, const SDL_Rect& clip) {
    // A triangle gains at most one corner at each of the four cuts, so 7 is the most and the
    // arrays of 9 are large enough.
    SDL_FPoint in[9] = {a, b, c}, out[9];
    int n = 3;
    const float bounds[4] = {static_cast<float>(clip.x), static_cast<float>(clip.y),
                             static_cast<float>(clip.x + clip.w),
                             static_cast<float>(clip.y + clip.h)};
    for (int edge = 0; edge < 4 && n > 0; ++edge) {
        // The edges run left, top, right, bottom, matching bounds: even ones compare x, and the
        // first two keep what is at or above the bound.
        const bool isX = edge % 2 == 0, low = edge < 2;
        auto inside = [&](SDL_FPoint p) {
            const float v = isX ? p.x : p.y;
            return low ? v >= bounds[edge] : v <= bounds[edge];
        };
        int m = 0;
        for (int i = 0; i < n; ++i) {
            const SDL_FPoint p = in[i], q = in[(i + 1) % n];
            const bool pin = inside(p), qin = inside(q);
            if (pin) out[m++] = p;
            if (pin != qin) {
                const float pv = isX ? p.x : p.y, qv = isX ? q.x : q.y;
                // p and q lie on different sides here, so their coordinates differ and the divisor
                // is not zero.
                const float t = (bounds[edge] - pv) / (qv - pv);
                out[m++] = {p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t};
            }
        }
        n = m;
        std::copy(out, out + n, in);
    }
    // Shoelace sum: twice the signed area, so the corners may run either way round.
    double twice = 0.0;
    for (int i = 0; i < n; ++i) {
        const SDL_FPoint p = in[i], q = in[(i + 1) % n];
        twice += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
    }
    return std::abs(twice) * 0.5;
}

SDL_Texture* Upload(SDL_Renderer* renderer, SDL_Surface* surface) {
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
    return texture;
}

}  // namespace

// Turns a surface into a cache entry and leaves the surface to the caller. The entry's texture is
// null when nothing shows or the upload failed. The texture belongs to the atlas if the entry has
// a slot there, else to the entry, and Forget goes by that difference.
SdlRenderBackend::Cached SdlRenderBackend::Upload(SDL_Surface* surface) {
    Cached entry;
    entry.parts = PictureParts::Whole(surface->w, surface->h);
    if (surface->w <= 0 || surface->h <= 0) return entry;
    SDL_Surface* argb = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? surface
                            : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    // In plain mode the entry stays a whole picture with a texture of its own: no measuring, no
    // atlas, no cells.
    if (!plain_) {
        // Without an ARGB copy Measure takes the whole surface as blended, so a failed conversion
        // costs speed and the picture still draws.
        const PictureParts::Alpha alpha = PictureParts::Measure(argb != nullptr ? argb : surface);
        entry.opaque = alpha.opaque;
        if (argb != nullptr) entry.parts = PictureParts::Of(argb, alpha);
        // Where pictures are copied as blits of whole pixels, a quad over a part of one lands a
        // pixel off here and there: drawn whole there (pieces stay whole, no cells).
        if (!shrink_) {
            const bool empty = entry.parts.Empty();
            // The measured parts were needed to learn whether anything shows: an empty picture
            // stays empty here, so it gets no texture.
            entry.parts = PictureParts::Whole(surface->w, surface->h);
            if (empty) entry.parts.piece = {0, 0, 0, 0};
        }
    }
    // Opaque pictures (backdrops) are large and drawn without blending: textures of their own.
    if (!plain_ && !entry.opaque && argb != nullptr && !entry.parts.Empty()) {
        // The atlas may refuse a piece; entry.texture is then still null and the picture gets its
        // own texture below.
        if (auto slot = atlas_.Add(argb, entry.parts.piece)) {
            entry.slot = *slot;
            entry.texture = atlas_.Texture(slot->page);
        }
    }
    if (entry.texture == nullptr && !entry.parts.Empty()) {
        entry.texture = engine::Upload(renderer_, surface);
        if (entry.texture != nullptr && entry.opaque) {
            SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_NONE);
        }
    }
    if (argb != nullptr && argb != surface) SDL_FreeSurface(argb);
    return entry;
}

// Atlas pages are shared, so for a slot just the slot is given back; a texture of the entry's own
// is destroyed. The slot number is left in c, so the caller must drop the entry afterwards, as
// Sweep and ReleaseTextures do: a second call would release the slot again.
void SdlRenderBackend::Forget(Cached& c) {
    if (c.slot.page >= 0) {
        atlas_.Release(c.slot);
    } else if (c.texture) {
        SDL_DestroyTexture(c.texture);
    }
    c.texture = nullptr;
}

// Maps coordinates over the whole picture to the page, where just the trimmed piece is stored. For
// a picture 64 wide whose piece starts at x 10 and sits at x 100 on the page, uv.x = 0.25 is
// picture pixel 16, hence page pixel 100 - 10 + 16 = 106. Coordinates outside the piece would read
// other parts of the page, so quads go through Trim first.
SDL_FPoint SdlRenderBackend::TexCoord(const Cached& c, Vec2 uv) {
    if (c.slot.page < 0) return {uv.x, uv.y};
    const PictureParts& p = c.parts;
    // In page pixels; a coordinate that is a whole pixel but for rounding is made one (renderers
    // that copy whole pixels, the software one, would otherwise take the pixel before).
    auto pixel = [](float t) {
        // A sum such as 105.9998 becomes 106; one that is a thousandth of a pixel or more from a
        // whole number is kept.
        const float whole = std::round(t);
        return std::abs(t - whole) < 1e-3f ? whole : t;
    };
    constexpr float kPage = static_cast<float>(TextureAtlas::kPageSize);
    return {
        pixel(static_cast<float>(c.slot.at.x - p.piece.x) + uv.x * static_cast<float>(p.w)) / kPage,
        pixel(static_cast<float>(c.slot.at.y - p.piece.y) + uv.y * static_cast<float>(p.h)) /
            kPage};
}

namespace {

// An SVG at w×h: from the raster cache when an earlier run stored it, else rasterised (and
// stored when large enough to be worth it).
SDL_Surface* RasteriseSvg(const SpriteData& sprite, int w, int h) {
    // The caller frees the surface in either case. RasteriseMissing calls this on several threads
    // at once, so what it uses must allow that.
    if (SDL_Surface* cached = RasterCache::Load(sprite.bytes, w, h)) return cached;
    SDL_Surface* surface = SvgRaster::Rasterise(sprite.bytes, w, h);
    RasterCache::Store(sprite.bytes, w, h, surface);
    return surface;
}

}  // namespace

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer) : renderer_(renderer), atlas_(renderer) {
    sprites_.reserve(256);
    texts_.reserve(256);
    // SDL's software renderer copies every upright quad as a blit of whole pixels: a quad over a
    // part of a picture lands a pixel off here and there, and cells would meet with gaps. It
    // draws every picture whole.
    SDL_RendererInfo info{};
    // A renderer that cannot be queried is treated like the software one. Without shrink_ there is
    // also no pixel-exact placing and no occlusion pass.
    shrink_ = SDL_GetRendererInfo(renderer_, &info) == 0 && std::string(info.name) != "software";
}

SdlRenderBackend::~SdlRenderBackend() {
    // The textures belong to the renderer, so it must still exist here.
    ReleaseTextures();
}

void SdlRenderBackend::SetPlain(bool plain) {
    if (plain == plain_) return;
    // Entries made in one mode do not fit the other: they differ in their parts and in whether
    // they may sit in the atlas.
    ReleaseTextures();
    plain_ = plain;
}

void SdlRenderBackend::Count(SDL_Texture* texture) {
    // Colour quads count as texture null, and a frame starts at null: the sequence A, A, B, null
    // gives 3 switches.
    if (texture != lastTexture_) ++switches_;
    lastTexture_ = texture;
}

void SdlRenderBackend::NoteFill(SDL_Texture* texture, const SDL_Vertex* v, const int* indices,
                                int count) {
    if (!measure_) return;
    // Without a texture SDL_RenderGeometry blends by the renderer's draw mode, with one by the
    // texture's.
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    if (texture) {
        SDL_GetTextureBlendMode(texture, &mode);
    } else {
        SDL_GetRenderDrawBlendMode(renderer_, &mode);
    }
    double area = 0.0;
    for (int i = 0; i + 2 < count; i += 3) {
        // Overlapping triangles are added up, so the total stands for pixels shaded and can exceed
        // the target's size.
        area += ClippedArea(v[indices[i]].position, v[indices[i + 1]].position,
                            v[indices[i + 2]].position, clip_);
    }
    (mode == SDL_BLENDMODE_NONE ? fill_.opaque : fill_.blended) += area;
    ++fill_.draws;
}

void SdlRenderBackend::NoteOpaque(const SDL_Rect& rect) {
    if (!measure_) return;
    fill_.opaque += static_cast<double>(rect.w) * rect.h;
    ++fill_.draws;
}

void SdlRenderBackend::ReleaseTextures() {
    // Forget hands slots back to the atlas, so it runs before the atlas is cleared. The static
    // layers go too, and are built again after a few unchanged frames.
    for (auto& [key, c] : sprites_)
        Forget(c);
    for (auto& [key, c] : texts_)
        Forget(c);
    sprites_.clear();
    texts_.clear();
    atlas_.Clear();
    DropStaticLayers();
}

void SdlRenderBackend::Sweep() {
    // Failures stay remembered, so a broken image is reported once.
    auto stale = [this](const Cached& c) { return c.texture && c.lastUsed + kKeepUnused < frame_; };
    for (auto it = sprites_.begin(); it != sprites_.end();) {
        if (stale(it->second)) {
            Forget(it->second);
            it = sprites_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (stale(it->second)) {
            Forget(it->second);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

SdlRenderBackend::SpriteKey SdlRenderBackend::KeyFor(const SpriteData& sprite,
                                                     Vec2 rasterPixels) const {
    // Raster images keep size 0×0, so one texture serves whatever size they are drawn at, while an
    // SVG gets one texture per pixel size.
    SpriteKey key{sprite.id, 0, 0};
    if (sprite.format == SpriteFormat::Svg) {
        // The 0.01 absorbs float noise: 64.005 stays 64 and 64.2 becomes 65. At least 1 pixel is
        // asked for, even for a size of 0.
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
        // The key must come out as it does in SpriteTexture, or the draw loop misses the entry and
        // rasterises the sprite a second time.
        const SpriteKey key = KeyFor(sprite, c.rasterSize * viewScale);
        if (sprites_.count(key) != 0) continue;
        // Two commands may want the same sprite at the same size before either is cached. Without
        // this test both would be rasterised, and the second emplace would be refused and its
        // texture lost.
        const bool queued = std::any_of(jobs.begin(), jobs.end(), [&](const Job& j) {
            return j.key.id == key.id && j.key.w == key.w && j.key.h == key.h;
        });
        if (!queued) jobs.push_back({key, &sprite});
    }
    if (jobs.size() < 2) return;  // one sprite: the draw loop rasterises it in place
    std::atomic<size_t> next{0};
    auto work = [&] {
        // fetch_add hands out an index once, so no two threads write the same job. jobs must keep
        // its size while they run.
        for (size_t j; (j = next.fetch_add(1)) < jobs.size();) {
            jobs[j].surface = RasteriseSvg(*jobs[j].sprite, jobs[j].key.w, jobs[j].key.h);
        }
    };
    // hardware_concurrency may return 0 for unknown. This thread works too, so the pool gets one
    // thread fewer: 3 jobs on 8 cores make 2 new threads.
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
        // A failed job is stored without a texture as well; SpriteTexture then finds it and does
        // not try again.
        Cached entry;
        if (job.surface) {
            entry = Upload(job.surface);
            SDL_FreeSurface(job.surface);
            ++rasterCount_;
        }
        entry.lastUsed = frame_;
        if (!entry.texture) {
            Log::Error("Sprite '" + job.sprite->name + "' could not be drawn: " + SDL_GetError());
        }
        sprites_.emplace(job.key, entry);
    }
}

const SdlRenderBackend::Cached* SdlRenderBackend::SpriteTexture(const SpriteData& sprite,
                                                                Vec2 rasterPixels) {
    const SpriteKey key = KeyFor(sprite, rasterPixels);
    // The returned pointer goes into plan_ and must stay valid while later commands add sprites,
    // so the map has to keep its elements in place when it grows.
    auto it = sprites_.find(key);
    if (it != sprites_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    Cached entry;
    SDL_RWops* rw = SDL_RWFromConstMem(sprite.bytes.data(), static_cast<int>(sprite.bytes.size()));
    SDL_Surface* surface = nullptr;
    if (rw) {
        surface = sprite.format == SpriteFormat::Svg ? RasteriseSvg(sprite, key.w, key.h)
                                                     : IMG_LoadPNG_RW(rw);
        SDL_RWclose(rw);
    }
    if (surface) {
        entry = Upload(surface);
        SDL_FreeSurface(surface);
        ++rasterCount_;
    }
    entry.lastUsed = frame_;
    if (!entry.texture) {
        Log::Error("Sprite '" + sprite.name + "' could not be drawn: " + SDL_GetError());
    }
    return &sprites_.emplace(key, entry).first->second;
}

// Sprites inside the copied layers are not looked up by Plan, so their age is refreshed here.
// Otherwise Sweep would release them, and a change in the layers would mean rasterising them
// again.
void SdlRenderBackend::KeepPictures(const DrawList& list, const TargetView& view, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const DrawCommand& c = list[i];
        if (c.kind != DrawCommand::Kind::Quad || !c.sprite) continue;
        auto it = sprites_.find(KeyFor(*c.sprite.Data(), c.rasterSize * view.scale));
        if (it != sprites_.end()) it->second.lastUsed = frame_;
    }
}

// clip_ mirrors the renderer's clip rectangle to save calls. Code that sets the clip directly and
// draws on must bring clip_ in line, as ClearView does, or reset it, as CopyLayers does.
void SdlRenderBackend::SetClip(const SDL_Rect& rect) {
    if (rect.x == clip_.x && rect.y == clip_.y && rect.w == clip_.w && rect.h == clip_.h) return;
    clip_ = rect;
    SDL_RenderSetClipRect(renderer_, &clip_);
}

void SdlRenderBackend::Check(int result, const char* call) {
    // Keeps the first failure of a frame, since later ones may merely follow from it and would
    // replace SDL's message.
    if (result == 0 || !failure_.empty()) return;
    failure_ = std::string(call) + " failed: " + SDL_GetError();
}

void SdlRenderBackend::ReportFrame() {
    if (!failure_.empty()) {
        // Failures in frames 10 to 12 give one error at frame 10 and, at frame 13, one line saying
        // that 3 frames were affected.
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

namespace {

// 64-bit FNV-1a over the bytes of plain values.
struct Hasher {
    uint64_t h = 0xcbf29ce484222325ull;
    void Bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 0x100000001b3ull;
        }
    }
    template <class T>
    void Add(const T& v) {
        // Meant for single numbers and enums: a struct with padding would bring unspecified bytes
        // into the hash, so Hash adds members one at a time.
        Bytes(&v, sizeof v);
    }
};

}  // namespace

uint64_t SdlRenderBackend::Hash(const DrawCommand& c, const std::vector<DesignRect>& clips) {
    // StaticLayers takes equal hashes for equal looks. A field added to DrawCommand that changes
    // the drawing must be added here, or a baked layer goes on showing the old state.
    Hasher h;
    h.Add(c.kind);
    if (c.clip >= 0) {
        // The clip's rectangle goes in, not its index, which may point at another rectangle in the
        // next frame.
        const DesignRect& r = clips[static_cast<size_t>(c.clip)];
        h.Add(r.x), h.Add(r.y), h.Add(r.w), h.Add(r.h);
    }
    h.Add(c.color.r), h.Add(c.color.g), h.Add(c.color.b), h.Add(c.color.a);
    if (c.kind == DrawCommand::Kind::Quad) {
        h.Add(c.sprite ? c.sprite.Data()->id : uint64_t{0});
        for (int i = 0; i < 4; ++i) {
            h.Add(c.corners[i].x), h.Add(c.corners[i].y), h.Add(c.uv[i].x), h.Add(c.uv[i].y);
        }
        h.Add(c.rasterSize.x), h.Add(c.rasterSize.y);
    } else {
        h.Bytes(c.text.data(), c.text.size());
        h.Add(c.size), h.Add(c.rasterScale), h.Add(c.bold), h.Add(c.align), h.Add(c.valign);
        h.Add(c.origin.x), h.Add(c.origin.y), h.Add(c.xAxis.x), h.Add(c.xAxis.y);
        h.Add(c.yAxis.x), h.Add(c.yAxis.y);
    }
    return h.h;
}

// With lastHashes_ empty the next frame has nothing to compare with, so the layers are drawn anew
// on the third unchanged frame at the earliest. layersFailed_ is kept.
void SdlRenderBackend::DropStaticLayers() {
    if (layers_) SDL_DestroyTexture(layers_);
    layers_ = nullptr;
    baked_ = 0;
    bakedHashes_.clear();
    lastHashes_.clear();
    lastStable_ = 0;
}

void SdlRenderBackend::ClearView(const SDL_Rect& viewRect, Color clearColor) {
    // The fill below obeys the clip rectangle, so one left from earlier drawing is lifted first.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    Check(SDL_RenderClear(renderer_), "SDL_RenderClear");
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    NoteOpaque({0, 0, ow, oh});
    const SDL_Color bg = ToSdl(clearColor);
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
    Check(SDL_RenderFillRect(renderer_, &viewRect), "SDL_RenderFillRect");
    NoteOpaque(viewRect);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    clip_ = viewRect;
    SDL_RenderSetClipRect(renderer_, &clip_);
}

void SdlRenderBackend::DrawRange(const DrawList& list, const TargetView& view, TextRenderer* text,
                                 const SDL_Rect& viewRect, size_t from, size_t to) {
    // A range is planned on its own. This matters for the prefix that StaticLayers bakes: what
    // later, moving commands hide at the moment must still be in the baked picture.
    Plan(list, view, viewRect, from, to);
    if (shrink_ && !plain_) Occlude(list, view);
    for (const Planned& p : plan_) {
        if (!p.draw) continue;
        SetClip(p.clip);
        const DrawCommand& c = list[p.index];
        if (c.kind == DrawCommand::Kind::Quad) {
            DrawQuad(p, c, view);
        } else if (text) {
            DrawText(c, view, *text);
        }
    }
}

void SdlRenderBackend::Plan(const DrawList& list, const TargetView& view, const SDL_Rect& viewRect,
                            size_t from, size_t to) {
    plan_.clear();
    planRuns_.clear();
    for (size_t i = from; i < to; ++i) {
        const DrawCommand& c = list[i];
        Planned p;
        p.index = i;
        p.clip = viewRect;
        if (c.clip >= 0) {
            const DesignRect& r = list.Clips()[c.clip];
            // Both edges are rounded, not the width: at scale 0.5 a clip from 3 to 6 becomes 2 to
            // 3, and a neighbour starting at 6 starts at 3. A width rounded by itself would be 2
            // and overlap it.
            const int x0 = static_cast<int>(std::lround(view.x + r.x * view.scale));
            const int y0 = static_cast<int>(std::lround(view.y + r.y * view.scale));
            const int x1 = static_cast<int>(std::lround(view.x + (r.x + r.w) * view.scale));
            const int y1 = static_cast<int>(std::lround(view.y + (r.y + r.h) * view.scale));
            const SDL_Rect wanted{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
            if (!SDL_IntersectRect(&viewRect, &wanted, &p.clip)) continue;
        }
        if (c.kind == DrawCommand::Kind::Quad) {
            // Trim and PlaceExact change the corners, so they work on copies; the list stays as it
            // was given.
            std::copy(c.corners, c.corners + 4, p.corners);
            std::copy(c.uv, c.uv + 4, p.uv);
            if (c.sprite) {
                p.cached = SpriteTexture(*c.sprite.Data(), c.rasterSize * view.scale);
                if (!p.cached || !p.cached->texture) continue;
                // The order counts: PlaceExact needs a quad that spans whole texels, which
                // trimming provides, and Fits has to judge the corners that will be drawn.
                if (!p.cached->parts.Trim(p.corners, p.uv)) continue;  // nothing of it shows
                if (shrink_) p.exact = PlaceExact(p, view);
                p.cells = p.cached->parts.Fits(p.corners, p.uv);
            }
        }
        plan_.push_back(p);
    }
}

namespace {

// Tolerance in target pixels, for a rasteriser whose rounding near a pixel centre differs from the
// computation here.
constexpr float kEdge = 1.0f / 64.0f;

// The pixels whose centres a rectangle of the target may cover (Outer) or surely covers (Inner),
// as x0, y0, x1, y1 (x1, y1 not included), within `clip`.
SDL_Rect PixelsOf(const SDL_FRect& r, const SDL_Rect& clip, bool outer) {
    // A rectangle from x 10.5 to 14.5 passes exactly through pixel centres: outer takes pixels 10
    // to 14, inner just 11 to 13. The result's w and h hold the far edges x1 and y1, not a size,
    // and may lie below x0 and y0 when the rectangle misses the clip.
    const float e = outer ? -kEdge : kEdge;
    const int x0 = std::max(clip.x, static_cast<int>(std::ceil(r.x - 0.5f + e)));
    const int y0 = std::max(clip.y, static_cast<int>(std::ceil(r.y - 0.5f + e)));
    const int x1 =
        std::min(clip.x + clip.w, static_cast<int>(std::floor(r.x + r.w - 0.5f - e)) + 1);
    const int y1 =
        std::min(clip.y + clip.h, static_cast<int>(std::floor(r.y + r.h - 0.5f - e)) + 1);
    return {x0, y0, x1, y1};
}

SDL_FRect Bounds(const Vec2 corners[4], const TargetView& view) {
    // For a turned quad this box is larger than the quad, which is why Occlude leaves those alone.
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, corners[i].x), x1 = std::max(x1, corners[i].x);
        y0 = std::min(y0, corners[i].y), y1 = std::max(y1, corners[i].y);
    }
    const SDL_FPoint a = ToTarget({x0, y0}, view), b = ToTarget({x1, y1}, view);
    return {a.x, a.y, b.x - a.x, b.y - a.y};
}

// A quad whose edges run along the target's axes (upright, or turned by a right angle).
bool AlongAxes(const Vec2 c[4]) {
    // The test is exact: a quad turned by a tiny angle counts as turned. Two sides suffice because
    // the corners form a parallelogram.
    const Vec2 a = c[1] - c[0], b = c[3] - c[0];
    return (a.y == 0.0f && b.x == 0.0f) || (a.x == 0.0f && b.y == 0.0f);
}

}  // namespace

SDL_FRect SdlRenderBackend::RunBounds(const Planned& p, const PictureParts::CellRun& run,
                                      const TargetView& view) {
    // Goes through Cells, so the bounds tested come from the same geometry as the drawing. It
    // overwrites cells_, which DrawQuad fills afresh before use.
    oneRun_.assign(1, run);
    p.cached->parts.Cells(p.corners, p.uv, oneRun_, cells_);
    return cells_.empty() ? SDL_FRect{0, 0, 0, 0} : Bounds(cells_[0].corners, view);
}

namespace {

// The whole pixel boundary nearest to an edge at v (target pixels); false when v lies on a
// pixel centre, where no boundary is nearer than the other.
bool PixelEdge(float v, float& edge) {
    // An edge at 10.3 goes to 10 and one at 10.7 to 11, the boundaries beside the first pixel
    // centres to their right, 10.5 and 11.5.
    if (std::abs(v - std::floor(v) - 0.5f) < 1e-3f) return false;
    edge = std::round(v);
    return true;
}

}  // namespace

bool SdlRenderBackend::PlaceExact(Planned& p, const TargetView& view) {
    // Moves an upright quad drawn at about one texel per pixel onto whole pixels, so that DrawQuad
    // can sample it without filtering. When the answer is false the corners are untouched.
    Vec2* c = p.corners;
    const Vec2* uv = p.uv;
    const bool upright = c[0].y == c[1].y && c[2].y == c[3].y && c[0].x == c[3].x &&
                         c[1].x == c[2].x && uv[0].y == uv[1].y && uv[2].y == uv[3].y &&
                         uv[0].x == uv[3].x && uv[1].x == uv[2].x;
    if (!upright || p.cached == nullptr) return false;
    // The texels the quad spans (a trimmed quad spans whole ones) and the pixels it would cover.
    const float texW = std::abs(uv[1].x - uv[0].x) * static_cast<float>(p.cached->parts.w);
    const float texH = std::abs(uv[3].y - uv[0].y) * static_cast<float>(p.cached->parts.h);
    const float wholeW = std::round(texW), wholeH = std::round(texH);
    if (wholeW < 1.0f || wholeH < 1.0f || std::abs(texW - wholeW) > 1e-3f ||
        std::abs(texH - wholeH) > 1e-3f) {
        return false;
    }
    // Each edge to the pixel boundary beside the last pixel centre it takes in, so the picture
    // covers the pixels it would have covered (a picture it meets still meets it); the far edge
    // may then reach one pixel further, never less far. An edge on a pixel centre is left to the
    // rasteriser's rule, as a neighbour drawn filtered leaves it.
    const float left = std::min(c[0].x, c[1].x), right = std::max(c[0].x, c[1].x);
    const float top = std::min(c[0].y, c[3].y), bottom = std::max(c[0].y, c[3].y);
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    if (!PixelEdge(view.x + left * view.scale, x0) || !PixelEdge(view.x + right * view.scale, x1) ||
        !PixelEdge(view.y + top * view.scale, y0) || !PixelEdge(view.y + bottom * view.scale, y1)) {
        return false;
    }
    // 32 texels from 10.6 to 42.4 cover pixels 11 to 41, 31 of them: the quad is then placed from
    // 11 to 43. A larger difference, or a picture stretched over more pixels than it has texels,
    // is left to filtering.
    if (wholeW - (x1 - x0) != 0.0f && wholeW - (x1 - x0) != 1.0f) return false;
    if (wholeH - (y1 - y0) != 0.0f && wholeH - (y1 - y0) != 1.0f) return false;
    const float l = (x0 - view.x) / view.scale, r = (x0 + wholeW - view.x) / view.scale;
    const float t = (y0 - view.y) / view.scale, b = (y0 + wholeH - view.y) / view.scale;
    // Corners keep their meaning: in a quad mirrored in x the first corner lies on the right, so
    // it takes r. The texture coordinates need no change.
    const bool mirroredX = c[1].x < c[0].x, mirroredY = c[3].y < c[0].y;
    c[0] = {mirroredX ? r : l, mirroredY ? b : t};
    c[1] = {mirroredX ? l : r, c[0].y};
    c[2] = {c[1].x, mirroredY ? t : b};
    c[3] = {c[0].x, c[2].y};
    return true;
}

void SdlRenderBackend::SampleMode(SDL_Texture* texture, bool exact) {
    if (texture == nullptr) return;
    const SDL_ScaleMode wanted = exact ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
    SDL_ScaleMode now = SDL_ScaleModeLinear;
    if (SDL_GetTextureScaleMode(texture, &now) == 0 && now == wanted) return;
    // SDL queues draws, and the scale mode belongs to the texture, not to a queued draw. Without
    // the flush, quads already queued from the same atlas page could be sampled in the new mode.
    // The early return above avoids needless flushes.
    Check(SDL_RenderFlush(renderer_), "SDL_RenderFlush");
    SDL_SetTextureScaleMode(texture, wanted);
}

void SdlRenderBackend::Occlude(const DrawList& list, const TargetView& view) {
    // The mask is the size of what is drawn into: a pixel past it is one no draw reaches.
    int tw = 0, th = 0;
    if (SDL_Texture* target = SDL_GetRenderTarget(renderer_)) {
        SDL_QueryTexture(target, nullptr, nullptr, &tw, &th);
    } else {
        SDL_GetRendererOutputSize(renderer_, &tw, &th);
    }
    mask_.Reset(tw, th);
    // The two roundings err in opposite directions: what a draw might touch is taken large, what
    // it covers is taken small. A doubtful pixel is therefore drawn once too often rather than
    // left as a hole.
    auto hidden = [this](const SDL_FRect& r, const SDL_Rect& clip) {
        const SDL_Rect px = PixelsOf(r, clip, true);
        return mask_.Covered(px.x, px.y, px.w, px.h);
    };
    auto cover = [this](const SDL_FRect& r, const SDL_Rect& clip) {
        const SDL_Rect px = PixelsOf(r, clip, false);
        mask_.Cover(px.x, px.y, px.w, px.h);
    };
    // From the last command to the first: what a command draws is hidden where the commands
    // after it cover the target with fully opaque pixels (their colour does not depend on what
    // was there), and what it draws fully opaque hides what comes before it.
    for (size_t k = plan_.size(); k-- > 0;) {
        Planned& p = plan_[k];
        const DrawCommand& c = list[p.index];
        // Text stays drawn and hides nothing.
        if (c.kind != DrawCommand::Kind::Quad) continue;
        const bool solid = ToSdl(c.color).a == 255;
        if (p.cells) {
            const PictureParts& parts = p.cached->parts;
            // An offset and not a pointer, because planRuns_ may reallocate as further commands
            // add their runs.
            p.firstRun = static_cast<uint32_t>(planRuns_.size());
            for (const PictureParts::CellRun& run : parts.runs) {
                for (int cx = run.c0; cx < run.c1;) {
                    const PictureParts::CellRun cell{run.row, static_cast<uint16_t>(cx),
                                                     static_cast<uint16_t>(cx + 1)};
                    if (hidden(RunBounds(p, cell, view), p.clip)) {
                        ++cx;
                        continue;
                    }
                    // A visible cell: the run goes on while the next ones are visible too.
                    if (planRuns_.size() > p.firstRun && planRuns_.back().row == run.row &&
                        planRuns_.back().c1 == cx) {
                        // The size test above keeps a run of another command from being extended.
                        // With cells 3, 4 and 6 visible, the runs are 3 up to 5 and 6 up to 7,
                        // ends not included.
                        planRuns_.back().c1 = static_cast<uint16_t>(cx + 1);
                    } else {
                        planRuns_.push_back(cell);
                    }
                    ++cx;
                }
            }
            // A cell's side where it lands, in target pixels (the quad spans the whole piece).
            const float drawnW = std::abs(p.corners[1].x - p.corners[0].x) * view.scale;
            // A piece 64 pixels wide that is drawn 32 wide gives cells of 8.
            const float cellPixels = drawnW / static_cast<float>(parts.piece.w) *
                                     static_cast<float>(PictureParts::kCell);
            PictureParts::Join(planRuns_, p.firstRun, cellPixels);
            p.runCount = static_cast<uint32_t>(planRuns_.size() - p.firstRun);
            p.occluded = true;
            if (p.runCount == 0) {
                p.draw = false;
                continue;
            }
        } else if (AlongAxes(p.corners)) {
            if (hidden(Bounds(p.corners, view), p.clip)) {
                // What is hidden needs no cover call: its pixels are in the mask already.
                p.draw = false;
                continue;
            }
        } else {
            continue;  // turned: neither hidden nor hiding
        }
        // Covering comes after the command's own test, or the command would hide itself.
        if (!solid || !AlongAxes(p.corners)) continue;
        if (!c.sprite || p.cached->opaque) {
            cover(Bounds(p.corners, view), p.clip);
            continue;
        }
        Vec2 part[4];
        // The opaque rectangles are mapped through the quad and added one by one, so a panel with
        // soft edges still hides what lies under its middle.
        for (const SDL_Rect& r : p.cached->parts.opaque) {
            if (p.cached->parts.Where(p.corners, p.uv, r, part)) cover(Bounds(part, view), p.clip);
        }
    }
}

size_t SdlRenderBackend::StaticLayers(const DrawList& list, const TargetView& view,
                                      TextRenderer* text, const SDL_Rect& viewRect) {
    // Returns how many leading commands are already on the target, 0 when Draw has to start from
    // scratch. With an unchanged list and view, stable is 0 in the first frame, the full count in
    // the second and the same count in the third, which makes it settled and gets it drawn into
    // layers_.
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    const bool sameView = view.x == lastView_.x && view.y == lastView_.y &&
                          view.scale == lastView_.scale && view.width == lastView_.width &&
                          view.height == lastView_.height && ow == layersW_ && oh == layersH_;
    lastView_ = view;
    const size_t n = list.Size();
    // baked_ <= n is tested before std::equal, which reads as many entries of hashes_ as there are
    // baked ones.
    const bool bakedStill = layers_ != nullptr && sameView && baked_ > 0 && baked_ <= n &&
                            std::equal(bakedHashes_.begin(), bakedHashes_.end(), hashes_.begin());
    // How far this frame's commands are those of the last frame: a prefix the same three frames
    // running is worth drawing once.
    size_t stable = 0;
    if (sameView) {
        const size_t m = std::min(n, lastHashes_.size());
        while (stable < m && hashes_[stable] == lastHashes_[stable])
            ++stable;
    }
    const bool settled = stable > 0 && stable == lastStable_;
    lastStable_ = stable;
    // Layers that still match are drawn again when a longer prefix has settled; until then the old
    // ones are copied.
    if (!bakedStill || (settled && stable > baked_)) {
        if (!settled || layersFailed_) {
            if (!bakedStill) baked_ = 0;
            if (!sameView) {
                // The size is noted although there may be no texture yet, because the next frame's
                // sameView depends on it.
                layersW_ = ow;
                layersH_ = oh;
            }
            return bakedStill ? CopyLayers() : 0;
        }
        if (layers_ == nullptr || !sameView) {
            if (layers_) SDL_DestroyTexture(layers_);
            layers_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                        SDL_TEXTUREACCESS_TARGET, ow, oh);
            layersW_ = ow;
            layersH_ = oh;
            if (layers_ == nullptr) {
                layersFailed_ = true;  // no render targets: every layer is drawn every frame
                baked_ = 0;
                return 0;
            }
            SDL_SetTextureBlendMode(layers_, SDL_BLENDMODE_NONE);
            SDL_SetTextureScaleMode(layers_, SDL_ScaleModeNearest);  // copied pixel for pixel
        }
        // Drawn into the layers' texture once; later frames copy it.
        if (SDL_SetRenderTarget(renderer_, layers_) != 0) {
            layersFailed_ = true;
            baked_ = 0;
            return 0;
        }
        ClearView(viewRect, list.ClearColor());
        DrawRange(list, view, text, viewRect, 0, stable);
        Check(SDL_SetRenderTarget(renderer_, nullptr), "SDL_SetRenderTarget");
        baked_ = stable;
        bakedHashes_.assign(hashes_.begin(), hashes_.begin() + static_cast<ptrdiff_t>(stable));
    }
    return CopyLayers();
}

size_t SdlRenderBackend::CopyLayers() {
    // The copy takes in the letterbox bars too, which lie outside the clip used for drawing.
    SDL_RenderSetClipRect(renderer_, nullptr);
    Check(SDL_RenderCopy(renderer_, layers_, nullptr, nullptr), "SDL_RenderCopy");
    NoteOpaque({0, 0, layersW_, layersH_});
    clip_ = SDL_Rect{};  // set again by the next command
    return baked_;
}

bool SdlRenderBackend::Draw(const DrawList& list, const TargetView& view, TextRenderer* text,
                            SDL_Texture* target) {
    ++frame_;
    if (frame_ % kSweepEvery == 0) Sweep();
    failure_.clear();

    // The view rectangle, in whole target pixels: the letterbox bars stay black.
    const int vx = static_cast<int>(std::lround(view.x)),
              vy = static_cast<int>(std::lround(view.y));
    // Far edges are rounded like near ones and the size is their difference: in a 1280×800 window
    // with scale 2/3 and view.y = 40 this is 1280×720 at (0, 40).
    const SDL_Rect viewRect{vx, vy,
                            static_cast<int>(std::lround(view.x + 1920.0f * view.scale)) - vx,
                            static_cast<int>(std::lround(view.y + 1080.0f * view.scale)) - vy};
    const uint64_t rastersBefore = rasterCount_;
    RasteriseMissing(list, view.scale);
    switches_ = 0;
    lastTexture_ = nullptr;
    fill_ = FrameFill{};
    size_t from = 0;
    if (target == nullptr && !plain_) {
        // Drawing to a caller's texture skips this branch, so it neither uses the layers nor
        // disturbs the hashes they are compared by.
        hashes_.resize(list.Size());
        for (size_t i = 0; i < list.Size(); ++i)
            hashes_[i] = Hash(list[i], list.Clips());
        Check(SDL_SetRenderTarget(renderer_, nullptr), "SDL_SetRenderTarget");
        from = StaticLayers(list, view, text, viewRect);
        KeepPictures(list, view, from);
        // Must follow StaticLayers, which compares hashes_ with those of the last frame. Swapping
        // lets both vectors keep their memory.
        lastHashes_.swap(hashes_);
    } else {
        Check(SDL_SetRenderTarget(renderer_, target), "SDL_SetRenderTarget");
    }
    if (from == 0) {
        ClearView(viewRect, list.ClearColor());
    } else {
        // ClearView leaves this mode set; after a copy it has to be set here, because quads
        // without a texture blend by it.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
    staticDrawn_ = from;
    DrawRange(list, view, text, viewRect, from, list.Size());
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_GetRendererOutputSize(renderer_, &fill_.targetW, &fill_.targetH);
    fill_.textureSwitches = switches_;
    fill_.commands = list.Size();
    fill_.staticCommands = staticDrawn_;
    fill_.rasters = static_cast<int>(rasterCount_ - rastersBefore);
    // Read before ReportFrame, which clears failure_.
    const bool drawn = failure_.empty();
    ReportFrame();
    return drawn;
}

void SdlRenderBackend::DrawQuad(const Planned& p, const DrawCommand& c, const TargetView& view) {
    SDL_Texture* texture = p.cached != nullptr ? p.cached->texture : nullptr;
    // An opaque picture tinted see-through blends after all.
    if (p.cached != nullptr && p.cached->opaque) {
        // Opaque pictures are kept out of the atlas, so changing the mode here touches no other
        // picture.
        SDL_SetTextureBlendMode(texture,
                                c.color.a < 1.0f ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    }
    const SDL_Color color = ToSdl(c.color);
    Count(texture);
    if (shrink_) SampleMode(texture, p.exact);
    if (p.cells) {
        if (p.occluded) {
            // Occlude left the visible runs of this command as a slice of planRuns_; without that
            // pass the picture's own runs are drawn.
            runs_.assign(planRuns_.begin() + p.firstRun,
                         planRuns_.begin() + p.firstRun + p.runCount);
            p.cached->parts.Cells(p.corners, p.uv, runs_, cells_);
        } else {
            p.cached->parts.Cells(p.corners, p.uv, cells_);
        }
        DrawCells(*p.cached, color, view);
        return;
    }
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        v[i].position = ToTarget(p.corners[i], view);
        v[i].color = color;
        v[i].tex_coord =
            p.cached != nullptr ? TexCoord(*p.cached, p.uv[i]) : SDL_FPoint{p.uv[i].x, p.uv[i].y};
    }
    // Two triangles sharing the diagonal from corner 0 to corner 2.
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    Check(SDL_RenderGeometry(renderer_, texture, v, 4, kIndices, 6), "SDL_RenderGeometry");
    NoteFill(texture, v, kIndices, 6);
}

void SdlRenderBackend::DrawCells(const Cached& cached, SDL_Color color, const TargetView& view) {
    cellVertices_.clear();
    cellIndices_.clear();
    for (const PictureParts::Quad& q : cells_) {
        // Indices are offset by the vertices already present, so the second quad uses 4, 5, 6 and
        // 4, 6, 7, and a single call draws the whole batch.
        const int base = static_cast<int>(cellVertices_.size());
        for (int i = 0; i < 4; ++i) {
            SDL_Vertex v;
            v.position = ToTarget(q.corners[i], view);
            v.color = color;
            v.tex_coord = TexCoord(cached, q.uv[i]);
            cellVertices_.push_back(v);
        }
        for (const int k : {0, 1, 2, 0, 2, 3})
            cellIndices_.push_back(base + k);
    }
    Check(SDL_RenderGeometry(renderer_, cached.texture, cellVertices_.data(),
                             static_cast<int>(cellVertices_.size()), cellIndices_.data(),
                             static_cast<int>(cellIndices_.size())),
          "SDL_RenderGeometry");
    NoteFill(cached.texture, cellVertices_.data(), cellIndices_.data(),
             static_cast<int>(cellIndices_.size()));
}

const SdlRenderBackend::Cached* SdlRenderBackend::TextTexture(const DrawCommand& c, int pixelSize,
                                                              TextRenderer& text) {
    // The separator keeps text and size apart: without it the text A1 at size 2 and the text A at
    // size 12 would share a key. Colour is left out because the vertices tint the texture when it
    // is drawn.
    textKey_.assign(c.text);
    textKey_ += '\x1f';
    textKey_ += std::to_string(pixelSize);
    textKey_ += c.bold ? 'b' : 'r';
    textKey_ += static_cast<char>('0' + static_cast<int>(c.align));
    auto it = texts_.find(textKey_);
    if (it == texts_.end()) {
        // Stored even when nothing was rasterised, so text that fails is not tried again in the
        // next frame.
        Cached entry;
        if (SDL_Surface* surface = text.Rasterise(c.text, pixelSize, c.bold, c.align)) {
            entry = Upload(surface);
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
    // With rasterScale 1, size 30 at view scale 0.5 and axes of length 2 is rasterised at 30
    // pixels. The longer axis counts, so text stretched in one direction is not short of texels
    // there.
    const int pixelSize = static_cast<int>(std::lround(c.size * c.rasterScale * view.scale * axis));
    if (pixelSize < 1) return;
    const Cached* t = TextTexture(c, pixelSize, text);
    if (!t || !t->texture) return;
    // The texture's size in text space (design pixels at `size`).
    const float k = c.size / static_cast<float>(pixelSize);
    const float tw = static_cast<float>(t->parts.w) * k, th = static_cast<float>(t->parts.h) * k;
    // Alignment shifts the box against the origin: 100 wide and right-aligned, it runs from -100
    // to 0.
    const float ax = c.align == TextAlign::Left     ? 0.0f
                     : c.align == TextAlign::Center ? -tw * 0.5f
                                                    : -tw;
    const float ay = c.valign == TextVAlign::Top      ? 0.0f
                     : c.valign == TextVAlign::Middle ? -th * 0.5f
                                                      : -th;
    Vec2 corner[4] = {{ax, ay}, {ax + tw, ay}, {ax + tw, ay + th}, {ax, ay + th}};
    Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Trimming happens in text space, before the axes are applied, so it works for turned text as
    // well.
    if (!t->parts.Trim(corner, uv)) return;
    Count(t->texture);
    const SDL_Color color = ToSdl(c.color);
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        const Vec2 design = c.origin + c.xAxis * corner[i].x + c.yAxis * corner[i].y;
        v[i].position = ToTarget(design, view);
        v[i].color = color;
        v[i].tex_coord = TexCoord(*t, uv[i]);
    }
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    Check(SDL_RenderGeometry(renderer_, t->texture, v, 4, kIndices, 6), "SDL_RenderGeometry");
    NoteFill(t->texture, v, kIndices, 6);
}

}  // namespace engine
