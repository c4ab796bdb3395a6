// The --input script: what a line may say, how a bad line is reported, when events are fed and
// where design-space points land in a letterboxed window.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/render/ScreenView.h"
#include "tests/common/Harness.h"

namespace {

using engine::InputScript;
using Action = engine::InputScript::Action;

// Nine lines give seven events: the comment and the blank line produce none, but both count in the
// line numbers.
TEST(InputScript, ReadsEveryActionCommentsAndBlankLines) {
    // The frames stand in the order 3, 0, 3, 1, 2, 5, 4, so the checks below also cover sorting.
    // The tap line ends in CRLF and must still parse.
    const auto script = InputScript::Parse(
        "# opening\n"
        "\n"
        "3 tap 960 540\r\n"
        "0 move 10.5 -4   # pointer into the bar\n"
        "3 key Space\n"
        "1 down 1 2\n"
        "2 up 3 4\n"
        "5 rtap 100 200\n"
        "4 text 莓果 # stays in the text\n",
        "s.txt");
    EXPECT_EQ(script.Errors(), 0);
    const auto& e = script.Events();
    // ASSERT rather than EXPECT: the checks below index up to e[6].
    ASSERT_EQ(e.size(), 7u);
    // Sorted by frame; the two of frame 3 keep their file order.
    EXPECT_EQ(e[0].action, Action::Move);
    // Negative coordinates are allowed, since a point may lie outside the design area. The remark
    // after the numbers is dropped.
    EXPECT_EQ(e[0].design, (engine::Vec2{10.5f, -4}));
    EXPECT_EQ(e[1].action, Action::Down);
    EXPECT_EQ(e[2].action, Action::Up);
    EXPECT_EQ(e[3].action, Action::Tap);
    // Line numbers start at 1 and refer to the source text, not to the position among the sorted
    // events.
    EXPECT_EQ(e[3].line, 3);
    EXPECT_EQ(e[4].action, Action::Key);
    EXPECT_EQ(e[4].key, engine::KeyCode::Space);
    EXPECT_EQ(e[5].action, Action::Text);
    // Text takes the rest of its line, so '#' starts no comment here, unlike after a move.
    EXPECT_EQ(e[5].text, "莓果 # stays in the text");
    EXPECT_EQ(e[6].action, Action::RightTap);
}

TEST(InputScript, MalformedLinesAreReportedWithTheirNumberAndSkipped) {
    engine::LogCapture cap;
    engine::Log::SetConsoleEnabled(false);
    const auto script = InputScript::Parse(
        "x tap 1 2\n"             // 1
        "-1 tap 1 2\n"            // 2
        "4 jump 1 2\n"            // 3
        "4 tap 1\n"               // 4
        "4 tap one 2\n"           // 5
        "4 key Hyperspace\n"      // 6
        "4 tap 1 2 3\n"           // 7
        "4 text\n"                // 8
        "4\n"                     // 9
        "4 tap nan 2\n"           // 10
        "6 tap 5 6\n"             // 11: fine
        "7 text \xC0\x80\n"       // 12: an overlong NUL
        "7 text a\xED\xA0\x80\n"  // 13: a surrogate
        "7 text \xE5\xB0\n"       // 14: cut short
        "8 focus sideways\n"      // 15
        "8 resize 0 600\n"        // 16
        "8 resize 800\n"          // 17
        "8 resize 99999 600\n"    // 18
        "8 resize 800.5 600\n"    // 19
        "8 focus out now\n",      // 20
        "bad.txt");
    engine::Log::SetConsoleEnabled(true);
    // Twenty lines less the good one: a bad line counts once and does not stop the parsing of
    // those after it.
    EXPECT_EQ(script.Errors(), 19);
    ASSERT_EQ(script.Events().size(), 1u);
    EXPECT_EQ(script.Events()[0].line, 11);
    // C0 80 spells NUL in two bytes where one would do, ED A0 80 is the surrogate U+D800, and E5
    // announces three bytes but only two are there.
    for (const char* m : {"bad.txt:12: text is not valid UTF-8", "bad.txt:13: text is not valid",
                          "bad.txt:14: text is not valid"}) {
        EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, m)) << m;
    }
    for (const char* m : {"bad.txt:1: frame number expected", "bad.txt:2: frame number expected",
                          "bad.txt:3: unknown action 'jump'", "bad.txt:4: tap needs X Y",
                          "bad.txt:5: tap needs X Y", "bad.txt:6: unknown key 'Hyperspace'",
                          "bad.txt:7: unexpected '3'", "bad.txt:8: text needs something to type",
                          "bad.txt:9: action missing", "bad.txt:10: tap needs X Y",
                          "bad.txt:15: focus needs 'out' or 'in'", "bad.txt:16: resize needs W H",
                          "bad.txt:17: resize needs W H", "bad.txt:18: resize needs W H",
                          "bad.txt:19: resize needs W H", "bad.txt:20: unexpected 'now'"}) {
        EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, m)) << m;
    }
}

