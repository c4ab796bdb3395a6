// The controls driven by the pointer: toggles, sliders, scroll views (drag and wheel) and
// drop-downs, with their value-change notifications.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIFactory.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::UIFactory;
using engine::Vec2;

// Adds a frame-by-frame drag to the pointer helpers of UiTest. ScrollViewTest derives from it, so
// a change to how Drag spreads its movement reaches the slider and the scroll tests alike.
class ControlsTest : public ui_test::UiTest {
protected:
    // Drags from `from` to `to` in `steps` frames, then releases.
    void Drag(Vec2 from, Vec2 to, int steps = 5) {
        // The press gets a frame of its own, so the control is taken at `from` before the pointer
        // travels.
        Down(from);
        h.Step();
        for (int i = 1; i <= steps; ++i) {
            // Move i lands on i/steps of the way, so the last one is exactly at `to`: 200 units in
            // the default 5 steps is 40 a frame. With steps at 0 the loop is skipped and the
            // pointer jumps at the release.
            Move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
            h.Step();
        }
        Up(to);
        h.Step();
    }
};

TEST_F(ControlsTest, NotificationsRunOverTheListenersAsTheyStoodAndSurviveTheirControl) {
    engine::Button* button = UIFactory::CreateButton(Layer("Middle"));
    std::vector<std::string> calls;
    int second = 0;
    // Captures by reference because `second` is still 0 here; it gets its real handle two
    // statements later, before the tap runs this listener.
    button->onClick.AddListener([&] {
        calls.push_back("first");
        button->onClick.RemoveListener(second);                               // skipped this time
        button->onClick.AddListener([&] { calls.push_back("added late"); });  // next time
    });
    second = button->onClick.AddListener([&] { calls.push_back("second"); });
    button->onClick.AddListener([&] { calls.push_back("third"); });
    Tap(button->Object());
    // "second" was removed before its turn came and "added late" joined during the run, so neither
    // shows up for this tap.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));

    // A listener that destroys its own control at once: the rest are skipped, nothing breaks.
    engine::Button* doomed = UIFactory::CreateButton(Layer("Middle"), "Doomed");
    bool after = false;
    // DestroyImmediate takes the button away while its own notification is still running, so
    // `doomed` must not be used after the tap.
    doomed->onClick.AddListener([&] { World().DestroyImmediate(&doomed->Object()); });
    doomed->onClick.AddListener([&] { after = true; });
    // The tap gets a plain point worked out beforehand, and the check below looks the button up by
    // name, because the object is gone by then.
    Tap(PointOf(*Layer("Middle").FindChild("Doomed")));
    EXPECT_FALSE(after);
    EXPECT_EQ(Layer("Middle").FindChild("Doomed"), nullptr);

    // A listener that throws is logged; the frame goes on.
    engine::LogCapture cap;
    // Also drops the first listener, which would add one more "added late" listener on each
    // further tap.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([] { throw std::runtime_error("boom"); });
    Tap(button->Object());
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "boom"));
}

