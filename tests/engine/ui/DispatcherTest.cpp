// The UI input dispatcher: what a click is frame by frame, which element is on top, elements
// that go away while pressed, disabled controls, hovering, and the UI taking the pointer before
// the world's objects.
#include <gtest/gtest.h>

#include "engine/input/PointerListener.h"
#include "engine/input/PointerRouter.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UISystem.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::GameObject;
using engine::UIFactory;
using engine::Vec2;
using Strings = std::vector<std::string>;

// Adds named boxes whose pointer events go to `log` as "Name:Event" strings, so a test can compare
// the whole sequence, order included, with what it expects.
class DispatcherTest : public ui_test::UiTest {
protected:
    // An image element `name` of 200×100 at `position` (canvas units) under `parent`.
    GameObject& Box(GameObject& parent, const char* name, Vec2 position, bool record = true) {
        engine::Image* image = UIFactory::CreateImage(parent, name, {200, 100});
        engine::RectTransform::Of(image->Object())->SetAnchoredPosition(position);
        // Recording is left out where a test only asks which element is hit, or brings its own
        // listener.
        if (record) Record(image->Object());
        return image->Object();
    }
};

TEST_F(DispatcherTest, ClickIsPressAndReleaseOverTheSameElement) {
    // Both boxes are 200 wide, so A spans -400 to -200 and B 200 to 400. They never overlap, and a
    // release over one cannot count for the other.
    GameObject& a = Box(Layer("Middle"), "A", {-300, 0});
    GameObject& b = Box(Layer("Middle"), "B", {300, 0});
    const Vec2 outside{960, 100};
    struct Case {
        const char* what;
        Vec2 press, release;
        bool sameFrame;
        Strings expected;
    };
    // The release goes to the element that was pressed, even with the pointer over B, while the
    // click also needs the pointer back over that element. A press that began outside gives A
    // neither.
    const Case cases[] = {
        {"press and release on A",
         PointOf(a),
         PointOf(a),
         false,
         {"A:Press", "A:Release", "A:Click"}},
        {"a tap on A in one frame",
         PointOf(a),
         PointOf(a),
         true,
         {"A:Press", "A:Release", "A:Click"}},
        {"released over B", PointOf(a), PointOf(b), false, {"A:Press", "A:Release"}},
        {"tap that slides off A in one frame",
         PointOf(a),
         PointOf(b),
         true,
         {"A:Press", "A:Release"}},
        {"pressed outside, released on A", outside, PointOf(a), false, {}},
        {"released inside A away from the press",
         PointOf(a, {0.1f, 0.1f}),
         PointOf(a, {0.9f, 0.9f}),
         false,
         {"A:Press", "A:Release", "A:Click"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each case from the same place and clears the log afterwards, so the exits caused
        // by leaving the last case's element do not spill into this one.
        Move(outside);
        h.Step();
        log.clear();
        Down(c.press);
        // In a same-frame case the press and the release are both fed before the one step below,
        // and the release alone carries the new position.
        if (!c.sameFrame) {
            h.Step();
            Move(c.release);
            h.Step(3);  // held: nothing more happens while the button stays down
        }
        Up(c.release);
        h.Step();
        Strings pointerEvents;  // hovering is checked elsewhere
        for (const std::string& e : log) {
            // The search covers the whole string, so a box whose own name held "Enter" or "Exit"
            // would lose all its events here.
            if (e.find("Enter") == std::string::npos && e.find("Exit") == std::string::npos)
                pointerEvents.push_back(e);
        }
        EXPECT_EQ(pointerEvents, c.expected);
    }
}

TEST_F(DispatcherTest, TheClickComesInTheFrameOfTheRelease) {
    engine::Button* button = UIFactory::CreateButton(Layer("Middle"));
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Down(PointOf(button->Object()));
    h.Step();
    EXPECT_EQ(dispatcher->PressedObject(), &button->Object());
    EXPECT_EQ(button->State(), engine::SelectionState::Pressed);
    // Holding the button for more frames must not count as a click, and the same wait after the
    // release shows that the click is not repeated.
    h.Step(5);
    EXPECT_EQ(clicks, 0);
    Up(PointOf(button->Object()));
    h.Step();
    EXPECT_EQ(clicks, 1);
    h.Step(5);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(dispatcher->PressedObject(), nullptr);
}

TEST_F(DispatcherTest, AnElementThatWentAwayWhilePressedNeverGetsALateClick) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas below cannot capture; what they act on comes in
        // as arguments.
        void (*act)(GameObject&, engine::World&);
    };
    const Case cases[] = {
        {"deactivated", [](GameObject& o, engine::World&) { o.SetActive(false); }},
        {"deactivated and reactivated in one frame",
         [](GameObject& o, engine::World&) {
             // The object is active again before the next frame is stepped, so its active state
             // alone would not show that it went away. The press must be dropped all the same.
             o.SetActive(false);
             o.SetActive(true);
         }},
        {"its parent deactivated and reactivated",
         [](GameObject& o, engine::World&) {
             // Here the button's own active flag is never touched; the interruption reaches it
             // only through its parent.
             o.Parent()->SetActive(false);
             o.Parent()->SetActive(true);
         }},
        {"destroyed", [](GameObject& o, engine::World& w) { w.Destroy(&o); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a holder of its own, which gives the third case a parent to switch and
        // lets the whole case be removed in one go.
        GameObject* holder = UIFactory::CreateElement(Layer("Middle"), "Holder", {400, 400});
        engine::Button* button = UIFactory::CreateButton(*holder, "Button", "Button", {200, 100});
        int clicks = 0;
        button->onClick.AddListener([&] { ++clicks; });
        // Kept as a point because the button may no longer exist when the release is fed.
        const Vec2 at = PointOf(button->Object());
        // Tells later whether the button still exists; after the "destroyed" case the raw `button`
        // pointer must not be touched.
        const engine::ObjectRef ref(&button->Object());
        Down(at);
        h.Step();
        c.act(button->Object(), World());
        h.Step();
        EXPECT_EQ(dispatcher->PressedObject(), nullptr);
        Up(at);
        h.Step();
        EXPECT_EQ(clicks, 0);
        // Skipped only for the destroyed button. The others must have left the pressed state and,
        // once active, click normally; SetActive(true) matters for the first case, which left the
        // button off.
        if (ref) {
            EXPECT_NE(button->State(), engine::SelectionState::Pressed);
            // Still usable afterwards.
            ref->SetActive(true);
            Tap(at);
            EXPECT_EQ(clicks, 1);
        }
        // Removed at once, so the next case's button, created at the same place, has nothing left
        // over or under it.
        World().DestroyImmediate(holder);
    }
}

TEST_F(DispatcherTest, ADisabledControlTakesThePointerButDoesNotClick) {
    // Created before the button and therefore below it. Both sit at the centre, so tapping the
    // point of Under really hits the button.
    GameObject& under = Box(Layer("Middle"), "Under", {0, 0});
    engine::Button* button = UIFactory::CreateButton(Layer("Middle"), "Disabled", "x", {200, 100});
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    button->interactable = false;
    Tap(under);
    EXPECT_EQ(clicks, 0);
    // The log stays empty through the whole test: the button keeps the tap from Under whether it
    // is enabled or not.
    EXPECT_EQ(log, Strings{}) << "the element under a disabled button must not get its tap";
    EXPECT_EQ(button->State(), engine::SelectionState::Disabled);

    button->interactable = true;
    Tap(under);
    EXPECT_EQ(clicks, 1);

    // A non-interactable fade group above disables it the same way.
    button->Object().AddComponent<engine::FadeGroup>()->interactable = false;
    Tap(under);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(log, Strings{});
}

TEST_F(DispatcherTest, TheTopMostElementGetsThePointer) {
    engine::UISystem& ui = engine::UISystem::Of(World());
    // Gives the name of the hit element, with "(none)" for no hit, so a failed check prints
    // something readable.
    auto hitAt = [&](Vec2 window) {
        GameObject* o = ui.Raycast(window).object;
        return o ? o->Name() : std::string("(none)");
    };
    GameObject& first = Box(Layer("Middle"), "First", {0, 0}, false);
    GameObject& second = Box(Layer("Middle"), "Second", {0, 0}, false);
    // One point serves most checks below, because those boxes are all placed at {0, 0} and cover
    // it.
    const Vec2 centre = PointOf(first);
    EXPECT_EQ(hitAt(centre), "Second") << "later siblings are on top";

    Box(first, "ChildOfFirst", {0, 0}, false);
    EXPECT_EQ(hitAt(centre), "Second")
        << "a child is on top of its parent, not of the parent's later siblings";

    // Created after everything in the Middle layer and still never on top, so the order of the
    // layers outweighs the order of creation.
    GameObject& bottom = Box(Layer("Bottom"), "InBottomLayer", {0, 0}, false);
    GameObject& system = Box(Layer("System"), "InSystemLayer", {0, 0}, false);
    EXPECT_EQ(hitAt(centre), "InSystemLayer") << "layers draw in order";
    system.SetActive(false);
    EXPECT_EQ(hitAt(centre), "Second") << "inactive elements are not hit";
    // Each switch is put back before the next is tried, so every check has a single reason for
    // missing this element. The fade group stays, which keeps it out of the remaining checks.
    system.SetActive(true);
    system.GetComponent<engine::Image>()->raycastTarget = false;
    EXPECT_EQ(hitAt(centre), "Second")
        << "a graphic that is not a raycast target lets the pointer through";
    system.GetComponent<engine::Image>()->raycastTarget = true;
    system.AddComponent<engine::FadeGroup>()->blocksPointer = false;
    EXPECT_EQ(hitAt(centre), "Second") << "a fade group may let the pointer through its subtree";
    (void)bottom;
    (void)second;

    // A second canvas with a greater sort order is on top of the first.
    engine::Canvas* overlay = UIFactory::CreateCanvas(World(), {}, "Overlay");
    overlay->sortOrder = 5;
    Box(overlay->Object(), "OnOverlay", {0, 0}, false);
    EXPECT_EQ(hitAt(centre), "OnOverlay");
    // The same canvas now falls behind the first one, so the sort order decides and not the order
    // of creation.
    overlay->sortOrder = -5;
    EXPECT_EQ(hitAt(centre), "Second");

    // Masked children are hit only inside the mask.
    engine::Image* viewport = UIFactory::CreateImage(Layer("Top"), "Viewport", {100, 100});
    // The viewport itself takes no pointer, so a hit inside it can only come from its child.
    viewport->raycastTarget = false;
    viewport->Object().AddComponent<engine::RectMask>();
    engine::RectTransform::Of(viewport->Object())->SetAnchoredPosition({600, 0});
    GameObject& wide = Box(viewport->Object(), "WideChild", {0, 0}, false);
    // The child reaches 200 to each side of the centre, but the mask shows only 50 to each side.
    engine::RectTransform::Of(wide)->SetSizeDelta({400, 50});
    EXPECT_EQ(hitAt(PointOf(viewport->Object())), "WideChild");
    // 0.05 of 400 is 20 from the left edge, or 180 left of the centre. That is on the child but
    // well outside the mask, and clear of the boxes in the middle.
    EXPECT_EQ(hitAt(PointOf(wide, {0.05f, 0.5f})), "(none)") << "outside the mask";
}

TEST_F(DispatcherTest, HoveringEntersTheElementAndItsParentsAndExitsThem) {
    engine::Button* button = UIFactory::CreateButton(Layer("Middle"), "Button", "Play", {300, 100});
    // Only the button is recorded, not its caption, so the log shows what reaches the parent when
    // the pointer is over the child.
    Record(button->Object());
    GameObject* caption = button->Object().FindChild("Text");
    ASSERT_NE(caption, nullptr);
    Move(PointOf(*caption));
    h.Step();
    EXPECT_EQ(log, (Strings{"Button:Enter"})) << "over the caption is over the button";
    EXPECT_EQ(button->State(), engine::SelectionState::Highlighted);
    // 0.02 of 300 is 6 units in from the left edge, so the pointer is still on the button.
    Move(PointOf(button->Object(), {0.02f, 0.5f}));
    h.Step();
    EXPECT_EQ(log.size(), 1u) << "moving within the button is no new enter";
    Move({5, 5});
    h.Step();
    EXPECT_EQ(log, (Strings{"Button:Enter", "Button:Exit"}));
    EXPECT_EQ(button->State(), engine::SelectionState::Normal);
}

// A world object the pointer router reaches: counts what it hears.
class Sprite : public engine::Component, public engine::PointerListener {
public:
    // Counted apart, so a press that leaks through to the world shows up even when no click
    // follows it.
    int downs = 0, clicks = 0;
    void OnPointerDown(const engine::PointerEventData&) override { ++downs; }
    void OnPointerClick(const engine::PointerEventData&) override { ++clicks; }
};

TEST_F(DispatcherTest, ATapOnAButtonFiresOnceAndNeverReachesTheSpriteUnderIt) {
    // The result is not used; the call is made for its effect on this world before any pointer
    // input is fed.
    engine::PointerRouter::Of(World());
    GameObject* cameraObject = World().CreateObject("Main Camera");
    cameraObject->SetTag(engine::Camera::kMainCameraTag);
    cameraObject->AddComponent<engine::Camera>();
    GameObject* spriteObject = World().CreateObject("Sprite");
    // Large enough to reach out past the button on the screen, which the tap beside it relies on.
    spriteObject->AddComponent<engine::BoxCollider2D>()->size = {4, 4};
    Sprite* sprite = spriteObject->AddComponent<Sprite>();

    // The button sits at the centre of the screen, where the sprite is.
    engine::Button* button = UIFactory::CreateButton(Layer("Middle"), "Button", "Go", {200, 100});
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    h.Step();

    Tap(PointOf(button->Object()));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(sprite->downs, 0);
    EXPECT_EQ(sprite->clicks, 0);

    // Next to the button the same sprite is reachable.
    Tap(PointOf(button->Object(), {1.2f, 0.5f}));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(sprite->clicks, 1);

    // A button whose click removes it (a panel closing) still keeps that tap from the world.
    button->onClick.AddListener([&] { button->Object().SetActive(false); });
    Tap(PointOf(button->Object()));
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(sprite->downs, 1);
    EXPECT_EQ(sprite->clicks, 1);
}

TEST_F(DispatcherTest, WorldPointerListenersWorkOnUiElementsToo) {
    GameObject& box = Box(Layer("Middle"), "Card", {0, 0}, false);
    // This test sets up no collider and no camera, so the calls the listener counts come through
    // the UI element.
    Sprite* listener = box.AddComponent<Sprite>();
    Tap(box);
    EXPECT_EQ(listener->downs, 1);
    EXPECT_EQ(listener->clicks, 1);
}

TEST_F(DispatcherTest, WithoutADispatcherTheUiTakesNoInput) {
    engine::Button* button = UIFactory::CreateButton(Layer("Middle"));
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    dispatcher->SetEnabled(false);
    Tap(button->Object());
    EXPECT_EQ(clicks, 0);
    // With its dispatcher off, the UI must not claim the point either, or the pointer would be
    // held back from the world with nothing in the UI to use it.
    EXPECT_FALSE(engine::UISystem::Of(World()).ClaimsPointer(PointOf(button->Object())));
    // The same button with the same listener clicks again, so switching the dispatcher off did no
    // lasting harm.
    dispatcher->SetEnabled(true);
    Tap(button->Object());
    EXPECT_EQ(clicks, 1);
}

}  // namespace
