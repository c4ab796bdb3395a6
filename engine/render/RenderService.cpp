#include "engine/render/RenderService.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderOrder.h"
#include "engine/render/ScreenView.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

namespace engine {
namespace {

template <class T>
void AddTo(std::vector<T*>& list, T& c, RegistrySlot& slot) {
    if (slot.index >= 0) return;
    slot.index = static_cast<int>(list.size());
    list.push_back(&c);
}

// Swap-remove; `slotOf` reaches the moved element's slot. The last element leaves without a
// move: writing its slot after clearing it would keep it "listed" at a place past the end, so it
// would never be added again and a later removal would take out whoever holds that place then.
template <class T, class SlotOf>
void RemoveFrom(std::vector<T*>& list, RegistrySlot& slot, SlotOf slotOf) {
    const int i = slot.index;
    slot.index = -1;
    if (i < 0 || i >= static_cast<int>(list.size())) return;
    T* last = list.back();
    list.pop_back();
    if (i == static_cast<int>(list.size())) return;
    list[static_cast<size_t>(i)] = last;
    slotOf(*last).index = i;
}

// Enlarged sprites are rasterised at the next power of two of their scale, so a scale tween
// rasterises a handful of sizes instead of one per frame; shrunk ones reuse the full size. A scale
// a rounding error above a power of two stays in its bucket: a rotation makes the unit scale of
// a turned sprite read 1.0000001 at some angles, which would rasterise it again at twice the size.
float ScaleBucket(float scale) {
    constexpr float kSlack = 1e-4f;  // in log2 units: a scale 0.007 % above the bucket
    if (scale <= 1.0f + kSlack) return 1.0f;
    return std::min(8.0f, std::exp2(std::ceil(std::log2(scale) - kSlack)));
}

bool OutsideDesign(const Vec2 (&c)[4]) {
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x);
        x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y);
        y1 = std::max(y1, c[i].y);
    }
    return x1 < 0.0f || y1 < 0.0f || x0 > ScreenView::kDesignWidth ||
           y0 > ScreenView::kDesignHeight;
}

}  // namespace

RenderService::RenderService(World& world) : world_(world) {
    RegisterRenderComponents();
}
RenderService::~RenderService() = default;

RenderService& RenderService::Of(World& world) {
    if (RenderService* r = world.GetService<RenderService>()) return *r;
    return world.AddService<RenderService>(world);
}

void RenderService::Add(SpriteRenderer& s) {
    AddTo(sprites_, s, s.slot_);
}
void RenderService::Remove(SpriteRenderer& s) {
    RemoveFrom(sprites_, s.slot_, [](SpriteRenderer& o) -> RegistrySlot& { return o.slot_; });
}
void RenderService::Add(TextMesh& t) {
    AddTo(texts_, t, t.slot_);
}
void RenderService::Remove(TextMesh& t) {
    RemoveFrom(texts_, t.slot_, [](TextMesh& o) -> RegistrySlot& { return o.slot_; });
}
// Cameras keep their enabling order (the first one tagged "MainCamera" wins), so no swap.
void RenderService::Add(Camera& c) {
    if (c.slot_.index >= 0) return;
    c.slot_.index = 0;
    cameras_.push_back(&c);
}
void RenderService::Remove(Camera& c) {
    if (c.slot_.index < 0) return;
    c.slot_.index = -1;
    std::erase(cameras_, &c);
}

Camera* RenderService::MainCamera() const {
    for (Camera* c : cameras_) {
        if (c->Object().CompareTag(Camera::kMainCameraTag)) return c;
    }
    return nullptr;
}

int RenderService::AddPass(int order, Pass pass) {
    const int id = nextPassId_++;
    auto at = std::upper_bound(passes_.begin(), passes_.end(), order,
                               [](int o, const PassEntry& e) { return o < e.order; });
    passes_.insert(at, PassEntry{id, order, std::make_shared<Pass>(std::move(pass))});
    return id;
}

void RenderService::RemovePass(int id) {
    for (PassEntry& e : passes_) {
        if (e.id == id) *e.pass = nullptr;  // a frame under way skips it too
    }
    std::erase_if(passes_, [id](const PassEntry& e) { return e.id == id; });
}

void RenderService::BuildFrame(DrawList& list) {
    list.Clear();
    if (const Camera* camera = MainCamera()) {
        list.SetClearColor(camera->backgroundColor);
        WorldPass(*camera, list);
    }
    // A pass may add or remove passes: this frame runs the ones there were when it began.
    running_.clear();
    for (const PassEntry& e : passes_)
        running_.push_back(e.pass);
    for (const auto& pass : running_)
        World::Guarded("Render pass", [&] { (*pass)(list); });
    running_.clear();
}

