#pragma once
// A one-line text field. A press on it gives it the focus and starts text input on the platform
// (engine/input/TextInputService.h, which also tells the input method where the field is);
// while it has the focus:
//   - typed text (Input::InputString) is inserted at the caret, control characters dropped, up
//     to characterLimit code points (0: no limit); what does not fit is dropped;
//   - text being composed by an input method (Input::CompositionString) is shown at the caret,
//     underlined, without being part of the text yet; while composing, Backspace, Enter and the
//     caret keys belong to the input method;
//   - Backspace and Delete remove the code point before / after the caret, Left, Right, Home and
//     End move it (held keys repeat after 0.5 s, every 0.05 s of real time);
//   - Enter or Escape ends the edit: the field loses the focus (Enter, when a default button is
//     on screen, also clicks it: engine/ui/UIInputDispatcher.h).
// The edit also ends when the focus goes elsewhere (a press outside the field) or the field is
// disabled or deactivated. onValueChanged(text) runs on every change of the text;
// onEndEdit(text) once per edit, when it ends. A press on the focused field moves the caret
// under the pointer. The caret blinks at caretBlinkRate blinks per second of real time.
//
// The field shows its text (with the composition) in textComponent and shows the placeholder
// graphic only while there is neither text nor composition. InputField shows plain text;
// RichInputField shows it through a rich label, so markup in it is interpreted.
//
// Parts made by UIFactory::CreateInputField: the field's own Image (target graphic), a child
// "Placeholder" (Label) and a child "Text" (Label, or RichLabel for the rich field).

#include <cstdint>
#include <string>

#include "engine/core/Ref.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Graphic;
class Label;

class InputField : public Selectable {
public:
    static void Register();
    // A wide field grows less on hover than a button (and darkens a little instead), and does
    // not give under a press (the press gives it the focus ring instead).
    InputField() {
        highlightedScale = 1.03f;
        highlightedColor = {0.93f, 0.93f, 0.93f, 1.0f};
        pressedScale = 1.0f;
    }

    int characterLimit = 0;
    Ref<Label> textComponent;
    Ref<Graphic> placeholder;
    Color caretColor{0.2f, 0.2f, 0.2f, 1.0f};
    float caretBlinkRate = 0.85f;
    float caretWidth = 2.0f;  // UI units
    bool readOnly = false;
    UIEvent<const std::string&> onValueChanged;
    UIEvent<const std::string&> onEndEdit;

    const std::string& Text() const { return text_; }
    // Replaces the text (cut to the character limit) and notifies onValueChanged if it changed.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);
    bool IsFocused() const { return edit_.editing; }
    void ActivateInputField() { Select(); }
    void DeactivateInputField();
    // Takes the text typed this frame, then ends the edit (the dispatcher, before Return clicks
    // the default button: the button sees all of the text).
    void SubmitEdit();
    // Caret position in code points of Text(), 0..Count.
    size_t CaretPosition() const { return edit_.caret; }
    void SetCaretPosition(size_t position);
    const std::string& Composition() const { return edit_.composition; }
    // The text as displayed: the composition inserted at the caret.
    std::string DisplayText() const;

    void Update() override;
    void LateUpdate() override;
    void OnEnable() override;
    void DrawOverChildren(const UIDrawContext& context) const override;

protected:
    void Selected() override;
    void Deselected() override;
    void OnPress(const UIPointerEvent& event) override;
    bool TakesTyping() const override { return !readOnly; }

private:
    std::string Limited(std::string text) const;
    void Insert(const std::string& typed);
    void EditKey(KeyCode key);
    void RefreshDisplay();
    // Index in the text component's shown text of a code point index of DisplayText().
    size_t ShownIndex(size_t displayIndex) const;

    std::string text_;
    // Editing state: a copy of the field (Instantiate) starts without any.
    struct EditState {
        bool editing = false;
        size_t caret = 0;
        std::string composition;
        KeyCode repeatKey = KeyCode::None;
        double nextRepeat = 0.0;
        double blinkStart = 0.0;
        uint64_t startFrame = 0;  // Return or Escape of this frame began the edit, not end it
        EditState() = default;
        EditState(const EditState&) {}
        EditState& operator=(const EditState&) { return *this; }
    };
    EditState edit_;
    struct ShownCache {
        std::string prefix;
        size_t index = 0;
        bool valid = false;
    };
    mutable ShownCache shownCache_;
};

}  // namespace engine
