/*
 * Turns points in design space into input events, and finds the points worth tapping. Down, Move,
 * Up and RightTap each round the point, convert it to window pixels and feed the world's Input;
 * Tap is Down followed by Up. Control and Tappable test the rounded point itself, so the spot they
 * approve is the spot a later Tap hits. Their answer holds for the moment of asking, so it should
 * be used before the scene changes.
 */
#include "game/bot/BotPointer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/PointerRouter.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ScreenView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace game {
namespace {

// The walk starts at the object itself, so an object counts as within itself. A null start, such
// as a raycast that hit nothing, gives false.
bool Within(const engine::GameObject* o, const engine::GameObject& ancestor) {
    for (; o != nullptr; o = o->Parent()) {
        if (o == &ancestor) return true;
    }
    return false;
}

// The far edges are excluded: in a width of 1920, x = 1919 is inside and 1920 is not. Callers
// round first, so 1919.6 becomes 1920 and is refused.
bool InsideDesign(engine::Vec2 p) {
    return p.x >= 0.0f && p.y >= 0.0f && p.x < engine::ScreenView::kDesignWidth &&
           p.y < engine::ScreenView::kDesignHeight;
}

}  // namespace

// Rounding a whole number changes nothing, so points from Control or Tappable pass through Down
// and Up unaltered.
engine::Vec2 BotPointer::Rounded(engine::Vec2 design) {
    return {std::round(design.x), std::round(design.y)};
}

// Press and release are fed back to back at one point with no move between; a drag has to call
// Down, Move and Up itself.
void BotPointer::Tap(engine::Vec2 design) {
    Down(design);
    Up(design);
}

void BotPointer::Down(engine::Vec2 design) {
    const engine::Vec2 at = engine::ScreenView::Of(world_).DesignToWindow(Rounded(design));
    engine::Input::Of(world_).FeedPointerButton(0, true, at);
}

void BotPointer::Move(engine::Vec2 design) {
    const engine::Vec2 at = engine::ScreenView::Of(world_).DesignToWindow(Rounded(design));
    engine::Input::Of(world_).FeedPointerMove(at);
}

void BotPointer::Up(engine::Vec2 design) {
    const engine::Vec2 at = engine::ScreenView::Of(world_).DesignToWindow(Rounded(design));
    engine::Input::Of(world_).FeedPointerButton(0, false, at);
}

// Button 1 is the right one, where Down and Up use button 0.
void BotPointer::RightTap(engine::Vec2 design) {
    const engine::Vec2 at = engine::ScreenView::Of(world_).DesignToWindow(Rounded(design));
    engine::Input& input = engine::Input::Of(world_);
    input.FeedPointerButton(1, true, at);
    input.FeedPointerButton(1, false, at);
}

void BotPointer::Type(std::string_view utf8) {
    engine::Input::Of(world_).FeedText(utf8);
}

std::optional<engine::Vec2> BotPointer::Control(const engine::GameObject& control) const {
    if (!control.ActiveInHierarchy()) return std::nullopt;
    engine::RectTransform* rect = engine::RectTransform::Of(control);
    if (rect == nullptr) return std::nullopt;
    const engine::ScreenView& view = engine::ScreenView::Of(world_);
    // The centre is taken from the local rectangle and then converted, so it is the visible middle
    // wherever the control's pivot lies.
    const engine::Vec2 window = rect->LocalToWindow(rect->LocalRect().Center());
    const engine::Vec2 design = Rounded(view.WindowToDesign(window));
    if (!InsideDesign(design)) return std::nullopt;
    const engine::UISystem::Hit hit =
        engine::UISystem::Of(world_).Raycast(view.DesignToWindow(design));
    // Hitting a child, such as a button's label, counts as hitting the control; an element from
    // elsewhere lying on top makes the answer empty.
    if (!Within(hit.object, control)) return std::nullopt;
    return design;
}

// Without a main camera there is no projection, and the result is empty just as for a point
// outside the view.
std::optional<engine::Vec2> BotPointer::OnScreen(engine::Vec3 world) const {
    const engine::Camera* camera = engine::Camera::Main(world_);
    if (camera == nullptr) return std::nullopt;
    const engine::Vec2 design = Rounded(camera->WorldToDesign(world));
    if (!InsideDesign(design)) return std::nullopt;
    return design;
}

bool BotPointer::CoveredByUi(engine::Vec2 design) const {
    const engine::Vec2 window = engine::ScreenView::Of(world_).DesignToWindow(design);
    return engine::UISystem::Of(world_).Raycast(window).object != nullptr;
}

std::optional<engine::Vec2> BotPointer::Tappable(const engine::GameObject& object) const {
    if (!object.ActiveInHierarchy()) return std::nullopt;
    // The object's own position serves only when it has no box collider; with one, the middle of
    // its bounds is used, which may lie away from the position.
    engine::Vec3 centre = object.Position();
    if (const auto* box = object.GetComponent<engine::BoxCollider2D>()) {
        const auto bounds = box->WorldBounds();
        centre = {(bounds.minX + bounds.maxX) * 0.5f, (bounds.minY + bounds.maxY) * 0.5f, 0.0f};
    }
    const auto design = OnScreen(centre);
    if (!design) return std::nullopt;
    // The UI is asked first because the router's target alone would not show that a UI element
    // takes the tap.
    if (CoveredByUi(*design)) return std::nullopt;
    const engine::Vec2 window = engine::ScreenView::Of(world_).DesignToWindow(*design);
    engine::GameObject* target = engine::PointerRouter::Of(world_).TargetAt(window);
    // The test runs the other way round from Control: here the target may be the object or one of
    // its ancestors, not a child.
    if (target == nullptr || !(target == &object || Within(&object, *target))) return std::nullopt;
    return design;
}

}  // namespace game
