// The UI pass: what the canvas hands the renderer, in which order, where, with which alpha and
// clip; labels as text runs; the caret of a focused field.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/DrawList.h"
#include "engine/render/RenderService.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RichLabel.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UISystem.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::DrawCommand;
using engine::DrawList;
using engine::GameObject;
using engine::UIFactory;
using engine::Vec2;

class DrawTest : public ui_test::UiTest {
protected:
    engine::Image& Box(GameObject& parent, const char* name, Vec2 position, Vec2 size,
                       engine::Color color) {
        engine::Image* image = UIFactory::CreateImage(parent, name, size);
        engine::RectTransform::Of(image->Object())->SetAnchoredPosition(position);
        image->color = color;
        return *image;
    }
    DrawList& Frame() {
        list.Clear();
        engine::UISystem::Of(World()).Draw(list);
        return list;
    }
    std::vector<const DrawCommand*> Quads() {
        std::vector<const DrawCommand*> out;
        for (size_t i = 0; i < list.Size(); ++i) {
            if (list[i].kind == DrawCommand::Kind::Quad) out.push_back(&list[i]);
        }
        return out;
    }
    DrawList list;
};

TEST_F(DrawTest, ImagesAreDrawnWhereTheyAreInHierarchyOrderWithTheirGroupsAlpha) {
    Box(Layer("Top"), "OnTop", {0, 0}, {100, 100}, {0, 0, 1, 1});
    engine::Image& back = Box(Layer("Bottom"), "Back", {-460, 240}, {200, 100}, {1, 0, 0, 1});
    Box(back.Object(), "Child", {0, 0}, {50, 50}, {0, 1, 0, 1});
    back.Object().AddComponent<engine::FadeGroup>()->alpha = 0.5f;
    engine::Image& hidden = Box(Layer("Top"), "Hidden", {0, 0}, {10, 10}, {1, 1, 1, 1});
    hidden.Object().SetActive(false);
    engine::Image& clear = Box(Layer("Top"), "Faded", {0, 0}, {10, 10}, {1, 1, 1, 1});
    clear.Object().AddComponent<engine::FadeGroup>()->alpha = 0.0f;

    Frame();
    const auto quads = Quads();
    ASSERT_EQ(quads.size(), 3u) << "inactive and fully faded elements draw nothing";
    // Bottom layer first, the parent before its child, the top layer last.
    EXPECT_EQ(quads[0]->color, (engine::Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(quads[1]->color, (engine::Color{0, 1, 0, 0.5f}));
    EXPECT_EQ(quads[2]->color, (engine::Color{0, 0, 1, 1}));
    // (-460, 240) from the centre, 200×100: design x 400..600, y 250..350.
    EXPECT_NEAR(quads[0]->corners[0].x, 400, 0.01f);
    EXPECT_NEAR(quads[0]->corners[0].y, 250, 0.01f);
    EXPECT_NEAR(quads[0]->corners[2].x, 600, 0.01f);
    EXPECT_NEAR(quads[0]->corners[2].y, 350, 0.01f);

    // The render service draws the UI after the world.
    DrawList full;
    engine::RenderService::Of(World()).BuildFrame(full);
    ASSERT_GE(full.Size(), 3u);
    EXPECT_EQ(full[full.Size() - 1].color, (engine::Color{0, 0, 1, 1}));
}

TEST_F(DrawTest, MaskedChildrenAreClippedToTheMask) {
    engine::Image& viewport = Box(Layer("Middle"), "Viewport", {0, 0}, {200, 200}, {1, 1, 1, 1});
    viewport.Object().AddComponent<engine::RectMask>();
    Box(viewport.Object(), "Item", {0, 150}, {180, 100}, {1, 0, 0, 1});
    Frame();
    const auto quads = Quads();
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0]->clip, -1) << "the mask itself is not clipped";
    ASSERT_GE(quads[1]->clip, 0);
    EXPECT_EQ(list.Clips()[static_cast<size_t>(quads[1]->clip)],
              (engine::DesignRect{860, 440, 200, 200}));
}

TEST_F(DrawTest, LabelsBecomeTextRunsScaledAndStyled) {
    engine::RichLabel* label = UIFactory::CreateRichLabel(
        Layer("Middle"), "V<b>1.0</b> <color=#ff0000>红</color>", "Version", {600, 80});
    label->fontSize = 40;
    label->alignment = engine::TextAnchor::MiddleCenter;
    label->Object().SetLocalScale({2, 2, 1});
    Frame();
    std::vector<const DrawCommand*> texts;
    for (size_t i = 0; i < list.Size(); ++i) {
        if (list[i].kind == DrawCommand::Kind::Text) texts.push_back(&list[i]);
    }
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0]->text, "V");
    EXPECT_EQ(texts[1]->text, "1.0");
    EXPECT_TRUE(texts[1]->bold);
    EXPECT_FALSE(texts[0]->bold);
    EXPECT_EQ(texts[3]->text, "红");
    EXPECT_EQ(texts[3]->color, (engine::Color{1, 0, 0, 1}));
    EXPECT_FLOAT_EQ(texts[0]->size, 80.0f) << "the element's scale applies to the text";
    // Centred: the runs span the middle of the screen, left to right.
    EXPECT_LT(texts[0]->origin.x, 960.0f);
    EXPECT_GT(texts[3]->origin.x, 960.0f);
    EXPECT_LT(texts[0]->origin.x, texts[1]->origin.x);
}

