#pragma once
// A headless world with a canvas (layers "Bottom", "Middle", "Top", "System"), a UI input
// dispatcher and helpers that feed the pointer like the platform does.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIInputDispatcher.h"
#include "engine/ui/UIPointerEvent.h"
#include "tests/common/Harness.h"

namespace ui_test {

class UiTest : public ::testing::Test {
protected:
    UiTest();

    engine::World& World() { return h.World(); }
    engine::Input& Input() { return engine::Input::Of(h.World()); }
    engine::GameObject& Layer(const char* name) { return *canvas->Layer(name); }

    // Window pixels of a point of an element's rectangle (fractions 0..1 from its lower left).
    static engine::Vec2 PointOf(const engine::GameObject& o, engine::Vec2 fraction = {0.5f, 0.5f});

    void Down(engine::Vec2 window) { Input().FeedPointerButton(0, true, window); }
    void Up(engine::Vec2 window) { Input().FeedPointerButton(0, false, window); }
    void Move(engine::Vec2 window) { Input().FeedPointerMove(window); }
    // Press and release at one point within one frame.
    void Tap(engine::Vec2 window) {
        Down(window);
        Up(window);
        h.Step();
    }
    void Tap(const engine::GameObject& o) { Tap(PointOf(o)); }

    // Records the presses, releases, clicks, enters and exits an object hears as "<name>:<kind>".
    void Record(engine::GameObject& o);

    testing_support::Harness h;
    engine::Canvas* canvas = nullptr;
    engine::UIInputDispatcher* dispatcher = nullptr;
    std::vector<std::string> log;
};

const char* KindName(engine::UIPointerEventKind kind);

}  // namespace ui_test
