/*
 * Sorts components into control kinds by their dynamic type and collects those of one kind under
 * an object. FindControls asks ControlKindOf about each component in the subtree, so the order of
 * the type tests there decides what a search returns.
 */
#include "engine/ui/ControlKind.h"

#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/RichInputField.h"
#include "engine/ui/RichLabel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace engine {

std::string_view ControlKindName(ControlKind kind) {
    switch (kind) {
        case ControlKind::Button:
            return "Button";
        case ControlKind::Toggle:
            return "Toggle";
        case ControlKind::Slider:
            return "Slider";
        case ControlKind::InputField:
            return "InputField";
        case ControlKind::RichInputField:
            return "RichInputField";
        case ControlKind::ScrollView:
            return "ScrollView";
        case ControlKind::Dropdown:
            return "Dropdown";
        case ControlKind::Label:
            return "Label";
        case ControlKind::RichLabel:
            return "RichLabel";
        case ControlKind::Image:
            return "Image";
    }
    // Reached only by a value outside the enumerators. Without a default case, compilers that
    // check enum switches can point out a new kind that has no name yet.
    return {};
}

// Each test assigns the kind and then returns true through the comma operator. When none matches,
// the caller's variable is left unwritten.
bool ControlKindOf(const Component& c, ControlKind& kind) {
    // Most derived first: a rich label is a label, but not of the Label kind.
    if (dynamic_cast<const RichInputField*>(&c)) return kind = ControlKind::RichInputField, true;
    // A new control type that derives from a listed one must be tested before its base, or it is
    // reported as the base kind.
    if (dynamic_cast<const InputField*>(&c)) return kind = ControlKind::InputField, true;
    if (dynamic_cast<const RichLabel*>(&c)) return kind = ControlKind::RichLabel, true;
    if (dynamic_cast<const Label*>(&c)) return kind = ControlKind::Label, true;
    if (dynamic_cast<const Button*>(&c)) return kind = ControlKind::Button, true;
    if (dynamic_cast<const Toggle*>(&c)) return kind = ControlKind::Toggle, true;
    if (dynamic_cast<const Slider*>(&c)) return kind = ControlKind::Slider, true;
    if (dynamic_cast<const ScrollView*>(&c)) return kind = ControlKind::ScrollView, true;
    if (dynamic_cast<const Dropdown*>(&c)) return kind = ControlKind::Dropdown, true;
    if (dynamic_cast<const Image*>(&c)) return kind = ControlKind::Image, true;
    return false;
}

std::vector<Component*> FindControls(const GameObject& root, ControlKind kind) {
    std::vector<Component*> out;
    for (Component* c : root.GetComponentsInChildren<Component>(true)) {
        ControlKind k;
        // k has no initial value; the && reads it only after ControlKindOf has set it. Components
        // are judged one by one, so an object with a Button and an Image is found under both
        // kinds.
        if (ControlKindOf(*c, k) && k == kind) out.push_back(c);
    }
    return out;
}

}  // namespace engine
