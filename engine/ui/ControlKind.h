#pragma once
// Finding controls by kind under an object: the object itself first, then its subtree depth
// first in child order, inactive objects included (a panel registers controls it shows later).
// Kinds are exact: Label does not match rich labels, InputField does not match rich input
// fields (their own kinds), so a panel can scan kind by kind in a fixed order.
//
// kDiscoveryOrder is the order panels scan in: button, toggle, slider, input field, rich input
// field, scroll view, drop-down, label, rich label, image. When one object carries several
// controls, the first kind in this order is the one a name-based registry keeps.

#include <array>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class GameObject;

enum class ControlKind {
    Button,
    Toggle,
    Slider,
    InputField,
    RichInputField,
    ScrollView,
    Dropdown,
    Label,
    RichLabel,
    Image,
};

inline constexpr std::array<ControlKind, 10> kDiscoveryOrder = {
    ControlKind::Button,     ControlKind::Toggle,         ControlKind::Slider,
    ControlKind::InputField, ControlKind::RichInputField, ControlKind::ScrollView,
    ControlKind::Dropdown,   ControlKind::Label,          ControlKind::RichLabel,
    ControlKind::Image,
};

// The registered type name of the kind ("Button", "RichLabel", ...).
std::string_view ControlKindName(ControlKind kind);
// The kind of a component, or false when it is none of them.
bool ControlKindOf(const Component& component, ControlKind& kind);
// Every control of exactly that kind at or under `root`, in hierarchy order, inactive included.
std::vector<Component*> FindControls(const GameObject& root, ControlKind kind);

}  // namespace engine
