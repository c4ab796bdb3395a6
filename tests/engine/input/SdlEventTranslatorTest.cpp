// SDL events into input: key codes, mouse in window points on a high-density display, single
// touch without the mouse copies SDL makes of it, the wheel, text and composition.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <vector>

#include "engine/backends/SdlEventTranslator.h"
#include "engine/input/Input.h"
#include "engine/render/ScreenView.h"
#include "tests/common/Harness.h"

namespace {

using engine::KeyCode;

// Checks the translator from end to end: a test builds raw SDL_Event values, Feed passes them on
// to the Input of the harness world, and h.Step() runs a frame before the results are read back.
// Key, Mouse and Finger fill in only the event fields the tests depend on. Input keeps its state
// between steps, so the later parts of a test build on what the earlier ones left pressed, focused
// or composed.
class SdlEventTranslatorTest : public ::testing::Test {
protected:
    SdlEventTranslatorTest() {
        // The size is in pixels. At 2 pixels per point, SDL's mouse coordinates cover 1000 by 500
        // points, while a finger's 0..1 range spans the full 2000 by 1000 pixels.
        view.SetWindowSize(2000, 1000);
        view.SetPixelsPerPoint(2.0f);
    }
    void Feed(const SDL_Event& e) { engine::FeedSdlEvent(e, in, view); }

    SDL_Event Key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat;
        return e;
    }
    // SDL_Event is a union, so the position has to go into the member that matches the type:
    // motion for SDL_MOUSEMOTION, button for a press or release. The button argument has no effect
    // on a motion event.
    SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.which = which;
            e.button.button = button;
            e.button.x = x;
            e.button.y = y;
        }
        return e;
    }
    SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 1) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = device;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }

    // Must stay declared before the two references: members are initialised in declaration order,
    // and both are taken from h.World().
    testing_support::Harness h;
    engine::Input& in = engine::Input::Of(h.World());
    engine::ScreenView& view = engine::ScreenView::Of(h.World());
};

TEST_F(SdlEventTranslatorTest, KeysMapToKeyCodesAndRepeatsAreDropped) {
    struct Case {
        SDL_Keycode sym;
        KeyCode key;
    };
    for (const Case& c :
         {Case{SDLK_a, KeyCode::A}, Case{SDLK_7, KeyCode::Alpha7}, Case{SDLK_UP, KeyCode::UpArrow},
          Case{SDLK_F11, KeyCode::F11}, Case{SDLK_KP_ENTER, KeyCode::Return},
          Case{SDLK_LSHIFT, KeyCode::LeftShift}, Case{SDLK_ESCAPE, KeyCode::Escape},
          Case{SDLK_AC_BACK, KeyCode::Escape}}) {
        Feed(Key(SDL_KEYDOWN, c.sym));
        Feed(Key(SDL_KEYDOWN, c.sym, 1));  // auto-repeat
        h.Step();
        EXPECT_TRUE(in.GetKeyDown(c.key)) << SDL_GetKeyName(c.sym);
        // The release matters to the next row as well: SDLK_ESCAPE and SDLK_AC_BACK share
        // KeyCode::Escape, so the second can show a fresh press only once the first is up.
        Feed(Key(SDL_KEYUP, c.sym));
        h.Step();
        EXPECT_TRUE(in.GetKeyUp(c.key)) << SDL_GetKeyName(c.sym);
        EXPECT_FALSE(in.GetKey(c.key));
    }
    Feed(Key(SDL_KEYDOWN, SDLK_CAPSLOCK));  // no KeyCode: nothing
    h.Step();
    EXPECT_FALSE(in.AnyKeyDown());
}

TEST_F(SdlEventTranslatorTest, MouseArrivesInPointsAndIsFedInPixels) {
    Feed(Mouse(SDL_MOUSEMOTION, 100, 50));
    h.Step();
    EXPECT_EQ(in.MousePosition(), (engine::Vec2{200, 100}));
    // No motion event comes first, so the new position must be taken from the button event itself:
    // 110 and 60 points become 220 and 120 pixels. SDL numbers the right button 3, Input numbers
    // it 1.
    Feed(Mouse(SDL_MOUSEBUTTONDOWN, 110, 60, 0, SDL_BUTTON_RIGHT));
    h.Step();
    EXPECT_TRUE(in.GetMouseButtonDown(1));
    EXPECT_EQ(in.MousePosition(), (engine::Vec2{220, 120}));
}

