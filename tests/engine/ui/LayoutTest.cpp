// Rect layout: anchors, pivot, anchored position and size, mapped through the letterboxed canvas
// into windows of different sizes; parents that change size; positions changed from outside
// (tweens, re-parenting) adopted as anchored positions.
#include <gtest/gtest.h>

#include "engine/render/ScreenView.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UISystem.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::UIFactory;
using engine::Vec2;

// Checks where UI elements end up by comparing positions worked out by hand with what
// RectTransform reports. A test builds images under a canvas layer, sets anchors, pivot, size and
// position, then reads the corners back in window pixels or the transform's local position. Local
// and canvas y grow upwards from the centre, while window and design y grow downwards from the
// top, so the signs flip between input and expectation. Results of plain setters can be read at
// once; tweens, re-parenting and layout groups are read after the fixture has stepped or advanced
// time.
class LayoutTest : public ui_test::UiTest {
protected:
    // Returns the layout of a fresh image. Unless a test changes them, its anchors and pivot sit
    // at the centre, which the expected numbers rely on.
    RectTransform& Element(GameObject& parent, const char* name = "E") {
        return *RectTransform::Of(UIFactory::CreateImage(parent, name)->Object());
    }
    // The element's rectangle in window pixels: lower-left and upper-right corners.
    static void WindowRect(const RectTransform& rt, Vec2& topLeft, Vec2& bottomRight) {
        const engine::UIRect r = rt.LocalRect();
        // Local y points up, so y + height is the top edge; once mapped to the window this corner
        // has the smaller y.
        topLeft = rt.LocalToWindow({r.x, r.y + r.height});
        bottomRight = rt.LocalToWindow({r.x + r.width, r.y});
    }
};

void ExpectNear(Vec2 actual, Vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
}

TEST_F(LayoutTest, AnchoredElementsLandInTheLetterboxedViewAtEveryWindowSize) {
    struct Case {
        const char* what;
        // Where the two anchors coincide, sizeDelta is the size itself. Where they differ on an
        // axis, it is added to the stretched span: -100 over the full 1920 leaves 1820, from 50 to
        // 1870.
        Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
        Vec2 designTopLeft, designBottomRight;  // where it lands in the 1920×1080 design space
    };
    // Worked example, the last case: the pivot lies at 960 - 762 = 198 across and 540 - 467 = 73
    // down, and half of 96×120 on each side gives 150..246 by 13..133.
    const Case cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {200, 100},
         {860, 490},
         {1060, 590}},
        {"pinned to the top-right corner, 20 in",
         {1, 1},
         {1, 1},
         {1, 1},
         {-20, -20},
         {300, 80},
         {1600, 20},
         {1900, 100}},
        {"pinned to the bottom-left, pivot at its corner",
         {0, 0},
         {0, 0},
         {0, 0},
         {40, 30},
         {100, 100},
         {40, 950},
         {140, 1050}},
        {"stretched along the top edge, 50 high",
         {0, 1},
         {1, 1},
         {0.5f, 1},
         {0, 0},
         {-100, 50},
         {50, 0},
         {1870, 50}},
        {"stretched over everything with a 10 inset",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -20},
         {10, 10},
         {1910, 1070}},
        {"centred anchor, offset up and right",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {-762, 467},
         {96, 120},
         {150, 13},
         {246, 133}},
    };
    struct Window {
        int width, height;
    };
    // The design shape itself, a window taller than it, one wider, and the same shape scaled down,
    // so bars on either axis and plain scaling are covered.
    const Window windows[] = {{1920, 1080}, {1280, 1024}, {2560, 1080}, {800, 450}};
    for (const Case& c : cases) {
        RectTransform& rt = Element(Layer("Middle"), c.what);
        rt.SetAnchors(c.anchorMin, c.anchorMax);
        rt.SetPivot(c.pivot);
        rt.SetSizeDelta(c.sizeDelta);
        rt.SetAnchoredPosition(c.position);
        for (const Window& w : windows) {
            SCOPED_TRACE(std::string(c.what) + " in " + std::to_string(w.width) + "x" +
                         std::to_string(w.height));
            engine::ScreenView& view = engine::ScreenView::Of(World());
            // Only the window changes here, not the element, so the mapping has to follow the new
            // size without the layout being set again.
            view.SetWindowSize(w.width, w.height);
            Vec2 topLeft, bottomRight;
            WindowRect(rt, topLeft, bottomRight);
            ExpectNear(topLeft, view.DesignToWindow(c.designTopLeft), "top-left");
            ExpectNear(bottomRight, view.DesignToWindow(c.designBottomRight), "bottom-right");
            // And the pointer finds it there.
            EXPECT_EQ(engine::UISystem::Of(World()).Raycast((topLeft + bottomRight) * 0.5f).object,
                      &rt.Object());
        }
        // Each case adds its element to the same layer; switching the finished one off leaves only
        // the next case's element active there.
        rt.Object().SetActive(false);
    }
}

