#pragma once
// A control that is clicked: onClick runs when a press and a release on it make a click (see
// engine/ui/UIInputDispatcher.h) and it is interactable.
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

protected:
    void OnClick(const UIPointerEvent& event) override;
};

}  // namespace engine
