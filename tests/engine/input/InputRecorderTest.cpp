// Recording what reaches Input: the lines a frame's feeds become, and the round trip — a recorded
// run played back with the script player gives every frame the same input.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputScript.h"
#include "engine/render/ScreenView.h"
#include "tests/common/Harness.h"
#include "tests/common/TempDir.h"
#include "tests/common/TextFile.h"

namespace {

using engine::Input;
using engine::KeyCode;
using engine::Vec2;

// What a frame's input looks like to the game.
std::string Snapshot(const Input& in) {
    // Each part of the frame's input is flattened into one string, so whole runs compare as
    // vectors of text and a mismatch prints the frame that differs. std::to_string gives floats
    // six decimals; smaller differences do not show.
    std::string s;
    // Three digits per button: down, held, up. A press and release within one frame reads "101".
    for (int b = 0; b < 3; ++b) {
        s += std::to_string(in.GetMouseButtonDown(b)) + std::to_string(in.GetMouseButton(b)) +
             std::to_string(in.GetMouseButtonUp(b));
    }
    // Only these keys are compared. A different key used in kSession has to be added here, or its
    // playback goes unchecked.
    for (KeyCode k : {KeyCode::Escape, KeyCode::A, KeyCode::Space}) {
        s += std::to_string(in.GetKeyDown(k)) + std::to_string(in.GetKey(k)) +
             std::to_string(in.GetKeyUp(k));
    }
    // The event list keeps what the digits above lose: the order of presses and the place of each
    // one.
    for (const auto& e : in.PointerButtonEvents()) {
        s += " b" + std::to_string(e.button) + (e.down ? "d" : "u") + "@" +
             std::to_string(e.position.x) + "," + std::to_string(e.position.y);
    }
    s += " p" + std::to_string(in.MousePosition().x) + "," + std::to_string(in.MousePosition().y);
    s += " s" + std::to_string(in.MouseScrollDelta().y) + " t" + in.InputString();
    s += " w" + std::to_string(in.HasFocus()) + std::to_string(in.IsVisible()) +
         std::to_string(in.FocusLostThisFrame()) + std::to_string(in.FocusGainedThisFrame()) +
         std::to_string(in.HiddenThisFrame()) + std::to_string(in.ResizedThisFrame());
    return s;
}

// The feeds of a short session, frame by frame, as a window and a touch screen would give them.
const std::vector<std::function<void(Input&)>> kSession = {
    [](Input& in) {
        // Neither move gets a line in the recording: the second replaces the first, and the press
        // that follows carries the same point.
        in.FeedPointerMove({10, 20});
        in.FeedPointerMove({30.25f, 40});
        in.FeedPointerButton(0, true, {30.25f, 40});  // the move before it says nothing more
        in.FeedPointerButton(0, false, {30.25f, 40});
    },
    [](Input& in) {
        // The release comes in frame 3, so this needs separate keydown and keyup lines. Escape,
        // pressed and released inside one frame, folds into a single "key" line.
        in.FeedKey(KeyCode::A, true);  // held over the next frames
        in.FeedPointerButton(1, true, {500, 600});
        in.FeedPointerButton(1, false, {500, 600});
        in.FeedText("名字Lee");
    },
    [](Input&) {},
    [](Input& in) {
        in.FeedKey(KeyCode::A, false);
        in.FeedKey(KeyCode::Escape, true);
        in.FeedKey(KeyCode::Escape, false);
        // The first finger acts as button 0 and is recorded as a plain "down", without its id;
        // playback therefore goes through the pointer button.
        in.FeedTouch(7, Input::TouchPhase::Began, {100, 100});
        in.FeedTouch(8, Input::TouchPhase::Began, {900, 900});  // a second finger: ignored
    },
    [](Input& in) {
        // This move keeps its own line: the scroll stands between it and the next button press.
        in.FeedTouch(7, Input::TouchPhase::Moved, {150, 120});
        in.FeedScroll({0, -2});
        in.FeedPointerButton(2, true, {1, 2});
    },
    [](Input& in) {
        in.FeedPointerButton(2, false, {1, 2});
        in.FeedTouch(7, Input::TouchPhase::Ended, {160, 130});
        in.FeedPointerMove({1919.5f, 0.125f});  // last of the frame: kept
    },
    [](Input& in) {
        // The window goes away and comes back smaller: later points are read against it.
        in.FeedFocus(false);
        // Hiding and showing cancel out by the end of the frame, yet both are recorded, in order,
        // because the frame's edges depend on them.
        in.FeedVisible(false);
        in.FeedVisible(true);
        in.FeedFocus(true);
        // Must come before the tap. The window is now 2/3 of the 1920×1080 design size, so window
        // (640, 360) is design (960, 540).
        in.FeedResize(1280, 720);
        in.FeedPointerButton(0, true, {640, 360});
        in.FeedPointerButton(0, false, {640, 360});
    },
};

TEST(InputRecorder, AFramesFeedsBecomeTheFewestLinesThatSayTheSame) {
    testing_support::Harness h;
    testing_support::TempDir dir("lawnguard-record");
    const auto file = dir.Path() / "run.txt";
    {
        // The header is written as given; its leading '#' makes it a comment when the file is read
        // as a script. The inner scope ends the recorder before the file is read, and by then even
        // feeds that no Step followed must be written.
        engine::InputRecorder recorder(h.World(), file.string(), "# --seed 3 --fixed-dt 0.02");
        ASSERT_TRUE(recorder.Ok());
        for (const auto& feed : kSession) {
            feed(Input::Of(h.World()));
            // Step closes the frame. The seven session frames are numbered 0 to 6, so what is fed
            // after the loop is filed under 7.
            h.Step();
        }
        // Fed, never reached a frame; a line break cannot stand in a script line.
        Input::Of(h.World()).FeedPointerButton(0, true, {5, 5});  // 7.5 design pixels now
        Input::Of(h.World()).FeedText("x\ny");
    }
    // Points are in design pixels: unchanged until the resize, multiplied by 1.5 after it. Button
    // 0 writes tap, down and up, button 1 rtap, button 2 mdown and mup. Frame 2 fed nothing and
    // has no line.
    EXPECT_EQ(testing_support::ReadTextFile(file),
              "# --seed 3 --fixed-dt 0.02\n"
              "0 tap 30.25 40\n"
              "1 keydown A\n"
              "1 rtap 500 600\n"
              "1 text 名字Lee\n"
              "3 keyup A\n"
              "3 key Escape\n"
              "3 down 100 100\n"
              "4 move 150 120\n"
              "4 scroll 0 -2\n"
              "4 mdown 1 2\n"
              "5 mup 1 2\n"
              "5 up 160 130\n"
              "5 move 1919.5 0.125\n"
              "6 focus out\n"
              "6 hide\n"
              "6 show\n"
              "6 focus in\n"
              "6 resize 1280 720\n"
              "6 tap 960 540\n"
              "7 down 7.5 7.5\n"
              "7 text xy\n");
}

TEST(InputRecorder, ARecordedRunPlaysBackFrameForFrame) {
    testing_support::TempDir dir("lawnguard-record");
    const auto file = dir.Path() / "run.txt";
    std::vector<std::string> live;
    {
        testing_support::Harness h;
        // Declared after the harness, so it is destroyed first, while the world it observes still
        // exists.
        engine::InputRecorder recorder(h.World(), file.string(), "");
        for (const auto& feed : kSession) {
            feed(Input::Of(h.World()));
            h.Step();
            // Taken after Step, when the feeds have become this frame's state, and before the next
            // Step clears the edges.
            live.push_back(Snapshot(Input::Of(h.World())));
        }
    }
    // A new world, so no held key or window size from the live run can hide a line missing from
    // the file.
    testing_support::Harness h;
    auto script = engine::InputScript::Load(file.string());
    EXPECT_EQ(script.Errors(), 0);
    std::vector<std::string> played;
    for (size_t frame = 0; frame < kSession.size(); ++frame) {
        // Feeding comes before Step, as in the live run. The view is needed because the script
        // holds design pixels while Input takes window pixels.
        script.FeedUpTo(h.World().Time().frameCount, Input::Of(h.World()),
                        engine::ScreenView::Of(h.World()));
        h.Step();
        played.push_back(Snapshot(Input::Of(h.World())));
    }
    EXPECT_EQ(played, live);
}

TEST(InputRecorder, AFileThatCannotBeWrittenIsReportedAndRecordsNothing) {
    testing_support::Harness h;
    engine::LogCapture cap;
    // Keeps the expected error off the console; the capture still receives it. The switch is
    // static, so it is turned back on for whatever runs next.
    engine::Log::SetConsoleEnabled(false);
    engine::InputRecorder recorder(h.World(), "/nonexistent/dir/run.txt", "");
    engine::Log::SetConsoleEnabled(true);
    EXPECT_FALSE(recorder.Ok());
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "cannot be written"));
    Input::Of(h.World()).FeedKey(KeyCode::A, true);
    h.Step();  // nothing observes, nothing breaks
    EXPECT_TRUE(Input::Of(h.World()).GetKeyDown(KeyCode::A));
}

}  // namespace