TEST_F(LayoutTest, ChildrenKeepTheirAnchoredPlaceWhenTheParentChangesSize) {
    RectTransform& parent = Element(Layer("Middle"), "Bar");
    // With the pivot on the left edge, the children's local x is measured from that edge, so the
    // expected values below are distances from the left end.
    parent.SetPivot({0, 0.5f});
    parent.SetSizeDelta({497.5f, 120});
    RectTransform& right = Element(parent.Object(), "RightEnd");
    right.SetAnchors({1, 0.5f}, {1, 0.5f});
    right.SetSizeDelta({20, 20});
    right.SetAnchoredPosition({-10, 0});
    RectTransform& fill = Element(parent.Object(), "Fill");
    fill.StretchToParent();

    parent.SetWidth(8 * 107 + 176.5f);  // keeps the anchors: only the size delta changes
    EXPECT_EQ(parent.AnchorMin(), Vec2(0.5f, 0.5f));
    EXPECT_FLOAT_EQ(parent.Size().x, 1032.5f);
    EXPECT_EQ(right.AnchoredPosition(), Vec2(-10, 0));
    // The anchor sits on the parent's right edge, so the child moves with it: 1032.5 - 10 =
    // 1022.5, though its anchored position was never touched.
    EXPECT_FLOAT_EQ(right.Object().LocalPosition().x, 1032.5f - 10);
    EXPECT_FLOAT_EQ(fill.Size().x, 1032.5f);
    EXPECT_FLOAT_EQ(fill.Object().LocalPosition().x, 1032.5f / 2);
}

TEST_F(LayoutTest, PositionsSetFromOutsideBecomeTheAnchoredPosition) {
    RectTransform& node = Element(Layer("Middle"), "AniNode");
    node.SetAnchors({0.5f, 1}, {0.5f, 1});
    node.SetAnchoredPosition({0, 600});
    // The anchor is the layer's top edge, 540 above its centre, and the anchored offset comes on
    // top of that.
    EXPECT_FLOAT_EQ(node.Object().LocalPosition().y, 540 + 600);

    // A local-move tween drives the object's transform; the layout follows it.
    engine::tween::LocalMoveY(&node.Object(), 386, 1.0f);
    // Runs past the one-second tween so that its end value is in place. Local y 386 then reads as
    // 386 - 540 = -154 from the top anchor.
    h.Advance(1.1);
    EXPECT_FLOAT_EQ(node.Object().LocalPosition().y, 386);
    EXPECT_NEAR(node.AnchoredPosition().y, 386 - 540, 1e-3f);

    // Re-parenting that keeps the place on screen.
    RectTransform& other = Element(Layer("Top"), "Other");
    other.SetAnchoredPosition({300, -200});
    RectTransform& card = Element(node.Object(), "Card");
    card.SetAnchoredPosition({40, 10});
    h.Step();
    const Vec2 before = card.LocalToWindow({0, 0});
    card.Object().SetParent(&other.Object(), true);
    h.Step();
    ExpectNear(card.LocalToWindow({0, 0}), before, "same place on screen");
    // The card's anchors and pivot are centred, so its anchored position is the distance between
    // the two pivots. The card is at (40, 386 + 10) and the new parent at (300, -200), giving
    // (-260, 596).
    const Vec2 expected =
        canvas->WindowToCanvas(before) - canvas->WindowToCanvas(other.LocalToWindow({0, 0}));
    ExpectNear(card.AnchoredPosition(), expected, "in the new parent's frame");

    // Re-parenting that keeps the layout instead.
    card.Object().SetParent(&node.Object(), false);
    h.Step();
    // With false the anchored numbers survive and the card moves on screen, the reverse of the
    // call above.
    ExpectNear(card.AnchoredPosition(), expected, "anchored position kept");
}

