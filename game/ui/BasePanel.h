#pragma once
// Base of every panel: a component on the root of a UI template. When the panel is created it
// registers its named controls by object name, scanning kind by kind (button, toggle, slider,
// input field, rich input field, scroll view, drop-down, label, rich label, image), the panel's
// own object first and then its subtree depth first, inactive objects included. A name is kept
// by the first control found with it, so an object with a button and an image is registered as
// the button; the toolkit's default part names (defaultNameList) are never registered. Buttons,
// sliders and toggles report to ClickBtn, SliderValueChange and ToggleValueChange.
//
//   auto* ok = GetControl<engine::Button>("btnOK");   // nullptr (and an error logged) if absent
//
// UIMgr calls ShowMe each time the panel is shown and HideMe each time it is hidden or destroyed
// through it. Every ClickBtn override calls the base first: it plays the click sound.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "game/core/BaseEventMono.h"
#include "game/core/TypeName.h"

namespace game {

class BasePanel : public BaseEventMono {
public:
    BasePanel() = default;
    // A copy discovers its own controls when it is created.
    BasePanel(const BasePanel& other) : BaseEventMono(other) {}

    // Object names the UI toolkit gives to the inner parts of its composite controls.
    static const std::vector<std::string>& defaultNameList();

    template <class T>
    T* GetControl(std::string_view name) const;

    virtual void ShowMe() = 0;
    virtual void HideMe() = 0;

    // The creation step: control discovery. Panels that extend it call the base first.
    void Awake() override;

    // For tests and tools: the registered names and controls.
    const std::map<std::string, engine::Ref<engine::Component>, std::less<>>& Controls() const {
        return controlDic;
    }

protected:
    virtual void ClickBtn(const std::string& btnName);
    virtual void SliderValueChange(const std::string& sliderName, float value);
    virtual void ToggleValueChange(const std::string& name, bool value);

private:
    void DiscoverControls();

    std::map<std::string, engine::Ref<engine::Component>, std::less<>> controlDic;
};

template <class T>
T* BasePanel::GetControl(std::string_view name) const {
    auto it = controlDic.find(name);
    if (it == controlDic.end()) {
        engine::Log::Error("不存在对应名字" + std::string(name) + "的组件");
        return nullptr;
    }
    T* typed = dynamic_cast<T*>(it->second.Get());
    if (typed == nullptr) {
        engine::Log::Error("不存在对应名字" + std::string(name) + "类型为" + TypeName<T>() +
                           "的组件");
    }
    return typed;
}

}  // namespace game
