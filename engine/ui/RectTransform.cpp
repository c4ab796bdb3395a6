/*
 * Computes a UI element's rectangle from its parent's and keeps the anchored position and the
 * object's local position in step. Sync is the centre of it: it adopts a local position changed
 * from outside, then writes the one the layout gives. Setters sync first, change their values, and
 * then sync the whole subtree through Changed. Sizes are not stored but derived from the parent
 * chain on demand, while walks down a subtree pass each parent's frame along.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ComponentScan.h"

namespace engine {

void RectTransform::Register() {
    RegisterComponent<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin_)
        .Field("anchorMax", &RectTransform::anchorMax_)
        .Field("pivot", &RectTransform::pivot_)
        .Field("sizeDelta", &RectTransform::sizeDelta_)
        .Field("anchoredPosition", &RectTransform::anchoredPosition_);
}

RectTransform* RectTransform::Of(const GameObject& object) {
    return object.GetComponent<RectTransform>();
}

RectTransform& RectTransform::Ensure(GameObject& object) {
    if (RectTransform* rt = Of(object)) return *rt;
    return *object.AddComponent<RectTransform>();
}

// Without a parent rectangle the frame is zero, so every anchor falls on the parent's origin and
// an element's size is just its sizeDelta.
RectTransform::ParentFrame RectTransform::FrameOf(const GameObject* parent) {
    if (parent == nullptr) return {};
    const RectTransform* rt = Of(*parent);
    if (rt == nullptr) return {};
    return {rt->Size(), rt->pivot_};
}

Vec2 RectTransform::AnchorReference(const ParentFrame& parent) const {
    // The parent's rectangle in its local space starts at −pivot × size.
    const Vec2 origin{-parent.pivot.x * parent.size.x, -parent.pivot.y * parent.size.y};
    const Vec2 lo{origin.x + anchorMin_.x * parent.size.x, origin.y + anchorMin_.y * parent.size.y};
    const Vec2 hi{origin.x + anchorMax_.x * parent.size.x, origin.y + anchorMax_.y * parent.size.y};
    // For a parent 200 wide with a centred pivot, anchors 0 and 1 lie at x = -100 and 100; a pivot
    // of 0.25 puts the reference at -50.
    return {Lerp(lo.x, hi.x, pivot_.x), Lerp(lo.y, hi.y, pivot_.y)};
}

Vec2 RectTransform::SizeIn(const ParentFrame& parent) const {
    return {parent.size.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
            parent.size.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
}

void RectTransform::Sync(const ParentFrame& parent) {
    GameObject& o = Object();
    const Vec3 local = o.LocalPosition();
    const Vec2 reference = AnchorReference(parent);
    // The exact comparison works because lastLocal_ holds the very values written last. Before the
    // first sync it holds nothing useful, so placed_ keeps the initial local position from
    // replacing anchoredPosition_.
    if (placed_ && (local.x != lastLocal_.x || local.y != lastLocal_.y)) {
        anchoredPosition_ = Vec2{local.x, local.y} - reference;  // moved from outside: adopt it
    }
    const Vec2 want = reference + anchoredPosition_;
    if (want.x != local.x || want.y != local.y) o.SetLocalPosition({want.x, want.y, local.z});
    lastLocal_ = want;
    placed_ = true;
}

void RectTransform::SyncChildren(GameObject& object, const ParentFrame& frame) {
    for (GameObject* child : object.Children()) {
        if (!child->ActiveSelf() && !child->IsTemplate()) continue;  // placed when it is enabled
        if (RectTransform* rt = Of(*child)) {
            rt->Sync(frame);
            SyncChildren(*child, {rt->SizeIn(frame), rt->pivot_});
        } else {
            // An object without a RectTransform passes on a zero frame, but the walk still reaches
            // the elements below it.
            SyncChildren(*child, {});
        }
    }
}

void RectTransform::SyncSelf() const {
    auto* self = const_cast<RectTransform*>(this);  // syncing is bookkeeping, not a change of value
    self->Sync(FrameOf(Object().Parent()));
}

void RectTransform::SyncSubtree() {
    const ParentFrame parent = FrameOf(Object().Parent());
    Sync(parent);
    SyncChildren(Object(), {SizeIn(parent), pivot_});
}

void RectTransform::Changed() {
    SyncSubtree();
}

Vec2 RectTransform::AnchoredPosition() const {
    SyncSelf();
    return anchoredPosition_;
}

void RectTransform::SetAnchorMin(Vec2 v) {
    // Any outside move must be adopted while the old anchors are still in force. Otherwise the
    // sync in Changed() would measure it against the new reference point. The other setters sync
    // first for the same reason.
    SyncSelf();
    anchorMin_ = v;
    Changed();
}

void RectTransform::SetAnchorMax(Vec2 v) {
    SyncSelf();
    anchorMax_ = v;
    Changed();
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    SyncSelf();
    anchorMin_ = min;
    anchorMax_ = max;
    Changed();
}

void RectTransform::SetPivot(Vec2 v) {
    SyncSelf();
    pivot_ = v;
    Changed();
}

void RectTransform::SetSizeDelta(Vec2 v) {
    SyncSelf();
    sizeDelta_ = v;
    Changed();
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
    // Without this, Changed() would take a pending outside move for the newer position and
    // overwrite v.
    SyncSelf();
    anchoredPosition_ = v;
    Changed();
}

void RectTransform::PlaceAt(Vec2 localPosition) {
    SyncSelf();
    const Vec2 wanted = localPosition - AnchorReference(FrameOf(Object().Parent()));
    // A layout pass calls this for each child, so a child already in place returns here and skips
    // the walk through its subtree.
    if (std::abs(wanted.x - anchoredPosition_.x) < 1e-4f &&
        std::abs(wanted.y - anchoredPosition_.y) < 1e-4f)
        return;
    anchoredPosition_ = wanted;
    Changed();
}

void RectTransform::StretchToParent() {
    SyncSelf();
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    sizeDelta_ = {0, 0};
    anchoredPosition_ = {0, 0};
    Changed();
}

void RectTransform::SetOffsets(Vec2 offsetMin, Vec2 offsetMax) {
    SyncSelf();
    sizeDelta_ = offsetMax - offsetMin;
    // With a centred pivot, offsets of 10 and -10 on an axis give a sizeDelta of -20 and an
    // anchored position of 10 - 20 × 0.5 = 0.
    anchoredPosition_ = {offsetMin.x + sizeDelta_.x * pivot_.x,
                         offsetMin.y + sizeDelta_.y * pivot_.y};
    Changed();
}

Vec2 RectTransform::Size() const {
    return SizeIn(FrameOf(Object().Parent()));
}

void RectTransform::SetSize(Vec2 size) {
    // What remains without sizeDelta is the part the anchors stretch: with 200 stretched, a width
    // of 150 needs a sizeDelta of -50.
    const Vec2 stretched = Size() - sizeDelta_;
    SetSizeDelta(size - stretched);
}

void RectTransform::SetWidth(float width) {
    SetSize({width, Size().y});
}
void RectTransform::SetHeight(float height) {
    SetSize({Size().x, height});
}

UIRect RectTransform::LocalRect() const {
    return LocalRectIn(FrameOf(Object().Parent()));
}

UIRect RectTransform::LocalRectIn(const ParentFrame& parent) const {
    const Vec2 s = SizeIn(parent);
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Canvas* RectTransform::GetCanvas() const {
    return Object().GetComponentInParent<Canvas>();
}

Affine2 RectTransform::LocalToCanvas() const {
    // Walk up to the canvas composing local transforms, syncing each level on the way so the
    // answer holds even between layout passes.
    Affine2 m;
    for (const GameObject* o = &Object(); o != nullptr; o = o->Parent()) {
        // Stops before the canvas's own transform is applied, so the result is in canvas space.
        // With no canvas above, the walk runs through the root object.
        if (ui_detail::Has<Canvas>(*o)) return m;
        if (const RectTransform* rt = Of(*o)) rt->SyncSelf();
        // Each parent's transform is multiplied on the left, so a point passes through the
        // element's own transform first and the outermost one last.
        m = Affine2::FromTRS(o->LocalPosition(), o->LocalRotation(), o->LocalScale()) * m;
    }
    return m;
}

Vec2 RectTransform::WindowToLocal(Vec2 windowPixels) const {
    const Canvas* canvas = GetCanvas();
    const Vec2 c = canvas ? canvas->WindowToCanvas(windowPixels) : windowPixels;
    const Vec3 p = LocalToCanvas().Inverse().Apply({c.x, c.y, 0});
    return {p.x, p.y};
}

Vec2 RectTransform::LocalToWindow(Vec2 local) const {
    const Vec3 c = LocalToCanvas().Apply({local.x, local.y, 0});
    const Canvas* canvas = GetCanvas();
    return canvas ? canvas->CanvasToWindow({c.x, c.y}) : Vec2{c.x, c.y};
}

bool RectTransform::ContainsWindowPoint(Vec2 windowPixels) const {
    // Testing in local space makes rotation and scale count; points on the edges are inside.
    return LocalRect().Contains(WindowToLocal(windowPixels));
}

// SyncChildren skips inactive children that are not templates, so their positions may be out of
// date until this runs.
void RectTransform::OnEnable() {
    // Coming back (or for the first time): take the place the current parent gives.
    SyncSubtree();
}

}  // namespace engine
