// Input fields: focus by a press, typed and composed text, editing keys, Enter, the character
// limit, and the end-of-edit notification.
#include <gtest/gtest.h>

#include "engine/input/TextInputService.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/RichInputField.h"
#include "engine/ui/RichLabel.h"
#include "engine/ui/UIFactory.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::KeyCode;
using engine::UIFactory;

class InputFieldTest : public ui_test::UiTest {
protected:
    void SetUp() override {
        field =
            UIFactory::CreateInputField(Layer("Middle"), "Input", true, "请输入名字", {600, 80});
        field->onValueChanged.AddListener([this](const std::string& t) { changes.push_back(t); });
        field->onEndEdit.AddListener([this](const std::string& t) { ends.push_back(t); });
        h.Step();
    }
    // The world outlives this fixture's members: a field still focused would report the end of
    // its edit to them while the world is torn down.
    void TearDown() override {
        field->onValueChanged.RemoveAllListeners();
        field->onEndEdit.RemoveAllListeners();
    }
    void Key(KeyCode key) {
        Input().FeedKey(key, true);
        Input().FeedKey(key, false);
        h.Step();
    }
    void Type(const std::string& text) {
        Input().FeedText(text);
        h.Step();
    }
    void Compose(const std::string& text) {
        Input().FeedComposition(text);
        h.Step();
    }
    engine::Label& Shown() { return *field->textComponent.Get(); }
    bool PlaceholderShown() { return field->placeholder->Enabled(); }

    engine::InputField* field = nullptr;
    std::vector<std::string> changes, ends;
};

TEST_F(InputFieldTest, TypingWithCompositionBackspaceAndEnter) {
    engine::TextInputService& textInput = engine::TextInputService::Of(World());
    EXPECT_FALSE(textInput.Active());
    EXPECT_TRUE(PlaceholderShown());
    Type("ignored");  // not focused yet
    EXPECT_EQ(field->Text(), "");

    Tap(field->Object());
    ASSERT_TRUE(field->IsFocused());
    EXPECT_TRUE(textInput.Active());
    EXPECT_GT(textInput.Area().w, 0.0f) << "the input method is told where the field is";

    Type("ab");
    EXPECT_EQ(field->Text(), "ab");
    EXPECT_FALSE(PlaceholderShown());

    // Composing: shown at the caret, not yet part of the text; Backspace belongs to the IME.
    Compose("ni");
    EXPECT_EQ(field->Text(), "ab");
    EXPECT_EQ(field->DisplayText(), "abni");
    EXPECT_EQ(Shown().text, "abni");
    Key(KeyCode::Backspace);
    Key(KeyCode::Return);
    EXPECT_EQ(field->Text(), "ab");
    EXPECT_TRUE(field->IsFocused()) << "Enter while composing is the input method's";

    // The input method commits: the composition ends and the text arrives in one frame.
    Input().FeedComposition("");
    Input().FeedText("你");
    h.Step();
    EXPECT_EQ(field->Text(), "ab你");
    EXPECT_EQ(Shown().text, "ab你");

    Key(KeyCode::Backspace);
    EXPECT_EQ(field->Text(), "ab");
    Key(KeyCode::LeftArrow);
    Type("X");
    EXPECT_EQ(field->Text(), "aXb");
    Key(KeyCode::Home);
    Key(KeyCode::Delete);
    EXPECT_EQ(field->Text(), "Xb");
    Key(KeyCode::End);
    Type("c");
    EXPECT_EQ(field->Text(), "Xbc");
    Key(KeyCode::Home);
    Key(KeyCode::Backspace);  // nothing before the caret
    EXPECT_EQ(field->Text(), "Xbc");

    EXPECT_TRUE(ends.empty());
    Key(KeyCode::Return);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_FALSE(textInput.Active());
    EXPECT_EQ(ends, std::vector<std::string>{"Xbc"});
    // Every change notified once; typing two letters in one frame is one change.
    EXPECT_EQ(changes, (std::vector<std::string>{"ab", "ab你", "ab", "aXb", "Xb", "Xbc"}));

    Key(KeyCode::Return);
    Type("more");
    EXPECT_EQ(ends.size(), 1u);
    EXPECT_EQ(field->Text(), "Xbc");
}

