/*
 * Keeps an on/off state and shows it through the alpha of a graphic; clicks and submits both flip
 * it through SetIsOn, while LateUpdate keeps reapplying the alpha.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"

namespace engine {

void Toggle::Register() {
    auto r = RegisterComponent<Toggle>("Toggle");
    RegisterSelectableFields<Toggle>(r);
    r.Field("isOn", &Toggle::isOn).Field("graphic", &Toggle::graphic);
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn) return;
    // State and graphic change before the listeners run, so a listener that reads IsOn sees the
    // new value.
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(isOn);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn = on;
    ShowGraphic();
}

void Toggle::ShowGraphic() const {
    if (Graphic* g = graphic.Get()) {
        Color t = g->Tint();
        t.a = isOn ? 1.0f : 0.0f;
        g->SetTint(t);
    }
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowGraphic();
}

// isOn is a public field: follow it even when it was set directly.
void Toggle::LateUpdate() {
    Selectable::LateUpdate();
    ShowGraphic();
}

bool Toggle::OnSubmit() {
    SetIsOn(!isOn);
    return true;
}

void Toggle::OnClick(const UIPointerEvent&) {
    SetIsOn(!isOn);
}

}  // namespace engine
