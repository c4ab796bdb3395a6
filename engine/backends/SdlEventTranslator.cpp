/*
 * Translates SDL events into calls on Input, with ScreenView supplying what is needed to turn
 * mouse points and touch fractions into window pixels. FeedSdlEvent is the entry point and keeps
 * no state of its own: an event is sorted by type, its key, button or finger is mapped by the
 * small helpers above it, and the result goes straight to Input. Keys and buttons without a
 * mapping end here, as do event types that are not handled. Focus and visibility are fed as two
 * separate states, so a window can lose the one and keep the other.
 */
#include "engine/backends/SdlEventTranslator.h"

#include <SDL.h>

#include <cstdint>

#include "engine/input/Input.h"
#include "engine/render/ScreenView.h"

namespace engine {
namespace {

// KeyCode::None is the answer for keys without a counterpart, and FeedSdlEvent drops those. The
// keypad's digits are among them: their SDL codes lie outside the range of the ordinary digits.
KeyCode FromSdl(SDL_Keycode key) {
    // Letters, digits and the ASCII control keys share their codes with KeyCode.
    if ((key >= SDLK_a && key <= SDLK_z) || (key >= SDLK_0 && key <= SDLK_9)) {
        return static_cast<KeyCode>(key);
    }
    // Both enumerations must number F1 to F12 without gaps for this offset to hold: SDLK_F5 is
    // SDLK_F1 + 4 and becomes KeyCode::F1 + 4.
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    }
    switch (key) {
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:  // Android's Back: what Escape means on a desktop
            return KeyCode::Escape;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_INSERT:
            return KeyCode::Insert;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        case SDLK_PAGEUP:
            return KeyCode::PageUp;
        case SDLK_PAGEDOWN:
            return KeyCode::PageDown;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        default:
            return KeyCode::None;
    }
}

// The numbers differ from SDL's, where middle is 2 and right is 3: here right is 1 and middle is
// 2. Side buttons give -1, which FeedSdlEvent must test before it feeds a button.
int ButtonIndex(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

// With a window 1920 wide, a touch at f.x = 0.25 lands at 480.
Vec2 TouchPosition(const SDL_TouchFingerEvent& f, const ScreenView& view) {
    return {f.x * static_cast<float>(view.WindowWidth()),
            f.y * static_cast<float>(view.WindowHeight())};
}

// Touch devices and fingers both have ids; together they name one finger.
int64_t FingerKey(const SDL_TouchFingerEvent& f) {
    // The casts to unsigned keep the shift well defined for a negative id. Device 1 with finger 3
    // gives 0x100000003, and the key stays the same from touch down to lift, so Input can follow
    // the finger.
    return static_cast<int64_t>((static_cast<uint64_t>(f.touchId) << 32) ^
                                static_cast<uint64_t>(f.fingerId));
}

}  // namespace

void FeedSdlEvent(const SDL_Event& event, Input& input, ScreenView& view) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat would look like further presses of a key that is still held. Repeated
            // characters still arrive, as SDL_TEXTINPUT.
            if (event.key.repeat) break;
            const KeyCode key = FromSdl(event.key.keysym.sym);
            if (key != KeyCode::None) input.FeedKey(key, event.type == SDL_KEYDOWN);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) break;  // a copy of a touch
            const int button = ButtonIndex(event.button.button);
            if (button < 0) break;
            const Vec2 at = view.PointsToWindow(
                {static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
            input.FeedPointerButton(button, event.type == SDL_MOUSEBUTTONDOWN, at);
            break;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            input.FeedPointerMove(view.PointsToWindow(
                {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)}));
            break;
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
            // SDL reports the opposite sign when the system scrolls the flipped way; the factor
            // turns it back, so -1.5 becomes 1.5 and Input sees one convention.
            const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            input.FeedScroll({event.wheel.preciseX * flip, event.wheel.preciseY * flip});
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // a copy of the mouse
            const Input::TouchPhase phase = event.type == SDL_FINGERDOWN ? Input::TouchPhase::Began
                                            : event.type == SDL_FINGERUP ? Input::TouchPhase::Ended
                                                                         : Input::TouchPhase::Moved;
            input.FeedTouch(FingerKey(event.tfinger), phase, TouchPosition(event.tfinger, view));
            break;
        }
        case SDL_TEXTINPUT:
            // The composition is cleared before the text goes in, so the finished characters do
            // not stand beside their own preview.
            input.FeedComposition({});  // committed: nothing is being composed any more
            input.FeedText(event.text.text);
            break;
        case SDL_TEXTEDITING:
            input.FeedComposition(event.edit.text);
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    input.FeedFocus(false);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    input.FeedFocus(true);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    input.FeedVisible(false);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN:
                    input.FeedVisible(true);
                    break;
                default:
                    break;  // sizes are in points here: the video module feeds drawable pixels
            }
            break;
        // A phone's application going to the background loses its window, and gets it back.
        case SDL_APP_WILLENTERBACKGROUND:
            // Focus goes before visibility here and comes back after it below, so Input is not
            // told of focus in a hidden window.
            input.FeedFocus(false);
            input.FeedVisible(false);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            input.FeedVisible(true);
            input.FeedFocus(true);
            break;
        default:
            break;
    }
}

}  // namespace engine
