/*
 * Edits one line of text while the field has the focus, and mirrors it into a label. Selected
 * opens an edit and Deselected closes it; between them Update takes the frame's input in a fixed
 * order: committed text, then composition, then keys. The caret counts code points while text_
 * holds UTF-8 bytes, so each edit converts through utf8::Offset first. RefreshDisplay writes the
 * label, and ShownIndex maps caret positions onto what the label shows, for both drawing and
 * presses. Listeners of onValueChanged may remove the field or end the edit, so callers check for
 * that after each change.
 */
#include "engine/ui/InputField.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Utf8.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/TextInputService.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UIDrawContext.h"
#include "engine/ui/UIInputDispatcher.h"

namespace engine {
namespace {

// Both times are compared with realTime. A key held from t = 0 acts at once, then at 0.5, 0.55,
// 0.6 and so on.
constexpr double kRepeatDelay = 0.5;  // seconds a key is held before it repeats
constexpr double kRepeatInterval = 0.05;

// Bounding box of the element in design space. All four corners are transformed, since under a
// rotation or a flipped axis two opposite corners would not give the extremes. Without a canvas
// the transformed corners are used unconverted.
DesignRect DesignArea(const RectTransform& rt) {
    const Canvas* canvas = rt.GetCanvas();
    const UIRect r = rt.LocalRect();
    const Affine2 m = rt.LocalToCanvas();
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const Vec2 c : {Vec2{r.x, r.y}, Vec2{r.x + r.width, r.y + r.height},
                         Vec2{r.x, r.y + r.height}, Vec2{r.x + r.width, r.y}}) {
        const Vec3 p = m.Apply({c.x, c.y, 0});
        const Vec2 d = canvas ? canvas->CanvasToDesign({p.x, p.y}) : Vec2{p.x, p.y};
        x0 = std::min(x0, d.x);
        y0 = std::min(y0, d.y);
        x1 = std::max(x1, d.x);
        y1 = std::max(y1, d.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

// "text" is bound straight to text_, so a value written through it skips Limited; OnEnable applies
// the limit afterwards.
void InputField::Register() {
    auto r = RegisterComponent<InputField>("InputField");
    RegisterSelectableFields<InputField>(r);
    r.Field("text", &InputField::text_)
        .Field("characterLimit", &InputField::characterLimit)
        .Field("textComponent", &InputField::textComponent)
        .Field("placeholder", &InputField::placeholder)
        .Field("caretColor", &InputField::caretColor)
        .Field("caretBlinkRate", &InputField::caretBlinkRate)
        .Field("caretWidth", &InputField::caretWidth)
        .Field("readOnly", &InputField::readOnly);
}

// Repairs invalid UTF-8 before anything counts code points, then drops control characters, then
// cuts. The order matters: dropped characters do not use up the limit. The cut falls on a code
// point boundary, so a limit of 3 keeps three whole characters, however many bytes they take.
std::string InputField::Limited(std::string text) const {
    text = utf8::WithoutControls(utf8::IsValid(text) ? text : utf8::Sanitized(text));
    if (characterLimit > 0) text.resize(utf8::Offset(text, static_cast<size_t>(characterLimit)));
    return text;
}

// Compares the stored result, not the argument: with a limit of 3 and the text "abc", setting
// "abcdef" stores "abc" again and notifies nobody.
void InputField::SetText(std::string text) {
    const std::string old = text_;
    SetTextWithoutNotify(std::move(text));
    if (text_ != old) onValueChanged.Invoke(text_);
}

// The caret is pulled back when the new text is shorter, because later offsets assume it lies
// within 0..Count.
void InputField::SetTextWithoutNotify(std::string text) {
    text_ = Limited(std::move(text));
    edit_.caret = std::min(edit_.caret, utf8::Count(text_));
    RefreshDisplay();
}

// Restarting the blink makes the caret visible at once in its new place.
void InputField::SetCaretPosition(size_t position) {
    edit_.caret = std::min(position, utf8::Count(text_));
    edit_.blinkStart = GetWorld().Time().realTime;
}

// With the text "abcd", the caret at 2 and the composition "X" this gives "abXcd". text_ itself
// stays unchanged until the input method commits.
std::string InputField::DisplayText() const {
    if (edit_.composition.empty()) return text_;
    const size_t at = utf8::Offset(text_, edit_.caret);
    return text_.substr(0, at) + edit_.composition + text_.substr(at);
}

// When the dispatcher holds this field as its selected control, the edit ends by clearing that
// selection, so that the dispatcher does not go on naming a field that stopped editing. Otherwise
// the field is deselected directly.
void InputField::DeactivateInputField() {
    if (!edit_.editing) return;
    if (UIInputDispatcher* d = UIInputDispatcher::Current(GetWorld());
        d && d->SelectedControl() == this) {
        d->SetSelected(nullptr);
    } else {
        OnDeselect();
    }
}

// Runs before this frame's Update has taken the typed text. Because the edit ends here, Update
// returns early and does not insert the same text a second time.
void InputField::SubmitEdit() {
    if (!edit_.editing) return;
    const Ref<InputField> self(this);  // onValueChanged listeners may remove the field
    const std::string& typed = Input::Of(GetWorld()).InputString();
    if (!typed.empty()) Insert(typed);
    if (self) DeactivateInputField();
}

// A read-only field never enters the editing state, so the other methods need only test
// edit_.editing. The state left by an earlier edit is reset here; startFrame lets Update ignore a
// Return or Escape pressed in this same frame.
void InputField::Selected() {
    if (readOnly || edit_.editing) return;
    edit_.editing = true;
    edit_.caret = utf8::Count(text_);
    edit_.composition.clear();
    edit_.repeatKey = KeyCode::None;
    edit_.blinkStart = GetWorld().Time().realTime;
    edit_.startFrame = GetWorld().Time().frameCount;
    TextInputService::Of(GetWorld()).Start(DesignArea(RectTransform::Ensure(Object())));
    RefreshDisplay();
}

// editing is cleared before the listeners run, so a listener that calls DeactivateInputField
// returns at once and onEndEdit fires once per edit. Text still being composed is discarded. The
// event comes last because nothing here may touch the field after its listeners have run.
void InputField::Deselected() {
    if (!edit_.editing) return;
    edit_.editing = false;
    edit_.composition.clear();
    edit_.repeatKey = KeyCode::None;
    if (TextInputService* t = GetWorld().GetService<TextInputService>()) t->Stop();
    RefreshDisplay();
    onEndEdit.Invoke(text_);
}

// Inserts as much as fits. With a limit of 5 and three code points present, room is 2, so typing
// four characters inserts the first two. If nothing is left after cleaning or cutting, no event is
// sent. The caret moves before the event, so listeners see a consistent state.
void InputField::Insert(const std::string& typed) {
    std::string clean =
        utf8::WithoutControls(utf8::IsValid(typed) ? typed : utf8::Sanitized(typed));
    if (clean.empty()) return;
    if (characterLimit > 0) {
        const size_t have = utf8::Count(text_);
        // The comparison comes first because the subtraction is unsigned and would wrap around if
        // the text were already longer than the limit.
        const size_t room = have >= static_cast<size_t>(characterLimit) ? 0 : characterLimit - have;
        clean.resize(utf8::Offset(clean, room));
        if (clean.empty()) return;
    }
    const size_t at = utf8::Offset(text_, edit_.caret);
    text_.insert(at, clean);
    edit_.caret += utf8::Count(clean);
    onValueChanged.Invoke(text_);
}

// Applies one key step, for a fresh press or a repeat. Removal spans the bytes between two code
// point offsets, so a two-byte "é" goes as a whole. At either end of the text the key does nothing
// and sends no event.
void InputField::EditKey(KeyCode key) {
    const size_t count = utf8::Count(text_);
    switch (key) {
        case KeyCode::Backspace:
            if (edit_.caret > 0) {
                const size_t from = utf8::Offset(text_, edit_.caret - 1);
                const size_t to = utf8::Offset(text_, edit_.caret);
                text_.erase(from, to - from);
                --edit_.caret;
                onValueChanged.Invoke(text_);
            }
            break;
        case KeyCode::Delete:
            if (edit_.caret < count) {
                const size_t from = utf8::Offset(text_, edit_.caret);
                const size_t to = utf8::Offset(text_, edit_.caret + 1);
                text_.erase(from, to - from);
                onValueChanged.Invoke(text_);
            }
            break;
        case KeyCode::LeftArrow:
            if (edit_.caret > 0) --edit_.caret;
            break;
        case KeyCode::RightArrow:
            if (edit_.caret < count) ++edit_.caret;
            break;
        case KeyCode::Home:
            edit_.caret = 0;
            break;
        case KeyCode::End:
            edit_.caret = count;
            break;
        default:
            break;
    }
}

void InputField::Update() {
    if (!edit_.editing) return;
    const Input& input = Input::Of(GetWorld());
    const double now = GetWorld().Time().realTime;
    const Ref<InputField> self(this);  // onValueChanged listeners may remove the field

    // Text committed this frame comes before keys: an input method commits, then the field acts.
    const std::string& typed = input.InputString();
    // Kept to tell at the end of the frame whether the caret moved.
    const size_t oldCaret = edit_.caret;
    if (!typed.empty()) Insert(typed);
    // A listener called by Insert may have destroyed the field or ended the edit; self is tested
    // first because edit_ is gone with the field.
    if (!self || !edit_.editing) return;
    edit_.composition = utf8::WithoutControls(input.CompositionString());

    if (edit_.composition.empty()) {
        // Alt+Return is the window's fullscreen switch, not the end of an edit.
        const bool alt = input.GetKey(KeyCode::LeftAlt) || input.GetKey(KeyCode::RightAlt);
        // A key of the frame the edit began in was someone else's (a dialog's Return that
        // refused an empty name and gave the field the focus back).
        const bool fresh = GetWorld().Time().frameCount == edit_.startFrame;
        // Escape ends the edit just as Return does: the text typed so far is kept, not restored.
        if (!fresh &&
            ((input.GetKeyDown(KeyCode::Return) && !alt) || input.GetKeyDown(KeyCode::Escape))) {
            DeactivateInputField();
            return;
        }
        static constexpr KeyCode kEditKeys[] = {KeyCode::Backspace, KeyCode::Delete,
                                                KeyCode::LeftArrow, KeyCode::RightArrow,
                                                KeyCode::Home,      KeyCode::End};
        // Several keys pressed in one frame all act, in the order of the table, and the last of
        // them becomes the repeating one.
        for (KeyCode key : kEditKeys) {
            if (input.GetKeyDown(key)) {
                EditKey(key);
                if (!self || !edit_.editing) return;
                edit_.repeatKey = key;
                edit_.nextRepeat = now + kRepeatDelay;
            }
        }
        if (edit_.repeatKey != KeyCode::None) {
            if (!input.GetKey(edit_.repeatKey)) {
                edit_.repeatKey = KeyCode::None;
            } else {
                // Catches up after a slow frame: if the last frame was at 0.49 s and this one is
                // at 0.62 s, the steps due at 0.5, 0.55 and 0.6 all run now. The guard allows at
                // most 100 steps a frame, and the remainder waits for the next.
                for (int guard = 0; now >= edit_.nextRepeat && guard < 100; ++guard) {
                    EditKey(edit_.repeatKey);
                    if (!self || !edit_.editing) return;
                    edit_.nextRepeat += kRepeatInterval;
                }
            }
        }
    } else {
        // A key held while composing belongs to the input method, so it must not resume repeating
        // once the composition ends.
        edit_.repeatKey = KeyCode::None;
    }
    if (edit_.caret != oldCaret || !typed.empty()) edit_.blinkStart = now;
    RefreshDisplay();
}

// Update leaves early for a field that is not being edited, so this is the per-frame refresh that
// keeps an idle field's label and placeholder in step.
void InputField::LateUpdate() {
    Selectable::LateUpdate();
    RefreshDisplay();
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    text_ = Limited(text_);
    RefreshDisplay();
}

// Writes the label and toggles the placeholder only on a difference, which lets it run several
// times a frame.
void InputField::RefreshDisplay() {
    Label* label = textComponent.Get();
    if (edit_.composition.empty()) {  // the usual case: no new string each frame
        if (label != nullptr && label->text != text_) label->text = text_;
    } else if (label != nullptr) {
        label->text = DisplayText();
    }
    if (Graphic* p = placeholder.Get()) {
        const bool show = text_.empty() && edit_.composition.empty();
        if (p->Enabled() != show) p->SetEnabled(show);
    }
}

// If 3 of the first 5 code points are markup, index 5 becomes 2. The cache holds a single prefix
// and compares its content, so an edit before the caret is noticed without any explicit reset.
size_t InputField::ShownIndex(size_t displayIndex) const {
    const Label* label = textComponent.Get();
    if (label == nullptr || !label->IsRich()) return displayIndex;  // every code point shows
    // Markup before the index shows nothing; asked every frame for the caret, so remembered.
    const std::string_view prefix = utf8::Prefix(label->text, displayIndex);
    ShownCache& c = shownCache_;
    if (c.valid && c.prefix == prefix) return c.index;
    c.prefix.assign(prefix);
    c.index = utf8::Count(RichText::Strip(prefix));
    c.valid = true;
    return c.index;
}

// Tries every caret position and keeps the nearest. A press during composition is ignored, because
// the displayed indices then include text that is not in text_.
void InputField::OnPress(const UIPointerEvent& event) {
    if (!edit_.editing) return;  // the press that gives the focus puts the caret at the end
    Label* label = textComponent.Get();
    if (label == nullptr || !edit_.composition.empty()) return;
    const Vec2 p = RectTransform::Ensure(label->Object()).WindowToLocal(event.position);
    const size_t count = utf8::Count(text_);
    size_t best = edit_.caret;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i <= count; ++i) {
        const Label::CaretPlace c = label->CaretAt(ShownIndex(i));
        const float dy = p.y > c.top ? p.y - c.top : (p.y < c.bottom ? c.bottom - p.y : 0.0f);
        // A position 300 units away on the pointer's own line scores 300, while one on a line just
        // 1 unit off scores at least 1000, so the line under the pointer wins.
        const float d = std::abs(p.x - c.x) + dy * 1000.0f;  // the line first, then the column
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    SetCaretPosition(best);
}

// Drawn with the label's transform rather than the field's, since caret places are in the label's
// local units.
void InputField::DrawOverChildren(const UIDrawContext& context) const {
    Selectable::DrawOverChildren(context);
    const Label* label = textComponent.Get();
    if (!edit_.editing || label == nullptr || !label->IsActiveAndEnabled()) return;
    const RectTransform* textRect = RectTransform::Of(label->Object());
    if (textRect == nullptr) return;
    UIDrawContext at = context;
    at.toCanvas = textRect->LocalToCanvas();
    Color c = caretColor;
    c.a *= context.groupAlpha;

    // While composing, the underline runs from the caret to the end of the composition and is at
    // least 1 unit wide.
    const size_t compositionCount = utf8::Count(edit_.composition);
    if (compositionCount > 0) {
        const Label::CaretPlace from = label->CaretAt(ShownIndex(edit_.caret));
        const Label::CaretPlace to = label->CaretAt(ShownIndex(edit_.caret + compositionCount));
        const UIDrawContext::Placement p =
            at.Place(from.x, from.bottom, std::max(to.x - from.x, 1.0f), caretWidth);
        context.list.AddRect(p.rect, c, context.clip);
    }
    // At 0.85 blinks per second the period is about 1.18 s, and the caret shows for the first half
    // of it. A rate of zero or less gives a steady caret.
    const double period = caretBlinkRate > 0 ? 1.0 / caretBlinkRate : 0.0;
    const bool on =
        period <= 0.0 || std::fmod(context.realTime - edit_.blinkStart, period) < period * 0.5;
    if (!on) return;
    // The caret stands after the composition, where the next composed character will appear.
    const Label::CaretPlace caret = label->CaretAt(ShownIndex(edit_.caret + compositionCount));
    const UIDrawContext::Placement p =
        at.Place(caret.x - caretWidth * 0.5f, caret.bottom, caretWidth, caret.top - caret.bottom);
    context.list.AddRect(p.rect, c, context.clip);
}

}  // namespace engine