TEST_F(InputFieldTest, TheCharacterLimitCountsCharactersNotBytes) {
    field->characterLimit = 4;
    Tap(field->Object());
    Type("一二三四五");
    EXPECT_EQ(field->Text(), "一二三四");
    Type("x");
    EXPECT_EQ(field->Text(), "一二三四");
    Key(KeyCode::Backspace);
    Type("ab");
    EXPECT_EQ(field->Text(), "一二三a");
    field->SetText("abcdefg");
    EXPECT_EQ(field->Text(), "abcd");
    Type("a\tb\nc");  // control characters never enter a one-line field
    field->SetText("");
    Type("a\tb\nc");
    EXPECT_EQ(field->Text(), "abc");
}

TEST_F(InputFieldTest, TheEditEndsWhenTheFocusGoesElsewhereOrTheFieldGoesAway) {
    Tap(field->Object());
    Type("   ");  // a name of spaces is a name
    Tap({40, 40});
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ends, std::vector<std::string>{"   "});

    Tap(field->Object());
    Type("z");
    field->Object().SetActive(false);
    EXPECT_EQ(ends, (std::vector<std::string>{"   ", "   z"}));
    EXPECT_FALSE(engine::TextInputService::Of(World()).Active());
    field->Object().SetActive(true);
    Type("q");
    EXPECT_EQ(field->Text(), "   z") << "coming back does not bring the focus back";

    // A listener list replaced wholesale: only the new listener hears the end.
    std::string stored;
    field->onEndEdit = engine::UIEvent<const std::string&>{};
    field->onEndEdit.AddListener([&](const std::string& t) { stored = t; });
    Tap(field->Object());
    Key(KeyCode::Escape);
    EXPECT_EQ(stored, "   z");
    EXPECT_EQ(ends.size(), 2u);
}

TEST_F(InputFieldTest, HeldKeysRepeatAfterADelay) {
    Tap(field->Object());
    Type("abcdefghijklmnopqrstuvwxyz");
    Input().FeedKey(KeyCode::Backspace, true);
    h.Advance(0.4);
    EXPECT_EQ(field->Text().size(), 25u) << "one delete before the repeat starts";
    h.Advance(0.5);
    EXPECT_LT(field->Text().size(), 20u);
    const size_t left = field->Text().size();
    Input().FeedKey(KeyCode::Backspace, false);
    h.Advance(0.5);
    EXPECT_EQ(field->Text().size(), left);
}

TEST_F(InputFieldTest, APressOnTheFocusedFieldMovesTheCaret) {
    Tap(field->Object());
    Type("abcdef");
    EXPECT_EQ(field->CaretPosition(), 6u);
    engine::GameObject& text = field->textComponent->Object();
    Tap(PointOf(text, {0.0f, 0.5f}));
    EXPECT_EQ(field->CaretPosition(), 0u);
    Type("_");
    EXPECT_EQ(field->Text(), "_abcdef");
    Tap(PointOf(text, {0.99f, 0.5f}));
    EXPECT_EQ(field->CaretPosition(), 7u);
}

TEST_F(InputFieldTest, PlainAndRichFieldsShowTheirTextThroughTheirKindOfLabel) {
    engine::InputField* plain =
        UIFactory::CreateInputField(Layer("Middle"), "Plain", false, "", {600, 80});
    EXPECT_FALSE(plain->textComponent->IsRich());
    EXPECT_TRUE(field->textComponent->IsRich());
    EXPECT_NE(dynamic_cast<engine::RichInputField*>(field), nullptr);
    field->SetText("<b>粗</b>体");
    EXPECT_EQ(field->textComponent->ShownText(), "粗体");
    plain->SetText("<b>粗</b>体");
    EXPECT_EQ(plain->textComponent->ShownText(), "<b>粗</b>体");
}

}  // namespace