TEST_F(DrawTest, WrappedLabelsBreakAtTheWidth) {
    engine::Label* label = UIFactory::CreateLabel(
        Layer("Middle"), "暖阳菊每隔一段时间产生阳光，阳光用来种植物。", "Des", {200, 400});
    label->fontSize = 30;
    const auto& lines = label->Layout();
    ASSERT_GT(lines.size(), 1u);
    for (const auto& line : lines)
        EXPECT_LE(line.width, 200.0f + 0.01f);
    size_t total = 0;
    for (const auto& line : lines)
        total += line.codepointCount;
    EXPECT_EQ(total, 22u) << "every character lands on some line";
    label->wrap = false;
    EXPECT_EQ(label->Layout().size(), 1u);
    label->text = "a\nb\n\nc";
    EXPECT_EQ(label->Layout().size(), 4u);
}

// Shrink to fit, then an ellipsis: the text is set smaller, in whole units down to the floor,
// until it fits the rectangle; beyond the floor it is cut with "…". Never wider or taller than
// the rectangle, and untouched when it fits.
TEST_F(DrawTest, ShrinkThenEllipsisKeepsTextInsideItsRectangle) {
    struct Case {
        const char* text;
        bool wrap;
        Vec2 box;
        bool shrinks;
        bool cut;
    };
    const Case cases[] = {
        {"园丁小明", false, {290, 60}, false, false},
        {"WWWWWWWWWWWW", false, {290, 60}, true, false},  // the name field's longest Latin
        {"鑫鑫鑫鑫鑫鑫鑫鑫鑫鑫鑫鑫", false, {290, 60}, true, false},  // ... and wide name
        {"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", false, {290, 60}, true, true},
        {"W W W W W W W W W W W W W W W W W W W W W W W W", false, {290, 60}, true, true},
        {"第10关 萤火沼泽", true, {180, 90}, false, false},  // two lines fit as they are
        {"第10关 萤火沼泽", false, {180, 62}, true, false},  // one line: a little smaller
        {"很长很长很长很长很长很长很长很长很长很长很长很长很长很长的关卡名字",
         true,
         {180, 62},
         true,
         true},
        {"<size=48>大</size>WWWWWWWWWWWW", false, {290, 60}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        engine::RichLabel* label =
            UIFactory::CreateRichLabel(Layer("Middle"), c.text, "Name", c.box);
        label->fontSize = 32;
        label->bold = true;
        label->wrap = c.wrap;
        label->fit = engine::TextFit::ShrinkThenEllipsis;
        const auto& lines = label->Layout();
        ASSERT_FALSE(lines.empty());
        float height = 0;
        for (const auto& line : lines) {
            EXPECT_LE(line.width, c.box.x + 0.5f);
            height += line.height;
        }
        EXPECT_LE(height, c.box.y + 0.5f);
        EXPECT_EQ(label->FittedScale() < 1.0f, c.shrinks) << label->FittedScale();
        EXPECT_GE(label->FittedScale(), label->minFontScale - 1e-4f);
        EXPECT_EQ(label->IsCut(), c.cut);
        EXPECT_EQ(lines.back().pieces.back().text == "\u2026", c.cut);
        // The size is the largest whole one that fits: one unit more does not.
        if (c.shrinks && !c.cut) {
            const float size = label->fontSize * label->FittedScale();
            EXPECT_FLOAT_EQ(size, std::round(size));
            for (const auto& piece : lines.front().pieces)
                EXPECT_LT(piece.size, label->fontSize * 1.5f + 0.01f);
        }
        // The same text with room to spare is set at its own size again.
        engine::RectTransform::Of(label->Object())->SetSizeDelta({4000, 400});
        EXPECT_FLOAT_EQ(label->FittedScale(), 1.0f);
        EXPECT_FALSE(label->IsCut());
        World().DestroyImmediate(&label->Object());
    }
    // Overflow (the default) leaves the text as it is.
    engine::Label* plain =
        UIFactory::CreateLabel(Layer("Middle"), "WWWWWWWWWWWW", "Plain", {290, 60});
    plain->fontSize = 32;
    plain->bold = true;
    plain->wrap = false;
    EXPECT_GT(plain->Layout().front().width, 290.0f);
    EXPECT_FLOAT_EQ(plain->FittedScale(), 1.0f);
}

TEST_F(DrawTest, AFocusedFieldDrawsItsCaretOverItsText) {
    engine::InputField* field =
        UIFactory::CreateInputField(Layer("Middle"), "Input", false, "", {400, 60});
    field->caretBlinkRate = 0;  // always shown
    Tap(field->Object());
    Input().FeedText("ab");
    h.Step();
    Frame();
    ASSERT_GE(list.Size(), 2u);
    const DrawCommand& last = list[list.Size() - 1];
    EXPECT_EQ(last.kind, DrawCommand::Kind::Quad);
    EXPECT_EQ(last.color, field->caretColor);
    // The field takes the typing: its focus ring lies over the text, under the caret.
    const DrawCommand& ring = list[list.Size() - 2];
    EXPECT_EQ(ring.sprite.Name(), "focus-ring.svg");
    const DrawCommand& text = list[list.Size() - 3];
    ASSERT_EQ(text.kind, DrawCommand::Kind::Text);
    EXPECT_EQ(text.text, "ab");
    EXPECT_GT(last.corners[0].x, text.origin.x) << "the caret stands after the text";

    Input().FeedComposition("zh");
    h.Step();
    Frame();
    size_t quadsAfterText = 0;
    for (size_t i = 0; i < list.Size(); ++i) {
        if (list[i].kind == DrawCommand::Kind::Text) quadsAfterText = 0;
        if (list[i].kind == DrawCommand::Kind::Quad) ++quadsAfterText;
    }
    EXPECT_EQ(quadsAfterText, 3u) << "the composition is underlined (ring, underline, caret)";
}

}  // namespace