TEST_F(ControlsTest, ToggleFlipsOnClickAndShowsItsCheckMark) {
    engine::Toggle* toggle =
        UIFactory::CreateToggle(Layer("Middle"), "HpToggle", "显示植物HP", {300, 40});
    std::vector<bool> changes;
    toggle->onValueChanged.AddListener([&](bool on) { changes.push_back(on); });
    // Sets the starting state silently, so `changes` holds only what the taps below cause.
    toggle->SetIsOnWithoutNotify(false);
    h.Step();
    engine::Graphic* check = toggle->graphic.Get();
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->Object().Name(), "Checkmark");
    // The check mark is hidden by its alpha; its object is still there to be found.
    EXPECT_EQ(check->Tint().a, 0.0f);

    Tap(toggle->Object());
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_EQ(check->Tint().a, 1.0f);
    Tap(*toggle->Object().FindChild("Label"));  // the caption belongs to the toggle
    EXPECT_FALSE(toggle->IsOn());
    toggle->SetIsOn(false);  // no change, no notification
    // Exactly the two taps: neither the silent reset at the start nor the redundant SetIsOn left
    // an entry.
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST_F(ControlsTest, SliderFollowsPressAndDragAlongItsSlideArea) {
    engine::Slider* slider = UIFactory::CreateSlider(Layer("Middle"), "Volume", {420, 40});
    std::vector<float> values;
    slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });
    // Points are taken along the slide area and not the whole slider, because the value follows
    // the position within this area: a quarter along it gives 0.25.
    GameObject& area = *slider->Object().FindChild("Handle Slide Area");

    Tap(PointOf(area, {0.25f, 0.5f}));
    EXPECT_NEAR(slider->Value(), 0.25f, 1e-3f);
    // The target lies a full area width beyond the right end, yet the value stops at the maximum.
    Drag(PointOf(area, {0.25f, 0.5f}), PointOf(area, {2.0f, 0.5f}));  // past the end: clamped
    EXPECT_FLOAT_EQ(slider->Value(), 1.0f);
    ASSERT_FALSE(values.empty());
    EXPECT_FLOAT_EQ(values.back(), 1.0f);

    // The fill reaches the value and the handle sits on it.
    const RectTransform& fill = *slider->fillRect.Get();
    // The fill grows by its right anchor, which equals the value while the range is 0 to 1.
    EXPECT_FLOAT_EQ(fill.AnchorMax().x, 1.0f);
    slider->SetValue(0.5f);
    EXPECT_FLOAT_EQ(fill.AnchorMax().x, 0.5f);
    EXPECT_NEAR(PointOf(slider->handleRect->Object()).x, PointOf(area).x, 0.01f);

    // Whole numbers and a reversed direction.
    slider->minValue = 0;
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    slider->direction = engine::SliderDirection::RightToLeft;
    // Read from the right, 0.27 becomes 0.73, which is 7.3 on the 0 to 10 range and 7 as a whole
    // number.
    Tap(PointOf(area, {0.27f, 0.5f}));
    EXPECT_FLOAT_EQ(slider->Value(), 7.0f);

    // Taking the handle off-centre does not make it jump.
    const float before = slider->Value();
    // The grip is 0.3 of the handle's width right of its centre. Pressing and releasing there
    // without moving must leave the 7 from the tap above.
    const Vec2 grip = PointOf(slider->handleRect->Object(), {0.8f, 0.5f});
    Down(grip);
    h.Step();
    Up(grip);
    h.Step();
    EXPECT_FLOAT_EQ(slider->Value(), before);
}

// A vertical list of ten buttons in a 300-high window. Clamped movement without inertia makes the
// positions exact; a test that wants springing or gliding switches it on itself.
class ScrollViewTest : public ControlsTest {
protected:
    void SetUp() override {
        view = UIFactory::CreateScrollView(Layer("Middle"), "StageList", {400, 300});
        view->horizontal = false;
        view->movementType = engine::ScrollMovement::Clamped;
        view->inertia = false;
        content = view->content.Get();
        content->SetSizeDelta({0, 1000});  // 700 more than the viewport shows
        for (int i = 0; i < 10; ++i) {
            engine::Button* item =
                UIFactory::CreateButton(content->Object(), "Stage" + std::to_string(i),
                                        "关卡" + std::to_string(i + 1), {380, 90});
            RectTransform& rt = *RectTransform::Of(item->Object());
            rt.SetAnchors({0.5f, 1}, {0.5f, 1});
            rt.SetPivot({0.5f, 1});
            // With anchor and pivot at the top, entry i starts 100 * i + 5 below the content's
            // top. At 90 high, that leaves gaps of 10, and the last entry spans 905 to 995 of the
            // 1000.
            rt.SetAnchoredPosition({0, -100.0f * static_cast<float>(i) - 5});
            // `i` is captured by value, since the loop is long over when a tap runs the listener.
            item->onClick.AddListener([this, i] { clicked.push_back(i); });
        }
        h.Step();
    }
    engine::ScrollView* view = nullptr;
    RectTransform* content = nullptr;
    std::vector<int> clicked;
};