TEST(InputScript, AMissingFileIsReportedAndPlaysNothing) {
    engine::LogCapture cap;
    engine::Log::SetConsoleEnabled(false);
    // A failed load still returns a usable script, just one without events; the failure shows in
    // the log.
    const auto script = InputScript::Load("/nonexistent/lawnguard-script.txt");
    engine::Log::SetConsoleEnabled(true);
    EXPECT_TRUE(script.Events().empty());
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "could not be opened"));
}

TEST(InputScript, EventsAreFedBeforeTheirFrameAtLetterboxedWindowPixels) {
    testing_support::Harness h;
    auto& view = engine::ScreenView::Of(h.World());
    // The scale is 1000 / 1920, so the view is 1080 × 1000 / 1920 = 562.5 high and each bar is
    // (1000 - 562.5) / 2 = 218.75.
    view.SetWindowSize(1000, 1000);  // 16:9 view 1000 × 562.5, bars above and below
    auto& in = engine::Input::Of(h.World());
    auto script = InputScript::Parse("0 down 0 0\n1 up 1920 1080\n2 key A\n2 text hi\n", "s");
    std::vector<std::string> seen;
    for (uint64_t frame = 0; frame < 3; ++frame) {
        // frameCount is the number of the frame about to run, so its events have to be fed before
        // Step to be seen in it.
        script.FeedUpTo(h.World().Time().frameCount, in, view);
        h.Step();
        // Digits: button 0 down, button 0 up, A down, A up, then the typed text.
        seen.push_back(std::to_string(in.GetMouseButtonDown(0)) +
                       std::to_string(in.GetMouseButtonUp(0)) +
                       std::to_string(in.GetKeyDown(engine::KeyCode::A)) +
                       std::to_string(in.GetKeyUp(engine::KeyCode::A)) + in.InputString());
        // Design (0, 0) lands below the top bar at y = 218.75, and (1920, 1080) at 218.75 + 562.5
        // = 781.25.
        const engine::Vec2 expected =
            frame == 0 ? engine::Vec2{0, 218.75f} : engine::Vec2{1000, 781.25f};
        // Frame 2 has only a key and text, so there is no new point to check.
        if (frame < 2) {
            EXPECT_NEAR(in.MousePosition().x, expected.x, 1e-3f);
            EXPECT_NEAR(in.MousePosition().y, expected.y, 1e-3f);
        }
    }
    // "key" presses and releases within one frame, hence both edges of A in frame 2.
    EXPECT_EQ(seen, (std::vector<std::string>{"1000", "0100", "0011hi"}));
    EXPECT_TRUE(script.Finished());
}

TEST(InputScript, WindowEventsTakeThePlatformsPathAndAResizeMovesTheLetterboxAtOnce) {
    testing_support::Harness h;
    auto& view = engine::ScreenView::Of(h.World());
    auto& in = engine::Input::Of(h.World());
    // Resize and tap share frame 1, and their file order decides which size the tap is converted
    // with. Frame 2 has no events and shows that the edges clear.
    auto script = InputScript::Parse(
        "0 focus out\n"
        "1 resize 1000 1000  # square: bars above and below\n"
        "1 tap 0 0\n"
        "3 focus in\n",
        "w");
    ASSERT_EQ(script.Errors(), 0);
    struct Seen {
        bool focus, lost, gained, resized;
    };
    std::vector<Seen> seen;
    for (int frame = 0; frame < 4; ++frame) {
        // The view is not only read here: a resize event changes its window size in the middle of
        // the call, before the next event is converted.
        script.FeedUpTo(h.World().Time().frameCount, in, view);
        h.Step();
        seen.push_back({in.HasFocus(), in.FocusLostThisFrame(), in.FocusGainedThisFrame(),
                        in.ResizedThisFrame()});
        if (frame == 1) {
            // The tap after the resize was converted against the new size.
            EXPECT_NEAR(in.MousePosition().x, 0.0f, 1e-3f);
            // In a 16:9 window there would be no bar and y would be 0; 218.75 proves the square
            // size was already in force.
            EXPECT_NEAR(in.MousePosition().y, 218.75f, 1e-3f);
        }
    }
    EXPECT_EQ(view.WindowWidth(), 1000);
    EXPECT_EQ(view.WindowHeight(), 1000);
    // One row per frame, with columns in the order of Seen: focus, lost, gained, resized. Focus is
    // a state and stays false from frame 0 to 2; the other three are edges and last one frame.
    const bool expected[4][4] = {{false, true, false, false},
                                 {false, false, false, true},
                                 {false, false, false, false},
                                 {true, false, true, false}};
    for (int f = 0; f < 4; ++f) {
        EXPECT_EQ(seen[f].focus, expected[f][0]) << "frame " << f;
        EXPECT_EQ(seen[f].lost, expected[f][1]) << "frame " << f;
        EXPECT_EQ(seen[f].gained, expected[f][2]) << "frame " << f;
        EXPECT_EQ(seen[f].resized, expected[f][3]) << "frame " << f;
    }
}

}  // namespace