TEST_F(SdlEventTranslatorTest, ATouchIsOnePointerEventAndASecondFingerIsIgnored) {
    Feed(Finger(SDL_FINGERDOWN, 1, 0.25f, 0.5f));
    Feed(Mouse(SDL_MOUSEMOTION, 250, 250, SDL_TOUCH_MOUSEID));  // SDL's copy of the touch
    Feed(Mouse(SDL_MOUSEBUTTONDOWN, 250, 250, SDL_TOUCH_MOUSEID));
    Feed(Finger(SDL_FINGERDOWN, 2, 0.9f, 0.9f));  // a second finger
    h.Step();
    // The mouse copy lands on the same pixel as the finger (250 points times 2, and 0.25 times
    // 2000, are both 500), so only the event count can reveal a duplicate.
    ASSERT_EQ(in.PointerButtonEvents().size(), 1u);
    EXPECT_EQ(in.PointerButtonEvents()[0].position, (engine::Vec2{500, 500}));
    EXPECT_TRUE(in.GetMouseButtonDown(0));

    // Lifting the ignored finger must not release button 0, which still belongs to finger 1.
    Feed(Finger(SDL_FINGERUP, 2, 0.9f, 0.9f));
    Feed(Finger(SDL_FINGERMOTION, 1, 0.5f, 0.5f));
    h.Step();
    EXPECT_TRUE(in.GetMouseButton(0));
    EXPECT_EQ(in.MousePosition(), (engine::Vec2{1000, 500}));

    Feed(Finger(SDL_FINGERUP, 1, 0.5f, 0.5f));
    Feed(Mouse(SDL_MOUSEBUTTONUP, 500, 250, SDL_TOUCH_MOUSEID));
    h.Step();
    EXPECT_EQ(in.PointerButtonEvents().size(), 1u);
    EXPECT_TRUE(in.GetMouseButtonUp(0));

    // Touches SDL makes out of a real mouse are dropped too: the mouse event itself counts.
    Feed(Finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f, SDL_MOUSE_TOUCHID));
    // Finger 1 was lifted above, so the second-finger rule cannot be what drops this touch; only
    // its device id can.
    h.Step();
    EXPECT_TRUE(in.PointerButtonEvents().empty());
}

TEST_F(SdlEventTranslatorTest, WheelTextAndComposition) {
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    // Only the precise field is set, so the fraction has to come from there; the flipped direction
    // then turns 1.5 into -1.5.
    wheel.wheel.preciseY = 1.5f;
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    Feed(wheel);
    SDL_Event edit{};
    edit.type = SDL_TEXTEDITING;
    std::strcpy(edit.edit.text, "ni");
    Feed(edit);
    h.Step();
    EXPECT_EQ(in.MouseScrollDelta(), (engine::Vec2{0, -1.5f}));
    EXPECT_EQ(in.CompositionString(), "ni");

    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "你");
    Feed(text);
    h.Step();
    EXPECT_EQ(in.InputString(), "你");
    // No empty editing event was sent: the committed text alone ends the composition "ni".
    EXPECT_EQ(in.CompositionString(), "");

    // Ill-formed bytes from the platform (an overlong form, a surrogate, a cut-short sequence)
    // never reach the game as they are: each bad part becomes U+FFFD.
    std::strcpy(edit.edit.text, "n\xC0\xAF");
    Feed(edit);
    h.Step();
    // 0xC0 can never start a sequence and 0xAF is a continuation byte without a lead, so each gets
    // its own replacement.
    EXPECT_EQ(in.CompositionString(), "n\uFFFD\uFFFD");
    std::strcpy(text.text.text,
                "\xED\xA0\x80"
                "A\xE4\xBD");
    Feed(text);
    h.Step();
    // After 0xED a second byte of 0xA0 is not allowed, so the surrogate's three bytes are replaced
    // one by one. 0xE4 0xBD is a valid start that merely lacks its third byte, and counts as one
    // bad part.
    EXPECT_EQ(in.InputString(), "\uFFFD\uFFFD\uFFFDA\uFFFD");
}

TEST_F(SdlEventTranslatorTest, WindowFocusAndVisibilityAndThePhonesBackground) {
    auto window = [](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    };
    auto app = [](Uint32 type) {
        SDL_Event e{};
        e.type = type;
        return e;
    };
    struct Case {
        std::vector<SDL_Event> events;
        bool focus, visible, lost, hidden;
    };
    // The order of the rows matters, as each starts from the state the previous one left.
    // Minimizing expects no focus and no lost edge because the first row already took the focus
    // away, while going to the background reports both edges because the row before restored both.
    const Case cases[] = {
        {{window(SDL_WINDOWEVENT_FOCUS_LOST)}, false, true, true, false},
        {{window(SDL_WINDOWEVENT_MINIMIZED)}, false, false, false, true},
        {{window(SDL_WINDOWEVENT_RESTORED), window(SDL_WINDOWEVENT_FOCUS_GAINED)},
         true,
         true,
         false,
         false},
        {{window(SDL_WINDOWEVENT_HIDDEN)}, true, false, false, true},
        {{window(SDL_WINDOWEVENT_SHOWN)}, true, true, false, false},
        {{app(SDL_APP_WILLENTERBACKGROUND)}, false, false, true, true},
        {{app(SDL_APP_DIDENTERFOREGROUND)}, true, true, false, false},
        // Lost and found between two frames: the edge is still seen.
        {{window(SDL_WINDOWEVENT_FOCUS_LOST), window(SDL_WINDOWEVENT_FOCUS_GAINED)},
         true,
         true,
         true,
         false},
    };
    int i = 0;
    for (const Case& c : cases) {
        // The whole row is fed before a single step, so its events fall within one frame.
        for (const SDL_Event& e : c.events)
            Feed(e);
        h.Step();
        EXPECT_EQ(in.HasFocus(), c.focus) << "case " << i;
        EXPECT_EQ(in.IsVisible(), c.visible) << "case " << i;
        EXPECT_EQ(in.FocusLostThisFrame(), c.lost) << "case " << i;
        EXPECT_EQ(in.HiddenThisFrame(), c.hidden) << "case " << i;
        ++i;
    }
}

}  // namespace
