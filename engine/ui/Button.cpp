/*
 * A pointer click and a keyboard submit both end in the same onClick event, so listeners cannot
 * tell them apart.
 */
#include "engine/ui/Button.h"

#include "engine/ui/Graphic.h"

namespace engine {

void Button::Register() {
    auto r = RegisterComponent<Button>("Button");
    RegisterSelectableFields<Button>(r);
    r.Field("isDefault", &Button::isDefault);
}

void Button::OnClick(const UIPointerEvent&) {
    onClick.Invoke();
}

bool Button::OnSubmit() {
    onClick.Invoke();
    return true;
}

}  // namespace engine
