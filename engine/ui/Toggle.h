#pragma once
// An on/off control: a click flips isOn; onValueChanged(bool) runs on every change made by a
// click or by SetIsOn. Its `graphic` (the check mark) is shown while it is on.
//
// Parts made by UIFactory::CreateToggle: "Background" (Image, the target graphic) holding
// "Checkmark" (Image, the graphic), and "Label" (RichLabel).

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Graphic;

class Toggle : public Selectable {
public:
    static void Register();

    bool isOn = true;
    Ref<Graphic> graphic;
    UIEvent<bool> onValueChanged;

    bool IsOn() const { return isOn; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnEnable() override;
    void LateUpdate() override;

protected:
    void OnClick(const UIPointerEvent& event) override;
    bool OnSubmit() override;

private:
    void ShowGraphic() const;
};

}  // namespace engine
