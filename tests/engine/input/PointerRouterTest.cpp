// Pointer routing: press, release and click on the top-most object with a collider (by sorting
// order and groups), the UI's claim before the world, objects that go away while pressed, hover,
// and a scripted tap through the program's input module reaching a sprite's click handler.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/AppOptions.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/PointerListener.h"
#include "engine/input/PointerRouter.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ScreenView.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/common/Harness.h"
#include "tests/common/TempDir.h"

namespace {

using engine::GameObject;
using engine::PointerEventData;

std::vector<std::string> g_log;

class Clickable : public engine::Component, public engine::PointerListener {
public:
    void OnPointerDown(const PointerEventData& e) override { Note("down", e); }
    void OnPointerUp(const PointerEventData& e) override { Note("up", e); }
    void OnPointerClick(const PointerEventData& e) override { Note("click", e); }
    void OnPointerEnter(const PointerEventData& e) override { Note("enter", e); }
    void OnPointerExit(const PointerEventData& e) override { Note("exit", e); }

private:
    void Note(const char* what, const PointerEventData& e) {
        std::string line = Object().Name() + " " + what;
        if (e.button > 0) {
            line += ' ';
            line += std::to_string(e.button);
        }
        g_log.push_back(line);
    }
};

class PointerRouterTest : public ::testing::Test {
protected:
    PointerRouterTest() {
        g_log.clear();
        GameObject* cam = h.World().CreateObject("Main Camera");
        cam->SetTag(engine::Camera::kMainCameraTag);
        camera = cam->AddComponent<engine::Camera>();
        engine::PointerRouter::Of(h.World());
    }

    // A 1×1 drawn, clickable object at world (x, y).
    GameObject* Button(const std::string& name, float x, float y, int order = 0,
                       GameObject* parent = nullptr, bool listens = true) {
        GameObject* o = h.World().CreateObject(name, parent);
        o->SetPosition({x, y, 0});
        o->AddComponent<engine::BoxCollider2D>();
        o->AddComponent<engine::SpriteRenderer>()->sortingOrder = order;
        if (listens) o->AddComponent<Clickable>();
        return o;
    }
    engine::Vec2 At(float x, float y) const { return camera->WorldToScreenPoint({x, y, 0}); }
    void Press(float x, float y, int button = 0) { in.FeedPointerButton(button, true, At(x, y)); }
    void Release(float x, float y, int button = 0) {
        in.FeedPointerButton(button, false, At(x, y));
    }

    testing_support::Harness h;
    engine::Input& in = engine::Input::Of(h.World());
    engine::Camera* camera = nullptr;
};

TEST_F(PointerRouterTest, AClickIsAPressAndAReleaseOnTheSameObject) {
    Button("card", 0, 0);
    Press(0.1f, 0.1f);
    Release(0.2f, 0);
    h.Step();
    EXPECT_EQ(g_log,
              (std::vector<std::string>{"card enter", "card down", "card up", "card click"}));
    g_log.clear();
    Press(0, 0, 1);  // the secondary button is routed the same way, and says which it is
    h.Step();
    Release(0, 0, 1);
    h.Step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"card down 1", "card up 1", "card click 1"}));
}

TEST_F(PointerRouterTest, TheReleaseGoesToThePressedObjectWhereverThePointerIs) {
    Button("card", 0, 0);
    Button("other", 3, 0);
    Press(0, 0);
    h.Step();
    in.FeedPointerMove(At(3, 0));
    h.Step();
    Release(3, 0);
    h.Step();
    Press(4.5f, 0);  // on nothing
    h.Step();
    Release(0, 0);  // over card, which did not get this press
    h.Step();
    EXPECT_EQ(g_log,
              (std::vector<std::string>{"card enter", "card down", "card exit", "other enter",
                                        "card up", "other exit", "card enter"}));
}

