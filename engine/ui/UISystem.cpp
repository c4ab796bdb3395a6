/*
 * Keeps a world's canvases in order and runs their layout, hit-testing and drawing. In the input
 * phase it syncs the layout, ray-casts the frame's pointer positions into claims_, then hands
 * control to the current dispatcher; the pointer router's questions are answered from those same
 * claims while the frame lasts. The render pass syncs the layout again and walks the canvases.
 * Both paths rest on the ascending order from Canvases(): drawing goes through it forwards and
 * hit-testing backwards, so what is drawn last is hit first.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/PointerRouter.h"
#include "engine/render/RenderService.h"
#include "engine/render/ScreenView.h"
#include "engine/render/TextRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ComponentScan.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/PointerCallbacks.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichInputField.h"
#include "engine/ui/RichLabel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIDrawContext.h"
#include "engine/ui/UIDrawHook.h"
#include "engine/ui/UIInputDispatcher.h"

namespace engine {
namespace {

Affine2 LocalMatrix(const GameObject& o) {
    return Affine2::FromTRS(o.LocalPosition(), o.LocalRotation(), o.LocalScale());
}

// Several enabled groups on one object multiply, so 0.5 and 0.5 give 0.25; with no enabled group
// the result is 1.
float OwnGroupAlpha(const GameObject& o) {
    float a = 1.0f;
    ui_detail::ForEach<FadeGroup>(o, [&](const FadeGroup& g) {
        if (g.Enabled()) a *= g.alpha;
    });
    return a;
}

// One enabled group with blocksPointer off is enough, even beside another group on the object that
// blocks.
bool LetsPointerThrough(const GameObject& o) {
    bool through = false;
    ui_detail::ForEach<FadeGroup>(
        o, [&](const FadeGroup& g) { through |= g.Enabled() && !g.blocksPointer; });
    return through;
}

// Tests the determinant of the 2x2 part. A uniform scale s gives s * s, so scales down to about
// 1e-6 count as having collapsed the element, as does a zero scale on one axis.
bool Invertible(const Affine2& m) {
    return std::abs(m.a * m.d - m.b * m.c) > 1e-12f;
}

// The top-most hit in `o`'s subtree: children last to first (later ones are on top), then `o`.
// `frame` is the layout frame of o's parent (RectTransform::FrameOf): carried down the walk, each
// element's rectangle costs one step instead of a walk up to the canvas.
GameObject* HitTree(GameObject& o, const RectTransform::ParentFrame& frame, const Affine2& toCanvas,
                    Vec2 point, Graphic*& graphic, bool throughMasks) {
    // Returning here drops the children too, not just `o`. The matrix test has to come before
    // Inverse() below.
    if (LetsPointerThrough(o) || !Invertible(toCanvas)) return nullptr;
    // The point is taken into the element's own space, where a turned or scaled element is still
    // an upright rectangle and a plain Contains() is exact.
    const Vec3 p3 = toCanvas.Inverse().Apply({point.x, point.y, 0});
    const Vec2 local{p3.x, p3.y};
    const RectTransform* rt = RectTransform::Of(o);
    const bool inside = rt != nullptr && rt->LocalRectIn(frame).Contains(local);
    // A mask matters only when the point lies outside its rectangle: the children are then
    // skipped, and `o` itself misses as well because `inside` is false.
    const bool masked = !throughMasks && ui_detail::Has<RectMask>(o);
    if (!masked || inside) {
        // An object without a RectTransform cannot be hit itself, but its children are still
        // searched, starting from a default frame.
        const RectTransform::ParentFrame childFrame =
            rt != nullptr ? rt->FrameForChildren(frame) : RectTransform::ParentFrame{};
        const auto& children = o.Children();
        // The test comes before the decrement, so three children are visited as 2, 1, 0 and an
        // empty list ends at once without the unsigned index being used after it wraps.
        for (size_t i = children.size(); i-- > 0;) {
            GameObject& child = *children[i];
            if (!child.ActiveSelf()) continue;
            // Children are searched before `inside` is looked at, so without a mask a child
            // sticking out of its parent's rectangle can still be hit there.
            if (GameObject* hit = HitTree(child, childFrame, toCanvas * LocalMatrix(child), point,
                                          graphic, throughMasks))
                return hit;
        }
    }
    if (!inside) return nullptr;
    Graphic* found = nullptr;
    ui_detail::ForEach<Graphic>(o, [&](Graphic& g) {
        if (found == nullptr && g.raycastTarget && g.IsActiveAndEnabled()) found = &g;
    });
    if (found == nullptr) return nullptr;
    // Written only on a hit, so a miss leaves the caller's graphic as it was.
    graphic = found;
    return &o;
}

// Bounding box in design pixels of an element's rectangle.
DesignRect DesignBounds(const Canvas& canvas, const Affine2& toCanvas, const UIRect& r) {
    // Four corners are needed because the element may be turned: a 100 by 20 rectangle at 45
    // degrees needs a box of about 85 by 85, while two opposite corners alone would give a width
    // of about 57.
    const Vec2 corners[4] = {
        {r.x, r.y}, {r.x + r.width, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}};
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const Vec2& c : corners) {
        const Vec3 p = toCanvas.Apply({c.x, c.y, 0});
        const Vec2 d = canvas.CanvasToDesign({p.x, p.y});
        x0 = std::min(x0, d.x);
        y0 = std::min(y0, d.y);
        x1 = std::max(x1, d.x);
        y1 = std::max(y1, d.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// The press and hover feedback of the controls on `o`: drawn, never hit-tested.
float FeedbackScale(const GameObject& o) {
    float s = 1.0f;
    ui_detail::ForEach<Selectable>(o, [&](const Selectable& c) {
        if (c.Enabled()) s *= c.DrawScale();
    });
    return s;
}

// Draws an object's graphics, then its children in order, then its UIDrawHook components, so later
// siblings cover earlier ones and the hooks cover the whole subtree. Alpha, clip and raster scale
// are passed by value, so what one branch changes does not leak into its siblings.
struct DrawWalk {
    DrawList& list;
    const Canvas& canvas;
    TextRenderer& text;
    double realTime;

    void Tree(GameObject& o, const Affine2& toCanvas, float groupAlpha,
              std::optional<DesignRect> clip, float rasterScale) {
        groupAlpha *= OwnGroupAlpha(o);
        // This also skips the object's own draw hooks.
        if (groupAlpha <= 0.0f) return;  // nothing below can show
        UIDrawContext ctx{list, canvas, text, toCanvas, groupAlpha, clip, realTime, rasterScale};
        ui_detail::ForEach<Graphic>(o, [&](const Graphic& g) {
            if (g.IsActiveAndEnabled()) World::Guarded("UI draw", [&] { g.Draw(ctx); });
        });
        // The mask narrows the clip for the children alone; ctx, used by the object's graphics and
        // its hooks, keeps the clip from above.
        std::optional<DesignRect> childClip = clip;
        if (ui_detail::Has<RectMask>(o)) {
            if (const RectTransform* rt = RectTransform::Of(o)) {
                // The clip is an upright box, so a turned mask clips to its bounding box. Nested
                // masks intersect, which can only make the area smaller.
                const DesignRect own = DesignBounds(canvas, toCanvas, rt->LocalRect());
                childClip = clip ? clip->Intersect(own) : own;
            }
        }
        // An empty clip saves the walk through the children, but the hooks below still run.
        if (!(childClip && childClip->Empty())) {
            for (GameObject* child : o.Children()) {
                if (!child->ActiveSelf()) continue;
                float feedback = FeedbackScale(*child);
                // Written as a negated comparison so that NaN falls back to 1 along with zero and
                // negative values; the division below relies on it.
                if (!(feedback > 0.0f)) feedback = 1.0f;
                Affine2 m = toCanvas * LocalMatrix(*child);
                // Multiplied on the right, so the feedback scales about the child's own origin and
                // carries on to its descendants.
                if (feedback != 1.0f)
                    m = m * Affine2::FromTRS({}, 0.0f, {feedback, feedback, 1.0f});
                // Dividing undoes the feedback in the raster scale: at a feedback of 0.8 the
                // matrix shrinks by 0.8 and the raster scale grows by 1.25, leaving their product
                // unchanged.
                Tree(*child, m, groupAlpha, childClip, rasterScale / feedback);
            }
        }
        for (const auto& c : o.Components()) {
            if (!c->IsActiveAndEnabled()) continue;
            if (const auto* hook = ComponentCast<UIDrawHook>(*c)) {
                World::Guarded("UI draw", [&] { hook->DrawOverChildren(ctx); });
            }
        }
    }
};

}  // namespace

// Files may name UI components before any UI exists (the canvas template itself): every program
// that links the UI registers them at start-up. RegisterUiComponents stays callable for certainty.
[[maybe_unused]] const bool kUiRegisteredAtStartUp = (RegisterUiComponents(), true);

void RegisterUiComponents() {
    // The local static runs the lambda on the first call only, so the start-up initialiser and the
    // UISystem constructor can both call this.
    static const bool once = [] {
        RectTransform::Register();
        Canvas::Register();
        FadeGroup::Register();
        RectMask::Register();
        LayoutGroup::Register();
        Image::Register();
        Label::Register();
        RichLabel::Register();
        Button::Register();
        Toggle::Register();
        Slider::Register();
        InputField::Register();
        RichInputField::Register();
        ScrollView::Register();
        Dropdown::Register();
        PointerCallbacks::Register();
        UIInputDispatcher::Register();
        return true;
    }();
    (void)once;
}

UISystem::UISystem(World& world) : world_(world) {
    RegisterUiComponents();
    Input::Of(world);  // its frame edges must be ready before the UI reads them
    // The hooks registered here capture `this`; the destructor has to take them back out before
    // the object goes.
    inputHook_ = world.AddPhaseHook(FramePhase::Input, [this] { InputPhase(); });
    renderPass_ = RenderService::Of(world).AddPass(RenderService::kUiPassOrder,
                                                   [this](DrawList& list) { Draw(list); });
    // The world's pointer routing asks the UI about every pointer event first.
    PointerRouter::Of(world).SetUiHook(
        [this](const PointerEvent& e) { return ClaimsPointer(e.position); });
}

UISystem::~UISystem() {
    world_.RemovePhaseHook(inputHook_);
    // Looked up with GetService and checked for null, since either service may be absent by the
    // time the UI system is destroyed.
    if (PointerRouter* router = world_.GetService<PointerRouter>()) router->SetUiHook(nullptr);
    if (RenderService* render = world_.GetService<RenderService>()) render->RemovePass(renderPass_);
}

// Creates the system on first use, which also installs its hooks in the world.
UISystem& UISystem::Of(World& world) {
    if (UISystem* ui = world.GetService<UISystem>()) return *ui;
    return world.AddService<UISystem>(world);
}

void UISystem::AddCanvas(Canvas& canvas) {
    for (const Entry& e : canvases_) {
        // Adding a canvas twice keeps its first serial, and so its place among canvases of equal
        // sortOrder. Removing and adding it again gives a new serial, which puts it on top of
        // them.
        if (e.canvas.Get() == &canvas) return;
    }
    canvases_.push_back({Ref<Canvas>(&canvas), nextSerial_++});
}

void UISystem::RemoveCanvas(Canvas& canvas) {
    // Entries whose canvas no longer exists are swept out along the way.
    std::erase_if(canvases_,
                  [&](const Entry& e) { return !e.canvas || e.canvas.Get() == &canvas; });
}

// Returns a member buffer that the next call rebuilds. SyncLayout and both ray-casts call this, so
// a list held across one of them is overwritten.
const std::vector<Canvas*>& UISystem::Canvases() {
    sortScratch_.clear();
    for (const Entry& e : canvases_) {
        if (Canvas* c = e.canvas.Get(); c != nullptr && c->IsActiveAndEnabled()) {
            sortScratch_.push_back({c->sortOrder, e.serial, c});
        }
    }
    // std::sort is not stable, so the serial settles ties: sortOrder 0 with serial 3, 5 with
    // serial 1 and 0 with serial 2 come out as serials 2, 3, 1.
    std::sort(sortScratch_.begin(), sortScratch_.end(), [](const Sorted& a, const Sorted& b) {
        return a.order != b.order ? a.order < b.order : a.serial < b.serial;
    });
    sorted_.clear();
    for (const Sorted& s : sortScratch_)
        sorted_.push_back(s.canvas);
    return sorted_;
}

void UISystem::SetDispatcher(UIInputDispatcher* dispatcher) {
    UIInputDispatcher* old = dispatcher_.Get();
    if (old != nullptr && old != dispatcher) {
        Log::Warning(
            "A second UI input dispatcher was enabled; the latest one takes the UI's input");
    }
    dispatcher_ = dispatcher;
}

void UISystem::ClearDispatcher(const UIInputDispatcher& dispatcher) {
    // A dispatcher that has already been replaced clears nothing here, so disabling it late leaves
    // the newer one in charge.
    if (dispatcher_.Get() == &dispatcher) dispatcher_ = nullptr;
}

UIInputDispatcher* UISystem::Dispatcher() const {
    UIInputDispatcher* d = dispatcher_.Get();
    return d != nullptr && d->IsActiveAndEnabled() ? d : nullptr;
}

namespace {
// Nested groups first: a group's size (fitContent) is final before its parent group places it.
void ArrangeGroups(GameObject& o) {
    for (GameObject* child : o.Children()) {
        if (child->ActiveSelf()) ArrangeGroups(*child);
    }
    ui_detail::ForEach<LayoutGroup>(o, [](LayoutGroup& g) {
        if (g.IsActiveAndEnabled()) World::Guarded("UI layout group", [&] { g.Arrange(); });
    });
}
}  // namespace

// Rectangles are synced before the groups arrange, canvas by canvas. Input, drawing and unanswered
// claims each start with this, so they see changes made since the last sync.
void UISystem::SyncLayout() {
    for (Canvas* canvas : Canvases()) {
        canvas->Rect().SyncSubtree();
        ArrangeGroups(canvas->Object());
    }
}

UISystem::Hit UISystem::Raycast(Vec2 windowPixels) {
    Hit result;
    if (!ScreenView::Of(world_).InsideView(windowPixels)) return result;  // the letterbox bars
    const std::vector<Canvas*>& canvases = Canvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas& canvas = **it;
        // The point is already in canvas space, so the walk starts from an identity matrix at the
        // canvas object.
        const Vec2 point = canvas.WindowToCanvas(windowPixels);
        if (GameObject* o =
                HitTree(canvas.Object(), RectTransform::FrameOf(canvas.Object().Parent()),
                        Affine2{}, point, result.graphic, false)) {
            result.object = o;
            result.canvas = &canvas;
            return result;
        }
    }
    return result;
}

// Unlike Raycast, this ignores masks and also accepts points outside the view, such as those in
// the letterbox bars.
UISystem::Hit UISystem::RaycastThroughMasks(Vec2 windowPixels) {
    Hit result;
    const std::vector<Canvas*>& canvases = Canvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas& canvas = **it;
        const Vec2 point = canvas.WindowToCanvas(windowPixels);
        if (GameObject* o =
                HitTree(canvas.Object(), RectTransform::FrameOf(canvas.Object().Parent()),
                        Affine2{}, point, result.graphic, true)) {
            result.object = o;
            result.canvas = &canvas;
            return result;
        }
    }
    return result;
}

bool UISystem::ClaimsPointer(Vec2 windowPixels) {
    if (Dispatcher() == nullptr) return false;
    if (claimFrame_ == world_.Time().frameCount) {
        for (const Claim& c : claims_) {
            // The answer dates from before the handlers ran, so a button that hides itself on its
            // press still claims that press. The hit is only compared with null, which stays valid
            // even if a handler destroyed the object.
            if (c.position == windowPixels) return c.hit != nullptr;
        }
    }
    // Another frame, or a position not among the claims, gets a fresh layout and ray-cast.
    SyncLayout();
    return Raycast(windowPixels).object != nullptr;
}

void UISystem::InputPhase() {
    SyncLayout();
    UIInputDispatcher* dispatcher = Dispatcher();
    if (dispatcher == nullptr) return;
    // What lies under each of the frame's pointer events, before any handler changes the UI.
    const Input& input = Input::Of(world_);
    claims_.clear();
    claimFrame_ = world_.Time().frameCount;
    for (const Input::PointerButtonEvent& e : input.PointerButtonEvents())
        claims_.push_back({e.position, Raycast(e.position).object});
    claims_.push_back({input.MousePosition(), Raycast(input.MousePosition()).object});
    // The last claim is the pointer's: the dispatcher takes it instead of ray-casting the same
    // point again where it can (a frame without presses or releases, most of them).
    dispatcher->Process(*this, claims_.back().hit);
}

void UISystem::Draw(DrawList& list) {
    SyncLayout();
    TextRenderer& text = TextRenderer::Of(world_);
    // Lowest canvas first, so higher ones paint over it. Each walk starts at full alpha,
    // unclipped, with a raster scale of 1.
    for (Canvas* canvas : Canvases()) {
        DrawWalk walk{list, *canvas, text, world_.Time().realTime};
        walk.Tree(canvas->Object(), Affine2{}, 1.0f, std::nullopt, 1.0f);
    }
}

}  // namespace engine
