#pragma once
// A script of timed input events (`lawnguard --input FILE`), fed through the same calls as the
// platform's events. One event per line:
//
//   FRAME ACTION ARGS
//     down X Y      primary button pressed at (X, Y)    up X Y       released there
//     move X Y      pointer moved to (X, Y)              tap X Y      down and up in that frame
//     rtap X Y      the secondary button, down and up    key NAME     a key pressed and released
//     rdown X Y     secondary button pressed             rup X Y      released
//     mdown X Y     middle button pressed                mup X Y      released
//     keydown NAME  a key pressed (held until keyup)     keyup NAME   released
//     scroll DX DY  the wheel turned (DY > 0: away from the player)
//     text UTF8     typed text: the rest of the line after one space
//     focus out     the window loses the focus           focus in     it has the focus again
//     hide          the window is minimised or hidden    show         it can be seen again
//     resize W H    the window's drawable size becomes W × H pixels (1 to 16384 each)
//
// FRAME is the 0-based frame count: the events of frame N are fed just before the frame with
// that number runs (frame 0 is the first). X and Y are in the 1920×1080 design space of the
// letterboxed view (origin top-left, y down), converted to window pixels when fed (against the
// size the last resize gave, so a script's taps land on the same design point whatever the
// window's size). The window's events take the platform's path (Input::FeedFocus, FeedResize):
// in a window the video module then resizes the real window to match. NAME is a key
// name of KeyCode.h ("Space", "A", "Escape", "F11", ...). Blank lines and lines starting with
// '#' are skipped, as is a '#' comment after the arguments of any action but `text`. Lines may
// come in any order; one frame's events are fed in file order. A malformed line (a `text` that
// is not well-formed UTF-8 among them: overlong forms, surrogates, cut-short sequences) is
// reported as "<file>:<line>: <what>" at error level and skipped. InputRecorder.h writes this
// format.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"

namespace engine {

class Input;
class ScreenView;

class InputScript {
public:
    enum class Action {
        Down,
        Up,
        Move,
        Tap,
        RightTap,
        Key,
        Text,
        FocusOut,
        FocusIn,
        Resize,
        RightDown,
        RightUp,
        MiddleDown,
        MiddleUp,
        KeyDown,
        KeyUp,
        Scroll,
        Hide,
        Show,
    };
    struct Event {
        uint64_t frame = 0;
        Action action = Action::Tap;
        Vec2 design;  // pointer actions; the wheel's delta for Scroll
        KeyCode key = KeyCode::None;
        std::string text;           // Text
        int width = 0, height = 0;  // Resize, in window pixels
        int line = 0;               // in the file, for messages
    };

    // Parses script text; `name` is used in messages. Malformed lines are logged and skipped.
    static InputScript Parse(std::string_view text, const std::string& name);
    // Reads a file; a missing or unreadable file logs an error and gives an empty script.
    static InputScript Load(const std::string& path);
    static constexpr int kMaxWindowSide = 16384;  // pixels, the most a resize may ask for

    const std::vector<Event>& Events() const { return events_; }
    int Errors() const { return errors_; }
    bool Finished() const { return next_ >= events_.size(); }

    // Feeds every event of frames up to `frameCount` not fed yet (call before the frame runs).
    void FeedUpTo(uint64_t frameCount, Input& input, const ScreenView& view);

    // The script line of an event ("12 tap 960 540"): numbers written so that parsing the line
    // gives the same float back.
    static std::string FormatLine(const Event& event);

private:
    std::vector<Event> events_;  // sorted by frame, file order within a frame
    size_t next_ = 0;
    int errors_ = 0;
};

}  // namespace engine
