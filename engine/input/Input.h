#pragma once
// Per-frame input state of a world: keys and pointer buttons (held, went down this frame,
// released this frame), the pointer position, typed text and the two axes "Horizontal" (A/D and
// the left/right arrows) and "Vertical" (S/W and the down/up arrows), each -1..1.
//
// Back ends (SDL events, the --input script, tests) feed it through the Feed* calls; the world's
// Input phase turns what was fed since the last frame into this frame's edges. A press and a
// release fed for the same frame (a tap) give both "down" and "up" in that frame. Touch is single
// touch (multi-touch off): the first finger down drives the pointer and its primary button until
// it lifts, and other fingers are ignored meanwhile.
// Pointer positions are in window pixels, origin at the top-left, y downwards; the cameras convert
// them (engine/render/Camera.h).
//
// The window's own events come the same way: whether it has the focus, whether it can be seen
// (not minimised or hidden) and its drawable size. A window starts focused and visible (headless
// runs stay so unless a script says otherwise); a resize moves the letterboxed view at once, so
// the pointer events fed after it are read against the new size.
//
// An observer (InputRecorder.h) hears every feed as it arrives, whoever fed it, and the start of
// each frame's Input phase, where what was fed so far becomes that frame's input.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/input/KeyCode.h"

namespace engine {

class Input : public WorldService {
public:
    explicit Input(World& world);
    ~Input() override;

    // The current world's input (creates it on first use).
    static Input& Of(World& world);

    bool GetKey(KeyCode key) const;
    bool GetKeyDown(KeyCode key) const;
    bool GetKeyUp(KeyCode key) const;
    bool AnyKeyDown() const;
    // button 0 primary, 1 secondary, 2 middle (same as KeyCode::Mouse0 + button).
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    Vec2 MousePosition() const { return pointer_; }
    Vec2 MouseScrollDelta() const { return scroll_; }
    float GetAxis(std::string_view axis) const;     // smoothed -1..1
    float GetAxisRaw(std::string_view axis) const;  // -1, 0 or 1
    // Text typed this frame, and the text being composed by an input method: always well-formed
    // UTF-8 (what was fed ill-formed has U+FFFD in place of the bad bytes).
    const std::string& InputString() const { return text_; }
    const std::string& CompositionString() const { return composition_; }

    // The pointer presses and releases of this frame in the order they were fed, each where it
    // happened (pointer routing replays them: the press and release of a tap may be apart).
    struct PointerButtonEvent {
        int button;  // 0 primary, 1 secondary, 2 middle
        bool down;
        Vec2 position;  // window pixels
    };
    const std::vector<PointerButtonEvent>& PointerButtonEvents() const { return pointerEvents_; }

    // The window as of this frame, and what changed since the last one (a focus lost and found
    // again between two frames gives both edges).
    bool HasFocus() const { return focused_; }
    bool IsVisible() const { return visible_; }
    bool FocusLostThisFrame() const { return focusLost_; }
    bool FocusGainedThisFrame() const { return focusGained_; }
    bool HiddenThisFrame() const { return hidden_; }
    bool ResizedThisFrame() const { return resized_; }

    // --- feeding (back ends, scripts, tests) ---
    void FeedKey(KeyCode key, bool down);
    void FeedPointerMove(Vec2 windowPixels);
    void FeedPointerButton(int button, bool down, Vec2 windowPixels);
    void FeedScroll(Vec2 delta);
    void FeedText(std::string_view utf8);
    void FeedComposition(std::string_view utf8);
    enum class TouchPhase { Began, Moved, Ended };  // Ended also for a cancelled touch
    void FeedTouch(int64_t finger, TouchPhase phase, Vec2 windowPixels);
    void FeedFocus(bool focused);
    void FeedVisible(bool visible);  // false: minimised or hidden
    // The window's drawable size in pixels; sizes below 1 are ignored (a minimised window may
    // report 0 × 0, and the view keeps the last real size).
    void FeedResize(int widthPixels, int heightPixels);

    // --- observing the feeds ---
    // One feed as the observer hears it. A touch arrives as the pointer button and moves it
    // becomes; a composition (text being composed, not yet typed) is not reported.
    struct Fed {
        enum class Kind { Key, PointerMove, PointerButton, Scroll, Text, Focus, Visible, Resize };
        Kind kind = Kind::Key;
        KeyCode key = KeyCode::None;  // Key
        bool down = false;  // Key, PointerButton: pressed; Focus: focused; Visible: visible
        int button = 0;     // PointerButton: 0 primary, 1 secondary, 2 middle
        Vec2 position{};    // PointerMove, PointerButton: window pixels; Scroll: the delta
        std::string_view text{};    // Text
        int width = 0, height = 0;  // Resize: the drawable size in pixels
    };
    class Observer {
    public:
        virtual ~Observer() = default;
        virtual void OnFed(const Fed& fed) = 0;
        // The Input phase of a frame begins: everything fed since the last call is its input.
        virtual void OnFrameInput() = 0;
    };
    // One observer at a time (nullptr: none); it must outlive its registration.
    void SetObserver(Observer* observer) { observer_ = observer; }

private:
    void Report(const Fed& fed) {
        if (observer_ != nullptr) observer_->OnFed(fed);
    }

    void BeginFrame();  // the world's Input phase

    World& world_;
    int hookId_ = 0;
    struct Event {
        KeyCode key;
        bool down;
    };
    std::vector<Event> fed_;
    std::vector<PointerButtonEvent> fedPointer_, pointerEvents_;
    std::optional<int64_t> touchFinger_;     // the finger that drives the pointer while it is down
    std::vector<uint8_t> held_, down_, up_;  // indexed by key code value
    Vec2 pointer_;
    Vec2 scroll_, fedScroll_;
    std::string text_, fedText_, composition_;
    float axisH_ = 0.0f, axisV_ = 0.0f;
    // The window: the state fed so far, and this frame's view of it.
    bool fedFocused_ = true, fedVisible_ = true;
    bool fedFocusLost_ = false, fedFocusGained_ = false, fedHidden_ = false, fedResized_ = false;
    bool focused_ = true, visible_ = true;
    bool focusLost_ = false, focusGained_ = false, hidden_ = false, resized_ = false;
    Observer* observer_ = nullptr;
};

}  // namespace engine
