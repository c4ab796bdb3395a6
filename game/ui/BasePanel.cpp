/*
 * Awake scans the panel's controls, keeps the first one found under a name and connects buttons,
 * sliders and toggles to the panel's virtual handlers. Derived panels react by overriding a
 * handler and comparing the name it receives, and they fetch controls from the same map through
 * GetControl. The map is filled in Awake, so a lookup before that finds nothing.
 */
#include "game/ui/BasePanel.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/ControlKind.h"
#include "engine/ui/RichLabel.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/audio/MusicMgr.h"

namespace game {

const std::vector<std::string>& BasePanel::defaultNameList() {
    static const std::vector<std::string> names = {
        "Image",
        engine::RichLabel::kDefaultName,  // "Text"
        "RawImage",
        "Background",
        "Checkmark",
        "Label",
        "Text (Legacy)",
        "Arrow",
        "Placeholder",
        "Fill",
        "Handle",
        "Viewport",
        "Scrollbar Horizontal",
        "Scrollbar Vertical",
    };
    return names;
}

void BasePanel::Awake() {
    DiscoverControls();
}

void BasePanel::DiscoverControls() {
    const auto& skip = defaultNameList();
    for (const engine::ControlKind kind : engine::kDiscoveryOrder) {
        for (engine::Component* control : engine::FindControls(Object(), kind)) {
            const std::string& name = control->Object().Name();
            // Skipping here also skips the wiring below, so of two buttons with one name only the
            // first reports its clicks.
            if (controlDic.contains(name)) continue;
            if (std::find(skip.begin(), skip.end(), name) != skip.end()) continue;
            controlDic.emplace(name, engine::Ref<engine::Component>(control));
            // The listeners are closures over this panel; the controls die with it (they are
            // its children), so they never call into a destroyed panel.
            switch (kind) {
                case engine::ControlKind::Button:
                    // The cast is unchecked and relies on FindControls returning controls of the
                    // kind asked for. The closure copies the name, so renaming the object later
                    // changes neither the map key nor what the handler receives.
                    static_cast<engine::Button*>(control)->onClick.AddListener(
                        [this, name] { ClickBtn(name); });
                    break;
                case engine::ControlKind::Slider:
                    static_cast<engine::Slider*>(control)->onValueChanged.AddListener(
                        [this, name](float value) { SliderValueChange(name, value); });
                    break;
                case engine::ControlKind::Toggle:
                    static_cast<engine::Toggle*>(control)->onValueChanged.AddListener(
                        [this, name](bool value) { ToggleValueChange(name, value); });
                    break;
                // The other kinds are registered for lookup only and report nothing to the panel.
                default:
                    break;
            }
        }
    }
}

void BasePanel::ClickBtn(const std::string&) {
    // Plays for any button, including one whose name the derived panel does not handle.
    MusicMgr::Instance().PlaySound("buttonclick.ogg", false, true);
}

void BasePanel::SliderValueChange(const std::string&, float) {}

void BasePanel::ToggleValueChange(const std::string&, bool) {}

}  // namespace game