TEST_F(LayoutTest, ScaleAndPivotApplyToTheScreenRectangle) {
    RectTransform& rt = Element(Layer("Middle"), "Scaled");
    rt.SetSizeDelta({200, 100});
    rt.SetPivot({0, 0});
    rt.Object().SetLocalScale({0.5f, 2.0f, 1});
    Vec2 topLeft, bottomRight;
    WindowRect(rt, topLeft, bottomRight);
    // The pivot stays at the screen centre (960, 540) and the scaled size is 100×200, so the
    // rectangle grows right to 1060 and up to 340.
    ExpectNear(topLeft, {960, 340}, "top-left");
    ExpectNear(bottomRight, {1060, 540}, "bottom-right");
    // Both points tell scaled from unscaled: y 350 is inside only because the height doubled, and
    // x 1100 is outside only because the width halved.
    EXPECT_TRUE(rt.ContainsWindowPoint({1050, 350}));
    EXPECT_FALSE(rt.ContainsWindowPoint({1100, 350}));
}

TEST_F(LayoutTest, LayoutGroupsStackRunTimeEntriesAndGrowTheirContent) {
    engine::ScrollView* view =
        UIFactory::CreateScrollView(Layer("Middle"), "StageList", {400, 300});
    RectTransform& content = *view->content.Get();
    auto* group = content.Object().AddComponent<engine::LayoutGroup>();
    group->spacing = 10;
    group->paddingTop = 5;
    group->paddingBottom = 5;
    group->childAlignment = engine::TextAnchor::UpperCenter;
    group->fitContent = true;
    // Entries copied from one template, as a list panel makes them: all at the same place.
    GameObject& entry = UIFactory::CreateImage(Layer("Middle"), "StageItem", {380, 90})->Object();
    std::vector<GameObject*> entries;
    for (int i = 0; i < 6; ++i)
        entries.push_back(World().Instantiate(entry, &content.Object()));
    // The template belongs to the layer, not to the content, so it never takes a slot in the
    // group.
    entry.SetActive(false);
    entries[4]->SetActive(false);  // inactive entries take no room
    h.Step();

    // Five active entries of 90, four gaps of 10 and 5 of padding at each end make 500.
    EXPECT_FLOAT_EQ(content.Size().y, 5 * 90 + 4 * 10 + 10);
    const float top = PointOf(content.Object(), {0.5f, 1}).y;
    for (int i : {0, 1, 2, 3, 5}) {
        SCOPED_TRACE(i);
        // Entry 4 is inactive, so entry 5 moves up into slot 4; slots are 90 + 10 = 100 apart.
        const int slot = i == 5 ? 4 : i;
        EXPECT_NEAR(PointOf(*entries[static_cast<size_t>(i)], {0.5f, 1}).y, top + 5 + slot * 100.0f,
                    0.01f);
        EXPECT_NEAR(PointOf(*entries[static_cast<size_t>(i)]).x, PointOf(content.Object()).x,
                    0.01f);
    }
    // The grown content scrolls to its last entry.
    view->SetNormalizedPosition({0, 0});
    h.Step();
    // Normalized 0 is the bottom end: the last entry stops above the view's lower edge by the
    // bottom padding of 5.
    EXPECT_NEAR(PointOf(*entries[5], {0.5f, 0}).y, PointOf(view->Object(), {0.5f, 0}).y - 5, 0.01f);

    // A grid of three columns with fixed cells, filled row by row.
    group->constraintCount = 3;
    group->cellSize = {100, 120};
    group->childAlignment = engine::TextAnchor::UpperLeft;
    group->paddingLeft = 4;
    h.Step();
    // Taken after the step, since the content's height changes; measuring from its corner keeps
    // the scroll offset out of the expectations.
    const Vec2 origin = PointOf(content.Object(), {0, 1});
    // Columns start at 4 + 110 per column and rows at 5 + 130 per row, cell plus spacing. The
    // fifth active entry, index 5, lands in the second row's second column.
    const Vec2 expected[] = {{4, 5}, {114, 5}, {224, 5}, {4, 135}, {114, 135}};
    const int order[] = {0, 1, 2, 3, 5};
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(order[k]);
        // A 380-wide entry in a 100-wide cell overhangs it; its left edge is at the cell's.
        const Vec2 topLeft = PointOf(*entries[static_cast<size_t>(order[k])], {0, 1});
        EXPECT_NEAR(topLeft.x - origin.x, expected[k].x, 0.01f);
        EXPECT_NEAR(topLeft.y - origin.y, expected[k].y, 0.01f);
    }
    // Five entries in three columns fill two rows, so the content shrinks from 500 to 260.
    EXPECT_FLOAT_EQ(content.Size().y, 2 * 120 + 10 + 10);
}

}  // namespace
