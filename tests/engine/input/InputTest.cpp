// Per-frame input edges: went down, released and held across frames; taps within one frame; the
// pointer events list; single touch; the two axes.
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/Input.h"
#include "tests/common/Harness.h"

namespace {

using engine::Input;
using engine::KeyCode;

// The three answers about one key or button, compared as a whole. They are not exclusive: {true,
// false, true} is a tap inside a single frame.
struct Edges {
    bool down, held, up;
    bool operator==(const Edges&) const = default;
};

// gtest builds a new fixture for each test, so no key, button or finger carries over from one test
// to the next.
class InputTest : public ::testing::Test {
protected:
    Edges Key(KeyCode k) const { return {in.GetKeyDown(k), in.GetKey(k), in.GetKeyUp(k)}; }
    Edges Button(int b) const {
        return {in.GetMouseButtonDown(b), in.GetMouseButton(b), in.GetMouseButtonUp(b)};
    }
    // h must stay above in: members are initialised in the order of declaration, and in refers to
    // the Input of h's world.
    testing_support::Harness h;
    Input& in = Input::Of(h.World());
};

// Feeds only take effect at the next Step, so each check follows one.
TEST_F(InputTest, KeysGoDownAreHeldAndComeUpFrameByFrame) {
    in.FeedKey(KeyCode::Space, true);
    h.Step();
    EXPECT_EQ(Key(KeyCode::Space), (Edges{true, true, false}));
    EXPECT_TRUE(in.AnyKeyDown());
    h.Step();
    EXPECT_EQ(Key(KeyCode::Space), (Edges{false, true, false}));
    // Space is still held here: AnyKeyDown reports new presses, not held keys.
    EXPECT_FALSE(in.AnyKeyDown());
    in.FeedKey(KeyCode::Space, false);
    h.Step();
    EXPECT_EQ(Key(KeyCode::Space), (Edges{false, false, true}));
    h.Step();
    EXPECT_EQ(Key(KeyCode::Space), (Edges{false, false, false}));
    // Pressed and released before a frame: both edges in that frame, never held.
    in.FeedKey(KeyCode::A, true);
    in.FeedKey(KeyCode::A, false);
    h.Step();
    EXPECT_EQ(Key(KeyCode::A), (Edges{true, false, true}));
}

TEST_F(InputTest, PointerPressesAreListedInOrderWithTheirPlaces) {
    in.FeedPointerButton(0, true, {10, 20});
    in.FeedPointerButton(0, false, {30, 40});
    in.FeedPointerButton(1, true, {50, 60});
    h.Step();
    EXPECT_EQ(Button(0), (Edges{true, false, true}));
    EXPECT_EQ(Button(1), (Edges{true, true, false}));
    const auto& events = in.PointerButtonEvents();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_TRUE(events[0].down && events[0].button == 0 &&
                events[0].position == (engine::Vec2{10, 20}));
    EXPECT_TRUE(!events[1].down && events[1].position == (engine::Vec2{30, 40}));
    EXPECT_TRUE(events[2].down && events[2].button == 1);
    // The pointer stands where the last event put it, whichever button that was.
    EXPECT_EQ(in.MousePosition(), (engine::Vec2{50, 60}));
    h.Step();
    // The list covers a single frame, while the state of button 1, never released, lasts.
    EXPECT_TRUE(in.PointerButtonEvents().empty());
    EXPECT_EQ(Button(1), (Edges{false, true, false}));
}

// The first finger to begin owns the pointer until it ends; fingers are told apart by id.
TEST_F(InputTest, OnlyTheFirstFingerDrivesThePointer) {
    using Phase = Input::TouchPhase;
    in.FeedTouch(7, Phase::Began, {100, 100});
    in.FeedTouch(8, Phase::Began, {500, 500});  // a second finger: ignored
    h.Step();
    EXPECT_EQ(Button(0), (Edges{true, true, false}));
    EXPECT_EQ(in.PointerButtonEvents().size(), 1u);
    EXPECT_EQ(in.MousePosition(), (engine::Vec2{100, 100}));

    in.FeedTouch(8, Phase::Moved, {600, 600});
    in.FeedTouch(7, Phase::Moved, {120, 110});
    // Were finger 8 obeyed, button 0 would come up here and the pointer would be at (600, 600).
    in.FeedTouch(8, Phase::Ended, {600, 600});  // lifting the ignored finger changes nothing
    h.Step();
    EXPECT_EQ(Button(0), (Edges{false, true, false}));
    EXPECT_EQ(in.MousePosition(), (engine::Vec2{120, 110}));

    in.FeedTouch(7, Phase::Ended, {130, 110});
    h.Step();
    EXPECT_EQ(Button(0), (Edges{false, false, true}));
    in.FeedTouch(8, Phase::Began, {300, 300});  // once the first has lifted, any finger may
    h.Step();
    // Id 8 was ignored earlier, but that does not stick: its new Began counts as a fresh press.
    EXPECT_EQ(Button(0), (Edges{true, true, false}));
    EXPECT_EQ(in.MousePosition(), (engine::Vec2{300, 300}));
}

TEST_F(InputTest, AxesFollowArrowsAndLetters) {
    struct Case {
        KeyCode key;
        const char* axis;
        float raw;
    };
    for (const Case& c :
         {Case{KeyCode::D, "Horizontal", 1}, Case{KeyCode::LeftArrow, "Horizontal", -1},
          Case{KeyCode::W, "Vertical", 1}, Case{KeyCode::DownArrow, "Vertical", -1}}) {
        in.FeedKey(c.key, true);
        h.Step();
        // The raw axis jumps to its full value in the first frame; only GetAxis is smoothed.
        EXPECT_EQ(in.GetAxisRaw(c.axis), c.raw) << c.axis;
        const float first = in.GetAxis(c.axis);
        // Multiplying by raw removes the sign, so one range check serves both directions: -0.2 for
        // LeftArrow becomes 0.2.
        EXPECT_GT(first * c.raw, 0.0f);  // smoothed: on its way
        EXPECT_LT(first * c.raw, 1.0f);
        h.Advance(1.0);
        // An exact comparison: within a second the smoothing must arrive at the value, not merely
        // come close.
        EXPECT_EQ(in.GetAxis(c.axis), c.raw);
        in.FeedKey(c.key, false);
        // Lets the axis return to exactly 0, since the next case may use the same one, as
        // LeftArrow does after D.
        h.Advance(1.0);
        EXPECT_EQ(in.GetAxis(c.axis), 0.0f);
    }
}

}  // namespace
