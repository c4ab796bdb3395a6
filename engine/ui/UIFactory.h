#pragma once
// Builds the standard UI controls in code with their default part names, the names templates
// use too (object names a panel's code must not take for its own controls):
//
//   control      object name     parts
//   image        "Image"
//   label        "Text (Legacy)"
//   rich label   "Text"
//   button       "Button"        "Text" (rich label)
//   toggle       "Toggle"        "Background" > "Checkmark", "Label" (rich label)
//   slider       "Slider"        "Background", "Fill Area" > "Fill", "Handle Slide Area" > "Handle"
//   input field  "InputField"    "Placeholder" (label), "Text" (label, or rich label)
//   scroll view  "Scroll View"   "Viewport" > "Content"
//   drop-down    "Dropdown"      "Label" (rich label), "Arrow"; while open, on the canvas:
//                                "Blocker", "Dropdown List" > "Item <i>: <option>" > "Item Label"
//   dispatcher   "EventSystem"   (the UI input dispatcher)
//
// Sizes are in UI units; every element is centred on its parent unless said otherwise.

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Button;
class Canvas;
class Dropdown;
class GameObject;
class Image;
class InputField;
class Label;
class RichLabel;
class ScrollView;
class Slider;
class Toggle;
class UIInputDispatcher;
class World;

class UIFactory {
public:
    // A root canvas object (1920×1080 reference resolution) with the named layers, in order.
    static Canvas* CreateCanvas(World& world, const std::vector<std::string>& layers = {},
                                std::string name = "Canvas");
    static UIInputDispatcher* CreateDispatcher(World& world, std::string name = "EventSystem");
    // An empty element (a RectTransform) of the given size.
    static GameObject* CreateElement(GameObject& parent, std::string name, Vec2 size = {100, 100});
    static Image* CreateImage(GameObject& parent, std::string name = "Image",
                              Vec2 size = {100, 100});
    static Label* CreateLabel(GameObject& parent, std::string text,
                              std::string name = "Text (Legacy)", Vec2 size = {160, 30});
    static RichLabel* CreateRichLabel(GameObject& parent, std::string text,
                                      std::string name = "Text", Vec2 size = {160, 30});
    static Button* CreateButton(GameObject& parent, std::string name = "Button",
                                std::string caption = "Button", Vec2 size = {160, 30});
    static Toggle* CreateToggle(GameObject& parent, std::string name = "Toggle",
                                std::string caption = "Toggle", Vec2 size = {160, 20});
    static Slider* CreateSlider(GameObject& parent, std::string name = "Slider",
                                Vec2 size = {160, 20});
    static InputField* CreateInputField(GameObject& parent, std::string name = "InputField",
                                        bool rich = false,
                                        std::string placeholder = "Enter text...",
                                        Vec2 size = {160, 30});
    static ScrollView* CreateScrollView(GameObject& parent, std::string name = "Scroll View",
                                        Vec2 size = {200, 200});
    static Dropdown* CreateDropdown(GameObject& parent, std::string name = "Dropdown",
                                    std::vector<std::string> options = {}, Vec2 size = {160, 30});

    static constexpr Color kTextColor{0.196f, 0.196f, 0.196f, 1.0f};
};

}  // namespace engine
