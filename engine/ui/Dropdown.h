#pragma once
// A choice among text options. A click opens the list of options under the control (above it
// when there is no room below), on top of everything on its canvas, with a transparent blocker
// over the rest of the canvas; a click on an option chooses it and closes the list, a click on
// the blocker (anywhere else) only closes it. onValueChanged(index) runs when the chosen index
// changes (by the list or SetValue). The caption label shows the chosen option.
//
// Parts made by UIFactory::CreateDropdown: the control's own Image (target graphic), a child
// "Label" (RichLabel, the caption) and a child "Arrow" (Image). The open list is built on the
// canvas as "Blocker" and "Dropdown List", which holds one "Item <i>: <option>" button per
// option with its "Item Label"; they are destroyed when the list closes.

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Label;

class Dropdown : public Selectable {
public:
    static void Register();

    std::vector<std::string> options;
    Ref<Label> captionText;
    float itemHeight = 0.0f;  // UI units; 0: the control's own height
    Color listColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color itemColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color chosenItemColor{0.85f, 0.9f, 1.0f, 1.0f};
    Color itemTextColor{0.2f, 0.2f, 0.2f, 1.0f};
    UIEvent<int> onValueChanged;

    int Value() const { return value_; }
    void SetValue(int index);
    void SetValueWithoutNotify(int index);
    void RefreshShownValue();

    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(list_.list); }
    GameObject* ListObject() const { return list_.list.Get(); }

    void OnEnable() override;
    void OnDisable() override;

protected:
    void OnClick(const UIPointerEvent& event) override;

private:
    int Clamped(int index) const;

    int value_ = 0;
    // The open list: a copy of the control starts closed.
    struct OpenList {
        ObjectRef list;
        ObjectRef blocker;
        OpenList() = default;
        OpenList(const OpenList&) {}
        OpenList& operator=(const OpenList&) { return *this; }
    };
    OpenList list_;
};

}  // namespace engine
