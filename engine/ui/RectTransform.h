#pragma once
// The layout of a UI element: a rectangle placed relative to its parent's rectangle by anchors,
// an anchored position, a size and a pivot. Every object under a canvas that takes part in layout
// carries one (graphics and controls need it; an object without one counts as an empty rectangle
// at its own origin).
//
// Coordinates are UI units of the canvas (reference pixels: 1920×1080 on the standard canvas),
// x to the right, y UP, each element's local origin at its pivot. So a child with the default
// centred anchors under a centred parent has local position == anchored position, and the canvas
// origin is the centre of the screen.
//
//   anchorMin, anchorMax   fractions of the parent's rectangle (0,0 = its bottom-left corner,
//                          1,1 = its top-right); equal values pin the element to one point,
//                          different values stretch it with the parent
//   pivot                  fraction of this element's own rectangle that is its origin
//   anchoredPosition       where the pivot sits relative to the anchor reference point (the
//                          anchors' point interpolated by the pivot)
//   sizeDelta              size minus the stretched part: size = parentSize × (anchorMax −
//                          anchorMin) + sizeDelta (for pinned anchors, simply the size)
//
// Who holds the position. The RectTransform's anchoredPosition is the truth, and the object's
// local position (GameObject::LocalPosition, x and y) is derived from it so that tweens, parent
// changes and world-space queries keep working on UI objects. The two are kept in step in both
// directions: setters here write the local position at once (and re-place the children when this
// rectangle changes); a local position changed from outside (a LocalMove tween, SetParent keeping
// the world position, SetLocalPosition) is adopted as the new anchored position at the next sync.
// Syncs happen on every getter and setter here, when the element is enabled, and in the canvas's
// layout pass at the start of the frame's input phase and before the UI is drawn. The local z,
// rotation and scale are left to the object's transform (scale and rotation apply to drawing and
// hit testing). An element whose first sync has not happened yet (a template) takes its place
// from anchoredPosition, not from the object's "position" attribute.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas;

// An axis-aligned rectangle: min corner and size.
struct UIRect {
    float x = 0, y = 0, width = 0, height = 0;
    Vec2 Min() const { return {x, y}; }
    Vec2 Max() const { return {x + width, y + height}; }
    Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vec2 p) const {
        return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
    }
    bool operator==(const UIRect&) const = default;
};

class RectTransform : public Component {
public:
    static void Register();
    // The object's RectTransform, or nullptr.
    static RectTransform* Of(const GameObject& object);
    // The object's RectTransform, added with defaults when it has none.
    static RectTransform& Ensure(GameObject& object);

    Vec2 AnchorMin() const { return anchorMin_; }
    Vec2 AnchorMax() const { return anchorMax_; }
    Vec2 Pivot() const { return pivot_; }
    Vec2 SizeDelta() const { return sizeDelta_; }
    Vec2 AnchoredPosition() const;
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 v);
    void SetSizeDelta(Vec2 v);
    void SetAnchoredPosition(Vec2 v);
    // Sets the anchored position that puts the pivot at `localPosition` in the parent's space
    // (what layout groups use); nothing changes when it is there already.
    void PlaceAt(Vec2 localPosition);
    // Stretch to the parent's whole rectangle (anchors 0..1, no size delta, centred).
    void StretchToParent();
    // Sets the distances of the rectangle's lower-left and upper-right corners from their
    // anchors (offsetMin, offsetMax), keeping anchors and pivot: with anchors 0..1 an inset of
    // 10 on every side is SetOffsets({10, 10}, {-10, -10}).
    void SetOffsets(Vec2 offsetMin, Vec2 offsetMax);

    // The rectangle's size in UI units (what anchors and sizeDelta give).
    Vec2 Size() const;
    // Sets the size keeping the anchors (the sizeDelta absorbs the difference).
    void SetSize(Vec2 size);
    void SetWidth(float width);
    void SetHeight(float height);
    // The rectangle in this element's local space (origin at the pivot).
    UIRect LocalRect() const;

    // What a child's rectangle depends on of its parent's: the parent's size and pivot (both zero
    // for a parent that takes no part in layout, or none). LocalRect asks the parent for its size,
    // which asks its own parent, up to the canvas; a walk down a subtree carries the frames down
    // instead: FrameOf(the subtree root's parent) first, then FrameForChildren of each element.
    struct ParentFrame {
        Vec2 size;
        Vec2 pivot;
    };
    static ParentFrame FrameOf(const GameObject* parent);
    // The frame this element gives its children, and its rectangle, under a parent of `parent`.
    ParentFrame FrameForChildren(const ParentFrame& parent) const {
        return {SizeIn(parent), pivot_};
    }
    UIRect LocalRectIn(const ParentFrame& parent) const;

    // The canvas this element belongs to (nearest Canvas above or on it), or nullptr.
    Canvas* GetCanvas() const;
    // Converts between window pixels and this element's local space (through the canvas and the
    // object transforms, rotation and scale included). Without a canvas, window = canvas units.
    Vec2 WindowToLocal(Vec2 windowPixels) const;
    Vec2 LocalToWindow(Vec2 local) const;
    // This element's local space → canvas space (UI units, canvas origin at its centre).
    Affine2 LocalToCanvas() const;
    // True when the window point lies inside the rectangle.
    bool ContainsWindowPoint(Vec2 windowPixels) const;

    // Re-places this element from its anchored position (adopting an outside move first), then
    // its active children. Called by the layout pass; public for callers that need positions now.
    void SyncSubtree();

    void OnEnable() override;

private:
    friend class Canvas;
    friend class UISystem;
    // The anchor reference point in the parent's local space.
    Vec2 AnchorReference(const ParentFrame& parent) const;
    Vec2 SizeIn(const ParentFrame& parent) const;
    void Sync(const ParentFrame& parent);
    static void SyncChildren(GameObject& object, const ParentFrame& frame);
    void SyncSelf() const;
    void Changed();  // a layout value changed: re-place this element and its children

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100.0f, 100.0f};
    Vec2 anchoredPosition_;
    Vec2 lastLocal_;       // the local x/y this element wrote last: anything else came from outside
    bool placed_ = false;  // lastLocal_ is meaningful
};

}  // namespace engine
