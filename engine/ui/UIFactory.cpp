/*
 * Assembles UI controls as trees of objects, components and references between them. CreateElement
 * makes the object and its RectTransform, the image and label builders add one component to that,
 * and the larger controls combine these with anchors and offsets. Parts must exist before they are
 * wired to the control, so the wiring comes near the end of a builder. Slider and drop-down also
 * need a final refresh once their parts are known.
 */
#include "engine/ui/UIFactory.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichInputField.h"
#include "engine/ui/RichLabel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIInputDispatcher.h"

namespace engine {
namespace {

// Offsets are insets from the parent's edges: {10, 6} and {-10, -7} leave 10 units left and right,
// 6 at the bottom and 7 at the top. The defaults fill the parent exactly.
RectTransform& Stretch(GameObject& o, Vec2 offsetMin = {}, Vec2 offsetMax = {}) {
    RectTransform& rt = RectTransform::Ensure(o);
    rt.SetAnchors({0, 0}, {1, 1});
    rt.SetOffsets(offsetMin, offsetMax);
    return rt;
}

template <class T>
T* Add(GameObject& o) {
    return o.AddComponent<T>();
}

}  // namespace

Canvas* UIFactory::CreateCanvas(World& world, const std::vector<std::string>& layers,
                                std::string name) {
    GameObject* o = world.CreateObject(std::move(name));
    RectTransform::Ensure(*o);
    Canvas* canvas = Add<Canvas>(*o);
    for (const std::string& layer : layers)
        canvas->CreateLayer(layer);
    return canvas;
}

// This object gets no parent and no RectTransform: it handles input and has no place in the
// layout.
UIInputDispatcher* UIFactory::CreateDispatcher(World& world, std::string name) {
    return Add<UIInputDispatcher>(*world.CreateObject(std::move(name)));
}

GameObject* UIFactory::CreateElement(GameObject& parent, std::string name, Vec2 size) {
    GameObject* o = parent.GetWorld().CreateObject(std::move(name), &parent);
    RectTransform::Ensure(*o).SetSizeDelta(size);
    return o;
}

Image* UIFactory::CreateImage(GameObject& parent, std::string name, Vec2 size) {
    return Add<Image>(*CreateElement(parent, std::move(name), size));
}

Label* UIFactory::CreateLabel(GameObject& parent, std::string text, std::string name, Vec2 size) {
    Label* label = Add<Label>(*CreateElement(parent, std::move(name), size));
    label->text = std::move(text);
    label->fontSize = 24.0f;
    label->color = kTextColor;
    return label;
}

RichLabel* UIFactory::CreateRichLabel(GameObject& parent, std::string text, std::string name,
                                      Vec2 size) {
    RichLabel* label = Add<RichLabel>(*CreateElement(parent, std::move(name), size));
    label->text = std::move(text);
    label->fontSize = 24.0f;
    label->color = kTextColor;
    return label;
}

Button* UIFactory::CreateButton(GameObject& parent, std::string name, std::string caption,
                                Vec2 size) {
    GameObject* o = CreateElement(parent, std::move(name), size);
    Image* image = Add<Image>(*o);
    Button* button = Add<Button>(*o);
    button->targetGraphic = image;
    RichLabel* text = CreateRichLabel(*o, std::move(caption), RichLabel::kDefaultName);
    // The caption follows the button's size, replacing the default label size it was created with.
    Stretch(text->Object());
    return button;
}

Toggle* UIFactory::CreateToggle(GameObject& parent, std::string name, std::string caption,
                                Vec2 size) {
    GameObject* o = CreateElement(parent, std::move(name), size);
    Toggle* toggle = Add<Toggle>(*o);
    Image* background = CreateImage(*o, "Background", {20, 20});
    RectTransform& bg = RectTransform::Ensure(background->Object());
    bg.SetAnchors({0, 1}, {0, 1});
    // Anchored to the top left corner with its centre 10 in and 10 down, the 20-unit box touches
    // both edges.
    bg.SetAnchoredPosition({10, -10});
    Image* check = CreateImage(background->Object(), "Checkmark", {20, 20});
    check->color = kTextColor;
    RichLabel* label = CreateRichLabel(*o, std::move(caption), "Label");
    label->alignment = TextAnchor::MiddleLeft;
    // The box ends at x = 20, so a left inset of 23 leaves a gap of 3 before the caption.
    Stretch(label->Object(), {23, 2}, {-5, -3});
    toggle->targetGraphic = background;
    // No refresh is needed here: the toggle's LateUpdate sets the check mark's alpha from isOn.
    toggle->graphic = check;
    return toggle;
}

Slider* UIFactory::CreateSlider(GameObject& parent, std::string name, Vec2 size) {
    GameObject* o = CreateElement(parent, std::move(name), size);
    Slider* slider = Add<Slider>(*o);
    Image* background = CreateImage(*o, "Background");
    RectTransform& bg = RectTransform::Ensure(background->Object());
    // The bar takes the middle half of the height: 10 units on a slider 20 high.
    bg.SetAnchors({0, 0.25f}, {1, 0.75f});
    bg.SetOffsets({}, {});
    background->color = {0.8f, 0.8f, 0.8f, 1};
    GameObject* fillArea = CreateElement(*o, "Fill Area");
    RectTransform::Ensure(*fillArea).SetAnchors({0, 0.25f}, {1, 0.75f});
    // On a slider 160 wide this area spans 5 to 145 and the handle's area 10 to 150. Both are 140
    // wide, so a change of value moves the fill's end and the handle by the same distance; keep
    // the two pairs of insets in step.
    RectTransform::Ensure(*fillArea).SetOffsets({5, 0}, {-15, 0});
    Image* fill = CreateImage(*fillArea, "Fill");
    RectTransform& fillRect = RectTransform::Ensure(fill->Object());
    fillRect.SetAnchors({0, 0}, {0, 1});
    // With a centred pivot the extra 10 units reach 5 past each end of the anchors, so the fill's
    // end lies under the handle's centre.
    fillRect.SetSizeDelta({10, 0});
    fill->color = {0.45f, 0.7f, 0.35f, 1};
    GameObject* handleArea = CreateElement(*o, "Handle Slide Area");
    // The inset is half the handle's width of 20, which keeps the handle within the slider at both
    // ends of the range.
    Stretch(*handleArea, {10, 0}, {-10, 0});
    Image* handle = CreateImage(*handleArea, "Handle");
    RectTransform& handleRect = RectTransform::Ensure(handle->Object());
    handleRect.SetAnchors({0, 0}, {0, 1});
    handleRect.SetSizeDelta({20, 0});
    slider->fillRect = &fillRect;
    slider->handleRect = &handleRect;
    slider->targetGraphic = handle;
    // Places fill and handle for the starting value now that both references are set. The silent
    // setter is used because the value itself is not new.
    slider->SetValueWithoutNotify(slider->Value());
    return slider;
}

InputField* UIFactory::CreateInputField(GameObject& parent, std::string name, bool rich,
                                        std::string placeholder, Vec2 size) {
    GameObject* o = CreateElement(parent, std::move(name), size);
    Image* image = Add<Image>(*o);
    // The flag picks the field class here and the text component below; the two choices have to
    // agree.
    InputField* field = rich ? Add<RichInputField>(*o) : Add<InputField>(*o);
    field->targetGraphic = image;
    Label* hint = CreateLabel(*o, std::move(placeholder), "Placeholder");
    hint->color = {0.196f, 0.196f, 0.196f, 0.5f};
    hint->alignment = TextAnchor::MiddleLeft;
    hint->wrap = false;
    Stretch(hint->Object(), {10, 6}, {-10, -7});
    // The text object has the same name in both variants, so a lookup by name need not know which
    // one was built.
    Label* text = rich ? CreateRichLabel(*o, "", RichLabel::kDefaultName)
                       : CreateLabel(*o, "", RichLabel::kDefaultName);
    text->alignment = TextAnchor::MiddleLeft;
    text->wrap = false;
    text->raycastTarget = false;  // the field takes the pointer
    // Same insets as the placeholder, so typed text starts where the hint stood.
    Stretch(text->Object(), {10, 6}, {-10, -7});
    field->textComponent = text;
    field->placeholder = hint;
    return field;
}

ScrollView* UIFactory::CreateScrollView(GameObject& parent, std::string name, Vec2 size) {
    GameObject* o = CreateElement(parent, std::move(name), size);
    Image* background = Add<Image>(*o);
    background->color = {1, 1, 1, 0.4f};
    ScrollView* view = Add<ScrollView>(*o);
    GameObject* viewportObject = CreateElement(*o, "Viewport");
    RectTransform& viewport = Stretch(*viewportObject);
    viewport.SetPivot({0, 1});
    // Set again after the pivot, so the viewport fills the view whatever the pivot change did to
    // its offsets.
    viewport.SetOffsets({}, {});
    Add<Image>(*viewportObject)->color = {1, 1, 1, 0.01f};
    Add<RectMask>(*viewportObject);
    GameObject* contentObject = CreateElement(*viewportObject, "Content");
    RectTransform& content = RectTransform::Ensure(*contentObject);
    // Anchored along the top edge: the width follows the viewport while the height is the
    // content's own.
    content.SetAnchors({0, 1}, {1, 1});
    content.SetPivot({0, 1});
    // One and a half times the view: 300 units for the default height of 200, leaving 100 to
    // scroll.
    content.SetSizeDelta({0, size.y * 1.5f});
    content.SetAnchoredPosition({0, 0});
    view->viewport = &viewport;
    view->content = &content;
    return view;
}

Dropdown* UIFactory::CreateDropdown(GameObject& parent, std::string name,
                                    std::vector<std::string> options, Vec2 size) {
    GameObject* o = CreateElement(parent, std::move(name), size);
    Image* image = Add<Image>(*o);
    Dropdown* dropdown = Add<Dropdown>(*o);
    dropdown->targetGraphic = image;
    RichLabel* caption = CreateRichLabel(*o, "", "Label");
    caption->alignment = TextAnchor::MiddleLeft;
    caption->wrap = false;
    // The arrow is 20 wide and centred 15 from the right edge, so it covers 5 to 25 from that
    // edge; the inset of 25 keeps the caption clear of it.
    Stretch(caption->Object(), {10, 6}, {-25, -7});
    Image* arrow = CreateImage(*o, "Arrow", {20, 20});
    arrow->color = kTextColor;
    RectTransform& arrowRect = RectTransform::Ensure(arrow->Object());
    arrowRect.SetAnchors({1, 0.5f}, {1, 0.5f});
    arrowRect.SetAnchoredPosition({-15, 0});
    dropdown->captionText = caption;
    dropdown->options = std::move(options);
    // Has to follow the caption and options assignments, since the caption was created empty.
    dropdown->RefreshShownValue();
    return dropdown;
}

}  // namespace engine