void RenderService::WorldPass(const Camera& camera, DrawList& list) {
    items_.clear();
    for (SpriteRenderer* s : sprites_) {
        if (!s->sprite || s->color.a <= 0.0f) continue;
        items_.push_back({RenderOrderKey(s->Object(), s->sortingOrder), s, false});
    }
    for (TextMesh* t : texts_) {
        if (t->text.empty() || t->color.a <= 0.0f || t->size <= 0.0f) continue;
        items_.push_back({RenderOrderKey(t->Object(), t->sortingOrder), t, true});
    }
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.key != b.key) return a.key < b.key;
        return a.isText < b.isText;  // a sprite and a text on one object: the text on top
    });

    const float k = camera.DesignPixelsPerUnit();
    for (const Item& item : items_) {
        if (item.isText) {
            const auto& t = *static_cast<const TextMesh*>(item.renderer);
            const Affine2 m = t.Object().LocalToWorld();
            DrawCommand& c = list.AddTextCommand();
            c.color = t.color;
            c.text.assign(t.text);
            c.size = t.size * k;
            c.bold = t.bold;
            c.align = t.alignment;
            c.valign = TextVAlign::Middle;
            c.origin = camera.WorldToDesign({m.tx, m.ty, m.tz});
            // One text-space pixel along x and along y (down), through the object's rotation
            // and scale, in design pixels (world y up becomes design y down).
            c.xAxis = {m.a, -m.b};
            c.yAxis = {-m.c, m.d};
            continue;
        }
        const auto& s = *static_cast<const SpriteRenderer*>(item.renderer);
        const SpriteData& d = *s.sprite.Data();
        const Vec2 size = s.sprite.WorldSize();
        float progress = 1.0f;
        if (s.material.HasProperty(Material::kProgress)) {
            progress = std::clamp(s.material.GetFloat(Material::kProgress), 0.0f, 1.0f);
            if (progress <= 0.0f) continue;
        }
        const float x0 = -d.pivot.x * size.x, x1 = x0 + size.x;
        const float yTop = (1.0f - d.pivot.y) * size.y;
        const float yBottom = yTop - size.y * progress;  // the wipe keeps the top share
        // Flips mirror about the pivot. The corners stay in top-left, top-right, bottom-right,
        // bottom-left order and the texture coordinates turn instead, so an unrotated flipped
        // sprite is still an axis-aligned rectangle (the software renderer blits those directly).
        const float xl = s.flipX ? -x1 : x0, xr = s.flipX ? -x0 : x1;
        const float yt = s.flipY ? -yBottom : yTop, yb = s.flipY ? -yTop : yBottom;
        const float ul = s.flipX ? 1.0f : 0.0f, ur = 1.0f - ul;
        const float vt = s.flipY ? progress : 0.0f, vb = s.flipY ? 0.0f : progress;
        const Affine2 m = s.Object().LocalToWorld();
        const Vec3 local[4] = {{xl, yt, 0}, {xr, yt, 0}, {xr, yb, 0}, {xl, yb, 0}};
        Vec2 corners[4];
        for (int i = 0; i < 4; ++i)
            corners[i] = camera.WorldToDesign(m.Apply(local[i]));
        if (OutsideDesign(corners)) continue;
        DrawCommand& c = list.AddQuad();
        c.sprite = s.sprite;
        c.color = s.color;
        for (int i = 0; i < 4; ++i)
            c.corners[i] = corners[i];
        c.uv[0] = {ul, vt};
        c.uv[1] = {ur, vt};
        c.uv[2] = {ur, vb};
        c.uv[3] = {ul, vb};
        const float sx = std::sqrt(m.a * m.a + m.b * m.b), sy = std::sqrt(m.c * m.c + m.d * m.d);
        c.rasterSize = {size.x * k * ScaleBucket(sx), size.y * k * ScaleBucket(sy)};
    }
}

void RegisterRenderComponents() {
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterSpriteResourceLoader();
        RegisterComponent<SpriteRenderer>("SpriteRenderer")
            .Field("sprite", &SpriteRenderer::sprite)
            .Field("color", &SpriteRenderer::color)
            .Field("flipX", &SpriteRenderer::flipX)
            .Field("flipY", &SpriteRenderer::flipY)
            .Field("sortingOrder", &SpriteRenderer::sortingOrder)
            .Field("material", &SpriteRenderer::material);
        RegisterComponent<SortingGroup>("SortingGroup")
            .Field("sortingOrder", &SortingGroup::sortingOrder);
        RegisterComponent<TextMesh>("TextMesh")
            .Field("text", &TextMesh::text)
            .Field("size", &TextMesh::size)
            .Field("color", &TextMesh::color)
            .Field("alignment", &TextMesh::alignment)
            .Field("bold", &TextMesh::bold)
            .Field("sortingOrder", &TextMesh::sortingOrder);
        RegisterComponent<Camera>("Camera")
            .Field("orthographicSize", &Camera::orthographicSize)
            .Field("backgroundColor", &Camera::backgroundColor);
    });
}

}  // namespace engine
