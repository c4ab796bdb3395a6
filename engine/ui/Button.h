#pragma once
// A control that is clicked: onClick runs when a press and a release on it make a click (see
// engine/ui/UIInputDispatcher.h) and it is interactable, or when Return or Space is pressed
// while it has the keyboard focus. A default button (isDefault) is clicked by Return when no
// other button has the keyboard focus (a dialog's OK: Return in its text field confirms it).
//
// Parts made by UIFactory::CreateButton: the button's own Image (its target graphic) and a
// child "Text" (RichLabel) with the caption.

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Button : public Selectable {
public:
    static void Register();

    UIEvent<> onClick;
    bool isDefault = false;

protected:
    void OnClick(const UIPointerEvent& event) override;
    bool OnSubmit() override;
};

}  // namespace engine
