// Input bindings: the three conditions for keys and mouse buttons, start/stop, the axis events,
// changing and removing bindings, and capturing the next press.
#include <gtest/gtest.h>

#include <any>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "game/core/EventCenter.h"
#include "game/core/InputMgr.h"
#include "game/core/MonoMgr.h"
#include "tests/game/core/CoreTest.h"

namespace {

using engine::KeyCode;
using game::Callback;
using game::E_EventType;
using game::InputInfo;
using game::InputMgr;
using Type = InputInfo::E_InputType;

// Feeds simulated key and pointer events into the world's Input, advances frames with h.Step(),
// and checks what the input manager raises on the event centre or hands to a capture callback.
// Bindings are held per event, so binding an event again replaces its entry. Bound events and axes
// are raised only while the manager is started, whereas a capture works without starting it. Input
// has to be fed before the step that should see it.
class InputMgrTest : public core_test::CoreTest {
protected:
    engine::Input& Input() { return engine::Input::Of(World()); }
    // Counts raises of a no-payload event.
    int* Count(E_EventType e) {
        // The address of the new counter is both returned and captured by the listener. A deque
        // keeps its elements in place when it grows at the end, so earlier pointers stay valid
        // after further calls; a vector could move them.
        int* n = &counts_.emplace_back(0);
        game::EventCenter::Instance().AddEventListener(e, Callback<>([n] { ++*n; }));
        return n;
    }

private:
    std::deque<int> counts_;
};

// One press held for three frames: down in frame 1, held in 1-3, released in frame 4.
struct ConditionCase {
    const char* what;
    bool mouse;
    Type type;
    std::vector<int> raisesPerFrame;  // frames 1..5
};

TEST_F(InputMgrTest, BindingRaisesItsEventEveryFrameItsConditionHolds) {
    const ConditionCase cases[] = {
        {"key down", false, Type::Down, {1, 0, 0, 0, 0}},
        {"key held", false, Type::Always, {1, 1, 1, 0, 0}},
        {"key up", false, Type::Up, {0, 0, 0, 1, 0}},
        {"mouse down", true, Type::Down, {1, 0, 0, 0, 0}},
        {"mouse held", true, Type::Always, {1, 1, 1, 0, 0}},
        {"mouse up", true, Type::Up, {0, 0, 0, 1, 0}},
    };
    InputMgr& input = InputMgr::Instance();
    input.StartOrCloseInputMgr(true);
    int* raised = Count(E_EventType::E_Input_Skill1);
    // Each pass rebinds the same event, so one listener and one counter serve all six cases. The
    // button or key is released in frame 4 and frame 5 runs with nothing pressed, so no press
    // leaks into the next case.
    for (const ConditionCase& c : cases) {
        if (c.mouse) {
            input.ChangeMouseInfo(E_EventType::E_Input_Skill1, 1, c.type);
        } else {
            input.ChangeKeyboardInfo(E_EventType::E_Input_Skill1, KeyCode::Q, c.type);
        }
        auto feed = [&](bool down) {
            if (c.mouse) {
                Input().FeedPointerButton(1, down, {});
            } else {
                Input().FeedKey(KeyCode::Q, down);
            }
        };
        std::vector<int> got;
        for (int frame = 1; frame <= 5; ++frame) {
            if (frame == 1) feed(true);
            if (frame == 4) feed(false);
            *raised = 0;
            h.Step();
            // The counter is cleared before each step, so this records raises per frame and not a
            // running total: a held key gives 1, 1, 1, 0, 0 instead of 1, 2, 3, 3, 3.
            got.push_back(*raised);
        }
        EXPECT_EQ(got, c.raisesPerFrame) << c.what;
    }
}

TEST_F(InputMgrTest, NothingIsRaisedUntilStarted) {
    InputMgr& input = InputMgr::Instance();
    input.ChangeKeyboardInfo(E_EventType::E_Input_Skill2, KeyCode::Space, Type::Always);
    int* raised = Count(E_EventType::E_Input_Skill2);
    int axes = 0;
    game::EventCenter::Instance().AddEventListener<float>(
        E_EventType::E_Input_Horizontal, Callback<float>([&axes](float) { ++axes; }));
    // The key is fed once and stays down through every later step, so only the started state
    // changes: three frames stopped give 0 raises, one frame started gives 1, and one more frame
    // stopped leaves it at 1.
    Input().FeedKey(KeyCode::Space, true);
    h.Step(3);
    EXPECT_EQ(*raised, 0);
    EXPECT_EQ(axes, 0);
    input.StartOrCloseInputMgr(true);
    h.Step();
    EXPECT_EQ(*raised, 1);
    input.StartOrCloseInputMgr(false);
    h.Step();
    EXPECT_EQ(*raised, 1);
}

TEST_F(InputMgrTest, AxesAreRaisedEveryFrameWhileStarted) {
    InputMgr::Instance().StartOrCloseInputMgr(true);
    std::vector<float> horizontal, vertical;
    auto& bus = game::EventCenter::Instance();
    bus.AddEventListener<float>(E_EventType::E_Input_Horizontal,
                                Callback<float>([&](float v) { horizontal.push_back(v); }));
    // The vertical axis arrives wrapped in std::any, unlike the horizontal one, which is a plain
    // float. The any must hold exactly a float, since any_cast<float> throws for another type,
    // even double.
    bus.AddEventListener<std::any>(
        E_EventType::E_Input_Vertical,
        Callback<std::any>([&](std::any v) { vertical.push_back(std::any_cast<float>(v)); }));
    Input().FeedKey(KeyCode::D, true);
    h.Step(3);
    ASSERT_EQ(horizontal.size(), 3u);
    ASSERT_EQ(vertical.size(), 3u);
    // The axis ramps up while D is held, so the third value must exceed the first. The exact
    // comparison below works because the payload is the axis value itself, and vertical stays at 0
    // because none of its keys is pressed.
    EXPECT_GT(horizontal.back(), horizontal.front());
    EXPECT_EQ(horizontal.back(), Input().GetAxis("Horizontal"));
    EXPECT_EQ(vertical.back(), 0.0f);
}

TEST_F(InputMgrTest, RemovedBindingIsNoLongerRaised) {
    InputMgr& input = InputMgr::Instance();
    input.StartOrCloseInputMgr(true);
    input.ChangeKeyboardInfo(E_EventType::E_Input_Skill3, KeyCode::E, Type::Always);
    int* raised = Count(E_EventType::E_Input_Skill3);
    Input().FeedKey(KeyCode::E, true);
    h.Step();
    input.RemoveInputInfo(E_EventType::E_Input_Skill3);
    input.RemoveInputInfo(E_EventType::E_Input_Skill1);  // never bound: nothing happens
    h.Step(2);
    // The single raise comes from the frame before the removal. The key is still down for the two
    // frames after it, so a binding left in place would have brought the count to 3.
    EXPECT_EQ(*raised, 1);
    EXPECT_TRUE(input.Bindings().empty());
}

TEST_F(InputMgrTest, ChangingAKeyBindingToTheMouseKeepsOneBindingAndItsKey) {
    InputMgr& input = InputMgr::Instance();
    input.ChangeKeyboardInfo(E_EventType::E_Input_Skill1, KeyCode::Alpha1, Type::Down);
    // Switching the device overwrites the device kind, button and condition, but leaves the key
    // field alone. Alpha1 is therefore still stored, although keyOrMouse now says that the mouse
    // button decides.
    input.ChangeMouseInfo(E_EventType::E_Input_Skill1, 2, Type::Up);
    ASSERT_EQ(input.Bindings().size(), 1u);
    const InputInfo& info = input.Bindings().at(E_EventType::E_Input_Skill1);
    EXPECT_EQ(info.keyOrMouse, InputInfo::E_KeyOrMouse::Mouse);
    EXPECT_EQ(info.mouseID, 2);
    EXPECT_EQ(info.inputType, Type::Up);
    EXPECT_EQ(info.key, KeyCode::Alpha1);
}

// Asks for a capture from its own click handling, like a key-binding screen's button.
class RebindButton : public engine::Component {
public:
    void Update() override {
        // The asked flag limits the component to one request, so a later click cannot start a
        // second capture and blur the count the test checks.
        if (!asked && engine::Input::Of(GetWorld()).GetMouseButtonDown(0)) {
            asked = true;
            // The callback holds a raw pointer to this component, so the component has to stay
            // alive until the capture has been delivered.
            InputMgr::Instance().GetInputInfo(Callback<std::optional<InputInfo>>(
                [this](std::optional<InputInfo> info) { captured.push_back(info); }));
        }
    }
    bool asked = false;
    std::vector<std::optional<InputInfo>> captured;
};

TEST_F(InputMgrTest, CaptureSkipsTheClickThatAskedForItAndReturnsTheNextPress) {
    // The button updates before the hub, so the hub polls after the request in the same frame.
    auto* button = World().CreateObject("rebind")->AddComponent<RebindButton>();
    h.Step();
    InputMgr::Instance();
    Input().FeedPointerButton(0, true, {});
    // Within this frame the button makes its request and the hub then polls while the same click
    // still counts as newly pressed. A capture that listened at once would return mouse button 0
    // here.
    h.Step();
    ASSERT_TRUE(button->asked);
    Input().FeedPointerButton(0, false, {});
    // Neither the release nor an idle frame may end the capture; it keeps waiting for a fresh
    // press.
    h.Step(2);
    EXPECT_TRUE(button->captured.empty());
    Input().FeedKey(KeyCode::F2, true);
    h.Step();
    ASSERT_EQ(button->captured.size(), 1u);
    ASSERT_TRUE(button->captured[0].has_value());
    EXPECT_EQ(*button->captured[0], InputInfo(Type::Down, KeyCode::F2));
    Input().FeedKey(KeyCode::F3, true);
    h.Step();
    EXPECT_EQ(button->captured.size(), 1u);  // one capture per request
}

TEST_F(InputMgrTest, CaptureOfAKeyAndAMouseButtonInOneFrameReturnsTheButton) {
    std::optional<InputInfo> got;
    InputMgr::Instance().GetInputInfo(
        Callback<std::optional<InputInfo>>([&got](std::optional<InputInfo> info) { got = info; }));
    // A capture does not accept presses in the frame of its request, so frames must pass before
    // the two inputs are fed.
    h.Step(2);  // armed
    Input().FeedKey(KeyCode::A, true);
    Input().FeedPointerButton(1, true, {});
    h.Step();
    ASSERT_TRUE(got.has_value());
    // Key A went down in the same frame but is not reported: a capture returns a single binding,
    // and the mouse button takes precedence. Its condition is Down, as for a captured key.
    EXPECT_EQ(*got, InputInfo(Type::Down, 1));
}

TEST_F(InputMgrTest, CaptureWithoutCallbackIsRefused) {
    // The empty callback is rejected at the call itself, not later when a press arrives and there
    // is nobody to receive it.
    EXPECT_THROW(InputMgr::Instance().GetInputInfo({}), std::invalid_argument);
}

}  // namespace
