// The keyboard on the UI: Tab and the arrow keys move the focus among the controls the player can
// reach (never behind a panel's veil), Return and Space act on the focused control, Return
// clicks a dialog's default button after the text field's edit has ended; and the states every
// control shows: the drawn feedback scale (never hit-tested), the keyboard-focus ring.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UISystem.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::Button;
using engine::KeyCode;
using engine::RectTransform;
using engine::SelectionState;
using engine::UIFactory;
using engine::Vec2;

// A naming dialog over a screen: "Behind" on the bottom layer under a full-screen veil, and on
// the veil the field, "OK" (the default button) and "Cancel".
class KeyboardTest : public ui_test::UiTest {
protected:
    KeyboardTest() {
        behind = Place(UIFactory::CreateButton(Layer("Bottom"), "Behind"), {0, 300});
        engine::Image* veil = UIFactory::CreateImage(Layer("Middle"), "Veil", {1920, 1080});
        veil->color = {0, 0, 0, 0.6f};
        field = UIFactory::CreateInputField(Layer("Middle"), "Name", false, "", {400, 60});
        RectTransform::Of(field->Object())->SetAnchoredPosition({0, 100});
        ok = Place(UIFactory::CreateButton(Layer("Middle"), "OK"), {-150, -50});
        ok->isDefault = true;
        cancel = Place(UIFactory::CreateButton(Layer("Middle"), "Cancel"), {150, -50});
        for (Button* b : {behind, ok, cancel}) {
            const std::string name = b->Object().Name();
            b->onClick.AddListener([this, name] {
                clicks.push_back(name + (field->IsFocused() ? " (editing)" : "") + " " +
                                 field->Text());
            });
        }
        field->onEndEdit.AddListener(
            [this](const std::string& t) { clicks.push_back("end " + t); });
        h.Step();
    }
    void TearDown() override { field->onEndEdit.RemoveAllListeners(); }

    static Button* Place(Button* b, Vec2 at) {
        RectTransform::Of(b->Object())->SetAnchoredPosition(at);
        return b;
    }
    void Key(KeyCode key) {
        Input().FeedKey(key, true);
        Input().FeedKey(key, false);
        h.Step();
    }
    void WithShift(KeyCode key) {
        Input().FeedKey(KeyCode::LeftShift, true);
        Key(key);
        Input().FeedKey(KeyCode::LeftShift, false);
        h.Step();
    }
    engine::Selectable* Focus() const { return dispatcher->SelectedControl(); }

    Button* behind = nullptr;
    engine::InputField* field = nullptr;
    Button* ok = nullptr;
    Button* cancel = nullptr;
    std::vector<std::string> clicks;
};

TEST_F(KeyboardTest, TabWalksTheReachableControlsRoundAndShowsTheRing) {
    Key(KeyCode::Tab);
    EXPECT_EQ(Focus(), field) << "the first control on the veil; the one behind it is out";
    EXPECT_TRUE(field->IsFocused()) << "a text field reached by Tab takes the typing";
    Key(KeyCode::Tab);
    EXPECT_EQ(Focus(), ok);
    EXPECT_TRUE(ok->HasKeyboardFocus());
    EXPECT_EQ(ok->State(), SelectionState::Selected);
    Key(KeyCode::Tab);
    EXPECT_EQ(Focus(), cancel);
    Key(KeyCode::Tab);
    EXPECT_EQ(Focus(), field) << "round from the last to the first";
    WithShift(KeyCode::Tab);
    EXPECT_EQ(Focus(), cancel);

    // The pointer moves the focus too, but shows no ring: it is not the keyboard's.
    Tap(ok->Object());
    EXPECT_EQ(Focus(), ok);
    EXPECT_FALSE(ok->HasKeyboardFocus());
    Key(KeyCode::Tab);
    EXPECT_EQ(Focus(), cancel);
    EXPECT_TRUE(cancel->HasKeyboardFocus());

    // Without the veil the control behind it takes part again.
    Layer("Middle").FindChild("Veil")->SetActive(false);
    h.Step();
    Key(KeyCode::Tab);
    EXPECT_EQ(Focus(), behind);
}

