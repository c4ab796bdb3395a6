/*
 * Gathers key, pointer, text and window feeds between frames and turns them into input that holds
 * still for a frame. The Feed calls fill buffers and tell the observer at once; BeginFrame, run in
 * the world's Input phase, drains the buffers into the state the getters read. Pointer position
 * and composition text bypass the buffers and change as soon as they are fed. Mouse buttons share
 * the key tables and touch is rewritten as pointer feeds, so a press from either gets the same
 * edge logic as a key.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Utf8.h"
#include "engine/render/ScreenView.h"

namespace engine {
namespace {
constexpr size_t kKeySlots = 512;  // above the largest key code value
// Codes outside the table fall into slot 0, which BeginFrame skips, so they never read as held. A
// negative value turns huge in the cast and lands there too.
size_t Slot(KeyCode key) {
    const auto v = static_cast<size_t>(key);
    return v < kKeySlots ? v : 0;
}
// How fast the smoothed axes follow the keys (units per second), as common engines do.
constexpr float kAxisSensitivity = 3.0f;
constexpr float kAxisGravity = 3.0f;
}  // namespace

Input::Input(World& world)
    : world_(world), held_(kKeySlots, 0), down_(kKeySlots, 0), up_(kKeySlots, 0) {
    fed_.reserve(64);
    fedPointer_.reserve(16);
    pointerEvents_.reserve(16);
    hookId_ = world_.AddPhaseHook(FramePhase::Input, [this] { BeginFrame(); });
}

Input::~Input() {
    // The hook captured this object, so it must not outlive it.
    world_.RemovePhaseHook(hookId_);
}

Input& Input::Of(World& world) {
    if (Input* input = world.GetService<Input>()) return *input;
    return world.AddService<Input>(world);
}

bool Input::GetKey(KeyCode key) const {
    return held_[Slot(key)] != 0;
}
bool Input::GetKeyDown(KeyCode key) const {
    return down_[Slot(key)] != 0;
}
bool Input::GetKeyUp(KeyCode key) const {
    return up_[Slot(key)] != 0;
}
bool Input::AnyKeyDown() const {
    // Mouse buttons count as well, since their codes live in the same table.
    return std::any_of(down_.begin() + 1, down_.end(), [](uint8_t v) { return v != 0; });
}

static KeyCode ButtonKey(int button) {
    // Out-of-range buttons are clamped, not refused: 7 reads as 2 and -1 as 0.
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + std::clamp(button, 0, 2));
}
bool Input::GetMouseButton(int button) const {
    return GetKey(ButtonKey(button));
}
bool Input::GetMouseButtonDown(int button) const {
    return GetKeyDown(ButtonKey(button));
}
bool Input::GetMouseButtonUp(int button) const {
    return GetKeyUp(ButtonKey(button));
}

float Input::GetAxisRaw(std::string_view axis) const {
    // Opposite keys cancel to 0, while two keys for the same direction still count once.
    auto value = [this](KeyCode neg1, KeyCode neg2, KeyCode pos1, KeyCode pos2) {
        float v = 0.0f;
        if (GetKey(pos1) || GetKey(pos2)) v += 1.0f;
        if (GetKey(neg1) || GetKey(neg2)) v -= 1.0f;
        return v;
    };
    if (axis == "Horizontal")
        return value(KeyCode::A, KeyCode::LeftArrow, KeyCode::D, KeyCode::RightArrow);
    if (axis == "Vertical")
        return value(KeyCode::S, KeyCode::DownArrow, KeyCode::W, KeyCode::UpArrow);
    return 0.0f;
}

float Input::GetAxis(std::string_view axis) const {
    if (axis == "Horizontal") return axisH_;
    if (axis == "Vertical") return axisV_;
    return 0.0f;
}

void Input::FeedKey(KeyCode key, bool down) {
    fed_.push_back({key, down});
    Report({.kind = Fed::Kind::Key, .key = key, .down = down});
}
void Input::FeedPointerMove(Vec2 windowPixels) {
    pointer_ = windowPixels;
    Report({.kind = Fed::Kind::PointerMove, .position = windowPixels});
}
void Input::FeedPointerButton(int button, bool down, Vec2 windowPixels) {
    button = std::clamp(button, 0, 2);
    pointer_ = windowPixels;
    // Queued twice: as a key for the held state and edges, and below as an event that keeps its
    // own order and position.
    fed_.push_back({ButtonKey(button), down});
    fedPointer_.push_back({button, down, windowPixels});
    Report({.kind = Fed::Kind::PointerButton,
            .down = down,
            .button = button,
            .position = windowPixels});
}

void Input::FeedTouch(int64_t finger, TouchPhase phase, Vec2 windowPixels) {
    switch (phase) {
        case TouchPhase::Began:
            if (touchFinger_) return;  // a second finger: ignored
            touchFinger_ = finger;
            FeedPointerButton(0, true, windowPixels);
            break;
        case TouchPhase::Moved:
            // With no finger tracked the optional is empty and compares unequal, so stray moves
            // are dropped.
            if (finger == touchFinger_) FeedPointerMove(windowPixels);
            break;
        case TouchPhase::Ended:
            if (finger != touchFinger_) return;
            touchFinger_.reset();
            FeedPointerButton(0, false, windowPixels);
            break;
    }
}
void Input::FeedScroll(Vec2 delta) {
    fedScroll_ = fedScroll_ + delta;
    Report({.kind = Fed::Kind::Scroll, .position = delta});
}
// Text from the platform or a script is checked here, the one way in: nothing downstream (a text
// field, a stored name) ever holds ill-formed UTF-8.
void Input::FeedText(std::string_view text) {
    if (utf8::IsValid(text)) {
        fedText_.append(text);
        Report({.kind = Fed::Kind::Text, .text = text});
    } else {
        const std::string sanitized = utf8::Sanitized(text);
        fedText_.append(sanitized);
        // The reported view points into a local string, so an observer that keeps the text must
        // copy it during the call.
        Report({.kind = Fed::Kind::Text, .text = sanitized});
    }
}
void Input::FeedComposition(std::string_view text) {
    composition_.assign(utf8::IsValid(text) ? std::string(text) : utf8::Sanitized(text));
}

void Input::FeedFocus(bool focused) {
    // Repeating the current state makes no edge.
    if (focused == fedFocused_) return;
    fedFocused_ = focused;
    (focused ? fedFocusGained_ : fedFocusLost_) = true;
    Report({.kind = Fed::Kind::Focus, .down = focused});
}
void Input::FeedVisible(bool visible) {
    if (visible == fedVisible_) return;
    fedVisible_ = visible;
    if (!visible) fedHidden_ = true;
    Report({.kind = Fed::Kind::Visible, .down = visible});
}
void Input::FeedResize(int widthPixels, int heightPixels) {
    if (widthPixels < 1 || heightPixels < 1) return;
    ScreenView::Of(world_).SetWindowSize(widthPixels, heightPixels);
    // Set for every accepted resize, even one to the same size.
    fedResized_ = true;
    Report({.kind = Fed::Kind::Resize, .width = widthPixels, .height = heightPixels});
}

void Input::BeginFrame() {
    // Runs before the buffers are drained, so anything the observer feeds from this call still
    // belongs to this frame.
    if (observer_ != nullptr) observer_->OnFrameInput();
    std::fill(down_.begin(), down_.end(), 0);
    std::fill(up_.begin(), up_.end(), 0);
    for (const Event& e : fed_) {
        const size_t s = Slot(e.key);
        if (s == 0) continue;
        if (e.down) {
            // A repeated press of a held key gives no second down edge.
            if (!held_[s]) down_[s] = 1;
            held_[s] = 1;
        } else {
            // A release without a press gives no up edge. Press, release, press in one frame sets
            // both edges and leaves the key held.
            if (held_[s] || down_[s]) up_[s] = 1;
            held_[s] = 0;
        }
    }
    fed_.clear();
    // Swapping reuses both buffers' memory; the old events that come back must then be cleared.
    pointerEvents_.swap(fedPointer_);
    fedPointer_.clear();
    scroll_ = fedScroll_;
    fedScroll_ = {};
    text_.swap(fedText_);
    fedText_.clear();
    focused_ = fedFocused_;
    visible_ = fedVisible_;
    // Reading and resetting together makes each edge last exactly one frame.
    focusLost_ = std::exchange(fedFocusLost_, false);
    focusGained_ = std::exchange(fedFocusGained_, false);
    hidden_ = std::exchange(fedHidden_, false);
    resized_ = std::exchange(fedResized_, false);

    const float dt = world_.Time().unscaledDeltaTime;
    auto follow = [dt](float current, float target) {
        if (target == 0.0f) {
            const float step = kAxisGravity * dt;
            // Within one step of zero the value lands on it instead of overshooting. At dt 0.02
            // the step is 0.06: 0.5 becomes 0.44 and 0.05 becomes 0.
            return std::abs(current) <= step ? 0.0f : current - std::copysign(step, current);
        }
        if (current * target < 0.0f) current = 0.0f;  // snap through zero when reversing
        return std::clamp(current + target * kAxisSensitivity * dt, -1.0f, 1.0f);
    };
    // Must follow the key loop, as GetAxisRaw reads the held keys just updated. A tap that ended
    // within the frame doesn't push the axis.
    axisH_ = follow(axisH_, GetAxisRaw("Horizontal"));
    axisV_ = follow(axisV_, GetAxisRaw("Vertical"));
}

}  // namespace engine