TEST_F(ScrollViewTest, DraggingMovesTheContentWithinItsBoundsAndTapsNothing) {
    EXPECT_NEAR(view->NormalizedPosition().y, 1.0f, 1e-4f) << "a list starts at its top";
    GameObject& first = *content->Object().FindChild("Stage0");
    const Vec2 start = PointOf(first);
    // Window y grows downwards while the anchored y grows upwards, so -200 in the window becomes
    // +200 on the content.
    Drag(start, start + Vec2{0, -200});  // up the screen: the content follows the finger
    EXPECT_NEAR(content->AnchoredPosition().y, 200, 0.5f);
    EXPECT_TRUE(clicked.empty()) << "a drag that starts on an entry does not tap it";

    // `start` is a fixed window point, so this press lands on a different entry, Stage2, now that
    // the list has moved by 200. The content would go to 2200 but stops at 1000 - 300 = 700.
    Drag(start, start + Vec2{0, -2000});
    EXPECT_NEAR(content->AnchoredPosition().y, 700, 0.5f) << "clamped at the bottom";
    EXPECT_NEAR(view->NormalizedPosition().y, 0.0f, 1e-4f);

    // A tap still taps.
    GameObject& last = *content->Object().FindChild("Stage9");
    // At 700 the window shows 700 to 1000 of the content, so Stage9 is within reach of the
    // pointer.
    Tap(last);
    EXPECT_EQ(clicked, std::vector<int>{9});
}

// The keyboard reaches entries scrolled out of sight, and each one it lands on comes into view.
TEST_F(ScrollViewTest, AnEntryTheKeyboardFocusesComesIntoView) {
    const RectTransform& viewport = *view->viewport.Get();
    // Compares the entry's top and bottom edges with the viewport in the viewport's own space,
    // where y grows upwards. Both edges must fit, give or take half a unit, so a partly shown
    // entry does not count.
    const auto visible = [&](int i) {
        const GameObject& entry = *content->Object().FindChild("Stage" + std::to_string(i));
        const Vec2 top = viewport.WindowToLocal(PointOf(entry, {0.5f, 1}));
        const Vec2 bottom = viewport.WindowToLocal(PointOf(entry, {0.5f, 0}));
        const engine::UIRect v = viewport.LocalRect();
        return bottom.y >= v.y - 0.5f && top.y <= v.y + v.height + 0.5f;
    };
    ASSERT_FALSE(visible(9));
    for (int i = 0; i < 10; ++i) {
        // Press and release go into the same frame, so no key stays held and each pass makes one
        // move.
        Input().FeedKey(engine::KeyCode::DownArrow, true);
        Input().FeedKey(engine::KeyCode::DownArrow, false);
        h.Step();
        EXPECT_TRUE(visible(i)) << i;
    }
    EXPECT_EQ(dispatcher->SelectedControl()->Object().Name(), "Stage9");
    // Return clicks the selected entry without the pointer, which was never used in this test.
    Input().FeedKey(engine::KeyCode::Return, true);
    Input().FeedKey(engine::KeyCode::Return, false);
    h.Step();
    EXPECT_EQ(clicked, std::vector<int>{9});
}

TEST_F(ScrollViewTest, TheWheelScrollsAndStopsAtTheEnds) {
    std::vector<Vec2> positions;
    view->onValueChanged.AddListener([&](Vec2 p) { positions.push_back(p); });
    // The wheel acts on what lies under the pointer, so the pointer has to be over the view first.
    Move(PointOf(view->Object()));
    Input().FeedScroll({0, -2});  // towards the user: further down the list
    h.Step();
    EXPECT_NEAR(content->AnchoredPosition().y, 2 * view->scrollSensitivity, 0.5f);
    ASSERT_FALSE(positions.empty());
    // Far more than the way back to the top, so the content has to stop at 0; the single notch
    // after it starts from that edge.
    Input().FeedScroll({0, 100});
    h.Step();
    EXPECT_NEAR(content->AnchoredPosition().y, 0, 0.5f);
    Input().FeedScroll({0, 1});
    h.Step();
    EXPECT_NEAR(content->AnchoredPosition().y, 0, 0.5f);
}

