/*
 * Turns input events into script lines on disk. OnFed translates one fed event into a script
 * event, stamps it with the world's frame count and queues it in pending_. OnFrameInput and the
 * destructor call Flush, which shortens the queue through Coalesce, appends one line per remaining
 * event and empties the queue. The constructor registers the recorder as observer only once the
 * file is open, and ok_ drops to false for good when opening or writing fails.
 */
#include "engine/input/InputRecorder.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/ScreenView.h"

namespace engine {
namespace {

using Action = InputScript::Action;

bool IsButton(Action a) {
    switch (a) {
        case Action::Down:
        case Action::Up:
        case Action::RightDown:
        case Action::RightUp:
        case Action::MiddleDown:
        case Action::MiddleUp:
            return true;
        default:
            return false;
    }
}

// Buttons 1 and 2 are secondary and middle, and any other number counts as primary.
// InputScript::FeedUpTo feeds the same numbers back.
Action ButtonAction(int button, bool down) {
    switch (button) {
        case 1:
            return down ? Action::RightDown : Action::RightUp;
        case 2:
            return down ? Action::MiddleDown : Action::MiddleUp;
        default:
            return down ? Action::Down : Action::Up;
    }
}

// The frame's events in as few lines as give the same input (see the header).
std::vector<InputScript::Event> Coalesce(const std::vector<InputScript::Event>& in) {
    // Looks one event ahead, so only direct neighbours of the same frame merge. In frame 12, move
    // (10,10), move (20,20), down (20,20), up (20,20) loses both moves and comes out as the single
    // line "12 tap 20 20".
    std::vector<InputScript::Event> out;
    out.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        const InputScript::Event& e = in[i];
        const InputScript::Event* next = i + 1 < in.size() ? &in[i + 1] : nullptr;
        const bool sameFrame = next != nullptr && next->frame == e.frame;
        // A move stays when it ends the frame, or when a key, a scroll or a button at another
        // point follows, since dropping it would then change what the frame sees.
        if (e.action == Action::Move && sameFrame &&
            (next->action == Action::Move ||
             (IsButton(next->action) && next->design == e.design))) {
            continue;  // the next event puts the pointer where it will be
        }
        // The points must be exactly equal: a release even a fraction of a pixel away stays a
        // separate line. Middle has no combined action, so its press and release are kept as two.
        if (sameFrame && next->design == e.design &&
            ((e.action == Action::Down && next->action == Action::Up) ||
             (e.action == Action::RightDown && next->action == Action::RightUp))) {
            InputScript::Event tap = e;
            tap.action = e.action == Action::Down ? Action::Tap : Action::RightTap;
            out.push_back(tap);
            // The release is already part of the tap, so it is stepped over here in addition to
            // the loop's own step.
            ++i;
            continue;
        }
        if (sameFrame && e.action == Action::KeyDown && next->action == Action::KeyUp &&
            next->key == e.key) {
            InputScript::Event key = e;
            key.action = Action::Key;
            out.push_back(key);
            ++i;
            continue;
        }
        out.push_back(e);
    }
    return out;
}

}  // namespace

InputRecorder::InputRecorder(World& world, const std::string& path, const std::string& header)
    : world_(world), input_(Input::Of(world)), path_(path) {
    // Binary mode keeps '\n' as one byte on platforms that would otherwise translate it.
    out_.open(path, std::ios::binary | std::ios::trunc);
    ok_ = static_cast<bool>(out_);
    if (!ok_) {
        Log::Error("Input record '" + path + "' cannot be written; the run is not recorded");
        return;
    }
    // The empty check must come first, because back() on an empty string is undefined.
    if (!header.empty()) out_ << header << (header.back() == '\n' ? "" : "\n");
    out_.flush();
    input_.SetObserver(this);
    observing_ = true;
}

InputRecorder::~InputRecorder() {
    // observing_ is false after a failed open, so such a recorder leaves the Input's observer
    // alone. Detaching comes before the last write, which takes what was fed since the last Input
    // phase.
    if (observing_) input_.SetObserver(nullptr);
    Flush();
}

void InputRecorder::OnFed(const Input::Fed& fed) {
    InputScript::Event e;
    // Between frames the count is the number of the next frame (0-based); inside a frame it is
    // the current frame's 1-based number, which is again the frame these events will reach.
    e.frame = world_.Time().frameCount;
    const ScreenView& view = ScreenView::Of(world_);
    switch (fed.kind) {
        case Input::Fed::Kind::Key:
            e.action = fed.down ? Action::KeyDown : Action::KeyUp;
            e.key = fed.key;
            break;
        case Input::Fed::Kind::PointerMove:
            e.action = Action::Move;
            e.design = view.WindowToDesign(fed.position);
            break;
        case Input::Fed::Kind::PointerButton:
            e.action = ButtonAction(fed.button, fed.down);
            e.design = view.WindowToDesign(fed.position);
            break;
        case Input::Fed::Kind::Scroll:
            e.action = Action::Scroll;
            // For a scroll, position holds the wheel's delta and not a point, so it is not
            // converted to design space.
            e.design = fed.position;
            break;
        case Input::Fed::Kind::Focus:
            e.action = fed.down ? Action::FocusIn : Action::FocusOut;
            break;
        case Input::Fed::Kind::Visible:
            e.action = fed.down ? Action::Show : Action::Hide;
            break;
        case Input::Fed::Kind::Resize:
            e.action = Action::Resize;
            e.width = fed.width;
            e.height = fed.height;
            break;
        case Input::Fed::Kind::Text: {
            e.action = Action::Text;
            e.text.assign(fed.text);
            const size_t before = e.text.size();
            std::erase_if(e.text, [](char c) { return c == '\n' || c == '\r'; });
            if (e.text.size() != before && !warnedLineBreak_) {
                warnedLineBreak_ = true;
                Log::Warning("Input record '" + path_ +
                             "': line breaks in typed text are not recorded");
            }
            // Text made of line breaks alone is now empty. A "text" line with nothing after it
            // would be rejected by InputScript::Parse, so no event is queued.
            if (e.text.empty()) return;
            break;
        }
    }
    pending_.push_back(std::move(e));
}

void InputRecorder::OnFrameInput() {
    Flush();
}

void InputRecorder::Flush() {
    if (pending_.empty() || !ok_) return;
    for (const InputScript::Event& e : Coalesce(pending_))
        out_ << InputScript::FormatLine(e) << '\n';
    pending_.clear();
    out_.flush();
    // With ok_ false, later calls return at the top, so the error is logged once.
    if (!out_ && ok_) {
        ok_ = false;
        Log::Error("Input record '" + path_ + "' could not be written to the end");
    }
}

}  // namespace engine