TEST_F(KeyboardTest, ReturnAndSpaceActOnTheFocusedButtonElseReturnClicksTheDefault) {
    // Typing, then Return in the frame of the last letter: the edit ends with every letter, then
    // the default button is clicked, once.
    Tap(field->Object());
    Input().FeedText("Le");
    h.Step();
    Input().FeedText("e");
    Input().FeedKey(KeyCode::Return, true);
    h.Step();
    Input().FeedKey(KeyCode::Return, false);
    h.Step();
    EXPECT_EQ(clicks, (std::vector<std::string>{"end Lee", "OK Lee"}));
    EXPECT_FALSE(field->IsFocused());

    // Return with no focus at all: the default button too.
    clicks.clear();
    dispatcher->SetSelected(nullptr);
    Key(KeyCode::Return);
    EXPECT_EQ(clicks, (std::vector<std::string>{"OK Lee"}));

    // A button the keyboard is on acts itself, by Return or Space, and shows a press meanwhile.
    clicks.clear();
    Key(KeyCode::Tab);
    Key(KeyCode::Tab);
    Key(KeyCode::Tab);
    ASSERT_EQ(Focus(), cancel);
    Input().FeedKey(KeyCode::Return, true);
    h.Step();
    EXPECT_EQ(cancel->State(), SelectionState::Pressed) << "the press flashes";
    Input().FeedKey(KeyCode::Return, false);
    h.Advance(engine::Selectable::kPressFlashSeconds + 0.05);
    EXPECT_EQ(cancel->State(), SelectionState::Selected);
    Key(KeyCode::Space);
    EXPECT_EQ(clicks, (std::vector<std::string>{"end Lee", "Cancel Lee", "Cancel Lee"}));

    // Keys that are not the UI's: Space in a text field is a space; Alt+Return is fullscreen;
    // Return while an input method composes belongs to the input method.
    clicks.clear();
    Tap(field->Object());
    Input().FeedText(" ");
    Input().FeedKey(KeyCode::Space, true);
    h.Step();
    Input().FeedKey(KeyCode::Space, false);
    EXPECT_EQ(field->Text(), "Lee ");
    Input().FeedKey(KeyCode::LeftAlt, true);
    Key(KeyCode::Return);
    Input().FeedKey(KeyCode::LeftAlt, false);
    h.Step();
    Input().FeedComposition("ni");
    Key(KeyCode::Return);
    EXPECT_TRUE(clicks.empty()) << clicks.front();
    EXPECT_TRUE(field->IsFocused());
}

TEST_F(KeyboardTest, ArrowsGoToTheNearestControlThatWay) {
    Layer("Middle").FindChild("Veil")->SetActive(false);
    h.Step();
    Key(KeyCode::DownArrow);
    ASSERT_EQ(Focus(), behind) << "no focus yet: the first control";
    Key(KeyCode::DownArrow);
    EXPECT_EQ(Focus(), field);
    EXPECT_TRUE(field->IsFocused());
    Key(KeyCode::LeftArrow);
    EXPECT_EQ(Focus(), field) << "Left and Right move the caret in a field being edited";
    Key(KeyCode::DownArrow);
    EXPECT_EQ(Focus(), ok) << "straight ahead is not needed; the nearest below wins";
    Key(KeyCode::RightArrow);
    EXPECT_EQ(Focus(), cancel);
    Key(KeyCode::RightArrow);
    EXPECT_EQ(Focus(), cancel) << "nothing further right: the focus stays";
    Key(KeyCode::UpArrow);
    EXPECT_EQ(Focus(), field);
}

// Hover, press and keyboard focus show as a drawn scale that eases in and is never hit-tested
// (a press near the edge stays a press while the button shrinks under it), and the art keeps the
// raster of its size at rest.
TEST_F(KeyboardTest, FeedbackScaleIsDrawnNotHitTestedAndKeepsTheRestRaster) {
    Layer("Middle").FindChild("Veil")->SetActive(false);
    Button* b = behind;
    const Vec2 edge = PointOf(b->Object(), {0.99f, 0.5f});
    Move(edge);
    h.Advance(0.3);
    EXPECT_EQ(b->State(), SelectionState::Highlighted);
    EXPECT_FLOAT_EQ(b->DrawScale(), b->highlightedScale);

    engine::DrawList list;
    engine::UISystem::Of(World()).Draw(list);
    const engine::DrawCommand* quad = nullptr;
    for (size_t i = 0; i < list.Size() && quad == nullptr; ++i) {
        if (list[i].kind == engine::DrawCommand::Kind::Quad) quad = &list[i];
    }
    ASSERT_NE(quad, nullptr);
    const RectTransform& rt = *RectTransform::Of(b->Object());
    EXPECT_NEAR(quad->corners[1].x - quad->corners[0].x, rt.Size().x * b->highlightedScale, 0.5f);
    EXPECT_NEAR(quad->rasterSize.x, rt.Size().x, 0.5f) << "rasterised for its size at rest";

    Down(edge);
    h.Advance(0.3);
    EXPECT_EQ(b->State(), SelectionState::Pressed) << "the shrunk drawing did not move the edge";
    EXPECT_FLOAT_EQ(b->DrawScale(), b->pressedScale);
    Up(edge);
    h.Step();
    EXPECT_EQ(clicks.size(), 1u);

    Move({5, 5});
    h.Advance(0.3);
    EXPECT_FLOAT_EQ(b->DrawScale(), 1.0f);
    dispatcher->SetSelected(b, true);
    h.Advance(0.3);
    EXPECT_FLOAT_EQ(b->DrawScale(), b->highlightedScale) << "the keyboard's focus lifts it too";
    list.Clear();
    engine::UISystem::Of(World()).Draw(list);
    bool ring = false;
    for (size_t i = 0; i < list.Size(); ++i)
        ring = ring || list[i].sprite.Name() == "focus-ring.svg";
    EXPECT_TRUE(ring);
}

}  // namespace
