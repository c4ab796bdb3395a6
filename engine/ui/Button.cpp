#include "engine/ui/Button.h"

#include "engine/ui/Graphic.h"

namespace engine {

void Button::Register() {
    auto r = RegisterComponent<Button>("Button");
    RegisterSelectableFields<Button>(r);
}

void Button::OnClick(const UIPointerEvent&) {
    onClick.Invoke();
}

}  // namespace engine