TEST_F(PointerRouterTest, TheTopMostBySortingOrderAndGroupGetsIt) {
    GameObject* low = Button("low", 0, 0, 1);
    Button("high", 0.3f, 0, 5);
    auto tapAt = [&](float x) {
        g_log.clear();
        Press(x, 0);
        Release(x, 0);
        h.Step();
        std::vector<std::string> clicks;
        for (const auto& line : g_log) {
            if (line.find(" click") != std::string::npos) clicks.push_back(line);
        }
        return clicks;
    };
    EXPECT_EQ(tapAt(0.1f), (std::vector<std::string>{"high click"}));
    EXPECT_EQ(tapAt(-0.4f), (std::vector<std::string>{"low click"}));  // only low is there

    // A sorting group lifts everything below it: low, inside a group of order 10, now wins.
    GameObject* group = h.World().CreateObject("group");
    group->AddComponent<engine::SortingGroup>()->sortingOrder = 10;
    low->SetParent(group);
    EXPECT_EQ(tapAt(0.1f), (std::vector<std::string>{"low click"}));

    // Drawn art in front that does not listen takes the press from what lies below it...
    Button("glass", 0.1f, 0, 20, nullptr, false);
    EXPECT_TRUE(tapAt(0.1f).empty());
    // ...unless a parent of it listens: then the parent gets it.
    GameObject* frame = h.World().CreateObject("frame");
    frame->AddComponent<Clickable>();
    Button("icon", 0.1f, 0, 30, frame, false);
    EXPECT_EQ(tapAt(0.1f), (std::vector<std::string>{"frame click"}));
}

TEST_F(PointerRouterTest, TheUiTakesEventsFirst) {
    Button("card", 0, 0);
    bool uiDown = false, uiUp = false, uiHover = false;
    engine::PointerRouter::Of(h.World()).SetUiHook([&](const engine::PointerEvent& e) {
        switch (e.kind) {
            case engine::PointerEventKind::Down:
                return uiDown;
            case engine::PointerEventKind::Up:
                return uiUp;
            case engine::PointerEventKind::Hover:
                return uiHover;
        }
        return false;
    });
    uiDown = true;  // a panel over the card takes the press: the card hears nothing of it
    Press(0, 0);
    Release(0, 0);
    h.Step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"card enter"}));
    g_log.clear();
    uiDown = false;
    uiUp = true;  // the card got the press; the release lands on the UI: up, but no click
    Press(0, 0);
    Release(0, 0);
    h.Step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"card down", "card up"}));
    g_log.clear();
    uiHover = true;  // the pointer is over the UI: the card is no longer hovered
    h.Step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"card exit"}));
}

TEST_F(PointerRouterTest, AnObjectThatGoesAwayWhilePressedGetsNoLateReleaseOrClick) {
    for (int variant = 0; variant < 3; ++variant) {
        SCOPED_TRACE(variant);
        g_log.clear();
        GameObject* card = Button("card", 0, 0);
        Press(0, 0);
        h.Step();
        if (variant == 0) card->SetActive(false);
        if (variant == 1) h.World().Destroy(card);
        if (variant == 2) {  // deactivated and back again before the release: still dropped
            card->SetActive(false);
            h.Step();
            card->SetActive(true);
        }
        h.Step();
        Release(0, 0);
        h.Step();
        std::vector<std::string> expected = {"card enter", "card down"};
        if (variant == 2) expected.push_back("card enter");  // hovered again once back
        EXPECT_EQ(g_log, expected);
        if (variant != 1) h.World().DestroyImmediate(card);
        h.Step();
    }
}

TEST_F(PointerRouterTest, AScriptedTapReachesASpritesClickHandlerInALetterboxedWindow) {
    engine::ScreenView::Of(h.World()).SetWindowSize(1000, 1000);
    Button("sun", 1, 1);  // world (1, 1) is design (960 + 180, 540 - 180)
    testing_support::TempDir dir{"lawnguard-script"};
    const auto path = (dir.Path() / "tap.txt").string();
    std::ofstream(path) << "# collect the sun\n2 tap 1140 360\n";
    engine::AppOptions options;
    options.inputScript = path;
    auto module = engine::CreateInputScriptModule(options);
    ASSERT_NE(module, nullptr);
    module->Init(h.World(), options);
    for (int frame = 0; frame < 4; ++frame) {
        module->BeginFrame(h.World());
        h.Step();
        if (frame == 1) {
            EXPECT_TRUE(g_log.empty());
        }
    }
    EXPECT_EQ(g_log, (std::vector<std::string>{"sun enter", "sun down", "sun up", "sun click"}));
}

}  // namespace