TEST_F(ScrollViewTest, ElasticContentSpringsBackAndInertiaCarriesOn) {
    view->movementType = engine::ScrollMovement::Elastic;
    const Vec2 start = PointOf(*content->Object().FindChild("Stage2"));
    Down(start);
    h.Step();
    // Moving down the window pulls the content's y below 0. Following the pointer fully would give
    // -300, so the checks want a value strictly between that and the edge.
    Move(start + Vec2{0, 300});  // pull the top of the list down past its edge
    h.Step(2);
    const float pulled = content->AnchoredPosition().y;
    EXPECT_LT(pulled, -1.0f);
    EXPECT_GT(pulled, -300.0f) << "resists being pulled out";
    Up(start + Vec2{0, 300});
    // Inertia is still off here: the spring back does not depend on it.
    h.Advance(1.0);
    EXPECT_NEAR(content->AnchoredPosition().y, 0.0f, 0.5f);

    view->inertia = true;
    Down(start);
    h.Step();
    for (int i = 1; i <= 4; ++i) {
        // Four moves of 40 upwards give the content speed, and the release is at the last point,
        // 160 up, so it adds no travel of its own.
        Move(start - Vec2{0, 40.0f * static_cast<float>(i)});
        h.Step();
    }
    Up(start - Vec2{0, 160});
    h.Step();
    const float released = content->AnchoredPosition().y;
    h.Step(10);
    EXPECT_GT(content->AnchoredPosition().y, released + 1.0f) << "keeps moving after the release";
    h.Advance(5.0);
    // An exact zero: the speed must end, not just become very small. The position check then holds
    // the resting content to the 700 limit.
    EXPECT_EQ(view->Velocity(), Vec2(0, 0));
    EXPECT_LE(content->AnchoredPosition().y, 700.5f);
}

TEST_F(ControlsTest, DropdownOpensAListAndTheChosenOptionClosesIt) {
    engine::Dropdown* dropdown =
        UIFactory::CreateDropdown(Layer("Middle"), "Speed", {"慢", "中", "快"}, {200, 40});
    std::vector<int> chosen;
    dropdown->onValueChanged.AddListener([&](int v) { chosen.push_back(v); });
    engine::Label* caption = dropdown->captionText.Get();
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text, "慢");

    Tap(dropdown->Object());
    ASSERT_TRUE(dropdown->IsExpanded());
    // Fetched only once the list is open, and not used again after the choice closes it.
    GameObject* list = dropdown->ListObject();
    ASSERT_EQ(list->ChildCount(), 3u);
    EXPECT_EQ(list->Child(2)->Name(), "Item 2: 快");
    EXPECT_LT(PointOf(*list->Child(0)).y, PointOf(*list->Child(2)).y) << "options run downwards";

    Tap(*list->Child(2));
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->Value(), 2);
    EXPECT_EQ(caption->text, "快");
    // Opening the list notifies nobody; the one entry comes from the choice.
    EXPECT_EQ(chosen, std::vector<int>{2});

    // A tap anywhere else only closes the list.
    Tap(dropdown->Object());
    ASSERT_TRUE(dropdown->IsExpanded());
    Tap(Vec2{50, 50});
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(chosen, std::vector<int>{2});
    // Gives the closed list one more frame before its absence is checked.
    h.Step();
    EXPECT_EQ(canvas->Layer("Dropdown List"), nullptr) << "the list is destroyed when it closes";
}

}  // namespace
