/*
 * Keeps a chosen index within the options and builds a temporary list on the canvas to change it.
 * A click toggles between Show and Hide; an item's click closes the list and passes its index to
 * SetValue, which updates the caption before it notifies listeners. The two references in list_
 * are the whole open state: Show fills them, Hide clears them, and IsExpanded reads one of them.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/PointerCallbacks.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"

namespace engine {

void Dropdown::Register() {
    auto r = RegisterComponent<Dropdown>("Dropdown");
    RegisterSelectableFields<Dropdown>(r);
    r.Field("options", &Dropdown::options)
        .Field("value", &Dropdown::value_)
        .Field("captionText", &Dropdown::captionText)
        .Field("itemHeight", &Dropdown::itemHeight)
        .Field("listColor", &Dropdown::listColor)
        .Field("itemColor", &Dropdown::itemColor)
        .Field("chosenItemColor", &Dropdown::chosenItemColor)
        .Field("itemTextColor", &Dropdown::itemTextColor);
}

int Dropdown::Clamped(int index) const {
    // With no options the index is 0, although no option 0 exists, so users of the index must
    // check for empty options first.
    if (options.empty()) return 0;
    return std::clamp(index, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::SetValue(int index) {
    const int old = value_;
    SetValueWithoutNotify(index);
    // Compares after clamping: with three options and value 2, SetValue(9) clamps back to 2 and
    // raises no event.
    if (value_ != old) onValueChanged.Invoke(value_);
}

void Dropdown::SetValueWithoutNotify(int index) {
    value_ = Clamped(index);
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    if (Label* caption = captionText.Get()) {
        // options is public and may have shrunk since value_ was set, so the index is clamped
        // again before it is used.
        caption->text =
            options.empty() ? std::string() : options[static_cast<size_t>(Clamped(value_))];
    }
}

void Dropdown::Show() {
    if (IsExpanded() || options.empty()) return;
    Canvas* canvas = Object().GetComponentInParent<Canvas>();
    if (canvas == nullptr) return;
    GameObject& root = canvas->Object();
    RectTransform& own = RectTransform::Ensure(Object());

    // The control's corners in canvas space.
    const UIRect r = own.LocalRect();
    // The list will be a child of the canvas, not of this control, so position and size are taken
    // in canvas space.
    const Affine2 m = own.LocalToCanvas();
    const Vec3 lowerLeft = m.Apply({r.x, r.y, 0});
    const Vec3 upperRight = m.Apply({r.x + r.width, r.y + r.height, 0});
    const float width = upperRight.x - lowerLeft.x;
    const float rowHeight = itemHeight > 0 ? itemHeight : upperRight.y - lowerLeft.y;
    const float height = rowHeight * static_cast<float>(options.size());
    const float canvasBottom = -canvas->referenceResolution.y * 0.5f;
    // On a 1080-unit canvas the bottom is -540. With the control's lower edge at -400 and rows of
    // 40, three options reach -520 and open below; four would reach -560 and open above.
    const bool below = lowerLeft.y - height >= canvasBottom;

    // The callbacks hold a Ref instead of a raw pointer, so a click after the dropdown is gone
    // does nothing.
    const Ref<Dropdown> self(this);
    // Created before the list: later children are drawn on top, so the list stays above the
    // blocker and gets its own clicks.
    Image* blocker = UIFactory::CreateImage(root, "Blocker");
    RectTransform::Ensure(blocker->Object()).StretchToParent();
    blocker->color = Color::Clear();
    PointerCallbacks::On(blocker->Object())
        .Add(UIPointerEventKind::Click, [self](const UIPointerEvent&) {
            if (Dropdown* d = self.Get()) d->Hide();
        });

    Image* list = UIFactory::CreateImage(root, "Dropdown List", {width, height});
    list->color = listColor;
    RectTransform& listRect = RectTransform::Ensure(list->Object());
    // The pivot sits on the edge that touches the control, so the list grows away from it: down
    // from the lower edge or up from the upper one.
    listRect.SetPivot({0, below ? 1.0f : 0.0f});
    listRect.SetAnchoredPosition({lowerLeft.x, below ? lowerLeft.y : upperRight.y});

    Label* caption = captionText.Get();
    for (size_t i = 0; i < options.size(); ++i) {
        Button* item =
            UIFactory::CreateButton(list->Object(), "Item " + std::to_string(i) + ": " + options[i],
                                    options[i], {width, rowHeight});
        RectTransform& itemRect = RectTransform::Ensure(item->Object());
        itemRect.SetAnchors({0, 1}, {1, 1});
        itemRect.SetPivot({0.5f, 1});
        // Row i hangs below the list's top edge: with rows of 40, row 2 spans -80 to -120.
        // Anchored to both sides, it takes the list's width.
        itemRect.SetOffsets({0, -rowHeight * static_cast<float>(i + 1)},
                            {0, -rowHeight * static_cast<float>(i)});
        if (auto* image = item->Object().GetComponent<Image>()) {
            image->color = static_cast<int>(i) == value_ ? chosenItemColor : itemColor;
        }
        if (GameObject* text = item->Object().FindChild("Text")) {
            text->SetName("Item Label");
            if (auto* label = text->GetComponent<Label>()) {
                label->alignment = TextAnchor::MiddleLeft;
                label->color = itemTextColor;
                if (caption != nullptr) label->fontSize = caption->fontSize;
                RectTransform::Ensure(*text).SetOffsets({10, 0}, {-10, 0});
            }
        }
        const int index = static_cast<int>(i);
        item->onClick.AddListener([self, index] {
            if (Dropdown* d = self.Get()) {
                // Closing comes first, so listeners of onValueChanged already see the dropdown
                // collapsed.
                d->Hide();
                d->SetValue(index);
            }
        });
    }
    list_.blocker = &blocker->Object();
    list_.list = &list->Object();
}

// Harmless when already closed. Clearing both references makes IsExpanded false at once, whenever
// the objects themselves are destroyed.
void Dropdown::Hide() {
    for (ObjectRef* ref : {&list_.list, &list_.blocker}) {
        if (GameObject* o = ref->Get()) {
            o->SetActive(false);  // gone from the screen and the pointer at once
            GetWorld().Destroy(o);
        }
        *ref = nullptr;
    }
}

void Dropdown::OnEnable() {
    Selectable::OnEnable();
    // value_ and options are registered as separate fields and may disagree, so the index is
    // brought into range here, without an event.
    value_ = Clamped(value_);
    RefreshShownValue();
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    Hide();
}

void Dropdown::OnClick(const UIPointerEvent&) {
    if (IsExpanded()) {
        Hide();
    } else {
        Show();
    }
}

}  // namespace engine
