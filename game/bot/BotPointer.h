#pragma once
// The bot's hand and eyes on the screen. Its hand: pointer events and typed text, in the
// 1920×1080 design space, fed to the world's Input exactly as the --input script player feeds
// its events (converted to window pixels by the ScreenView), so they reach buttons, cards and suns
// through the same routing a player's touches take, and an input recorder hears them like any
// other. Its eyes: where on the screen a control or a tappable object is, and whether a tap there
// would reach it now (nothing drawn over it, nothing in the UI in front of a world object).
//
// Points are rounded to whole design pixels: records read better, and no target is that small.

#include <optional>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

class BotPointer {
public:
    explicit BotPointer(engine::World& world) : world_(world) {}

    void Tap(engine::Vec2 design);
    void Down(engine::Vec2 design);
    void Move(engine::Vec2 design);
    void Up(engine::Vec2 design);
    void RightTap(engine::Vec2 design);
    void Type(std::string_view utf8);

    // The design-space centre of a UI control when a tap there would reach it: the control is
    // active, inside the view, and the top-most UI element under that point is the control or
    // one of its children. Nothing otherwise.
    std::optional<engine::Vec2> Control(const engine::GameObject& control) const;
    // The design-space centre of a world object's collider when a tap there would reach it: the
    // point is on screen, the UI does not cover it and the pointer's target there is the object
    // (or the object is the listener its target reports to). Nothing otherwise.
    std::optional<engine::Vec2> Tappable(const engine::GameObject& object) const;
    // Where a world point is on the screen (the main camera's view), in design pixels.
    std::optional<engine::Vec2> OnScreen(engine::Vec3 world) const;
    // Whether a UI element lies under a design point (a tap there is the UI's).
    bool CoveredByUi(engine::Vec2 design) const;

    static engine::Vec2 Rounded(engine::Vec2 design);

private:
    engine::World& world_;
};

}  // namespace game
