// The UI manager's states (loading, cancelled, shown, hidden) and the panel base's control
// registry, with a probe panel whose template carries the awkward cases.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerCallbacks.h"
#include "engine/ui/RichLabel.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIInputDispatcher.h"
#include "game/ui/UIMgr.h"
#include "tests/game/ui/UiTest.h"

namespace ui_test {
namespace {

using game::Callback;
using game::E_UILayer;
using game::UIMgr;

class UIMgrTest : public UiTest {
protected:
    UIMgr& Ui() { return UIMgr::Instance(); }
    std::vector<engine::GameObject*> Probes(E_UILayer layer) {
        return ChildrenNamed(Ui().GetLayerFather(layer), "ProbePanel");
    }
    // Searches the four layers, so an extra instance created under the wrong layer is counted too.
    // Panels already marked for destruction are left out by ChildrenNamed.
    std::vector<engine::GameObject*> AllProbes() {
        std::vector<engine::GameObject*> all;
        for (E_UILayer l :
             {E_UILayer::Bottom, E_UILayer::Middle, E_UILayer::Top, E_UILayer::System}) {
            for (auto* o : Probes(l))
                all.push_back(o);
        }
        return all;
    }
};

TEST_F(UIMgrTest, CreatesCanvasLayersCameraAndDispatcherThatSurviveSceneLoads) {
    UIMgr& ui = Ui();
    ASSERT_NE(ui.uiCanvas(), nullptr);
    ASSERT_NE(ui.uiCamera(), nullptr);
    ASSERT_NE(ui.uiEventSystem(), nullptr);
    // The canvas has to draw through the manager's own camera, not just exist beside it.
    EXPECT_EQ(ui.uiCanvas()->renderCamera.Get(), ui.uiCamera());
    const char* names[] = {"Bottom", "Middle", "Top", "System"};
    // The loop index is cast to the layer enum, so the names must stay in enum order, from Bottom
    // as 0 to System as 3.
    for (int i = 0; i < 4; ++i) {
        engine::GameObject* layer = ui.GetLayerFather(static_cast<E_UILayer>(i));
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->Name(), names[i]);
        EXPECT_EQ(layer->Parent(), &ui.uiCanvas()->Object());
    }
    // A value outside the enum yields null and does not fall back to one of the four layers.
    EXPECT_EQ(ui.GetLayerFather(static_cast<E_UILayer>(7)), nullptr);
    EXPECT_TRUE(ui.uiCanvas()->Object().IsPersistent());
    EXPECT_TRUE(ui.uiCamera()->Object().IsPersistent());
    EXPECT_TRUE(ui.uiEventSystem()->Object().IsPersistent());
}

TEST_F(UIMgrTest, TwoShowsInOneFrameLoadOnceAndCallBothInOrderAfterOneShowMe) {
    std::vector<std::pair<int, ProbePanel*>> calls;
    Ui().ShowPanel<ProbePanel>(E_UILayer::Middle, Callback<ProbePanel*>([&](ProbePanel* p) {
                                   calls.emplace_back(1, p);
                                   // Checked inside the callback to prove the order: ShowMe has
                                   // already run, and only once, although two shows are waiting.
                                   EXPECT_EQ(p->shows, 1);
                               }));
    Ui().ShowPanel<ProbePanel>(
        E_UILayer::Top, Callback<ProbePanel*>([&](ProbePanel* p) { calls.emplace_back(2, p); }));
    EXPECT_TRUE(calls.empty());  // the template arrives in a later frame
    h.Step(3);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].first, 1);
    EXPECT_EQ(calls[1].first, 2);
    EXPECT_EQ(calls[0].second, calls[1].second);
    EXPECT_EQ(calls[0].second->shows, 1);
    EXPECT_EQ(AllProbes().size(), 1u);
    EXPECT_EQ(Probes(E_UILayer::Middle).size(), 1u);  // the layer of the call that loaded it
}

TEST_F(UIMgrTest, ShowThenHideBeforeTheTemplateArrivesCreatesNothing) {
    // Both kinds of hide must cancel a pending load. The second pass also depends on the first
    // leaving no entry behind, since a leftover would change how the next show is handled.
    for (bool destroy : {false, true}) {
        int called = 0;
        Ui().ShowPanel<ProbePanel>(E_UILayer::Middle,
                                   Callback<ProbePanel*>([&](ProbePanel*) { ++called; }));
        // No panel exists yet, so the hide acts on the pending request: its callback is dropped,
        // and the template's later arrival creates no instance.
        Ui().HidePanel<ProbePanel>(destroy);
        h.Step(3);
        EXPECT_EQ(called, 0);
        EXPECT_TRUE(AllProbes().empty());
        EXPECT_FALSE(Ui().HasEntry("ProbePanel"));
    }
    // A later show loads again.
    ProbePanel* got = nullptr;
    Ui().ShowPanel<ProbePanel>(E_UILayer::Middle,
                               Callback<ProbePanel*>([&](ProbePanel* p) { got = p; }));
    h.Step(3);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(AllProbes().size(), 1u);
}

TEST_F(UIMgrTest, ShowHideShowWhileLoadingShowsOnceWithOnlyTheSecondCallback) {
    std::vector<int> calls;
    Ui().ShowPanel<ProbePanel>(E_UILayer::Middle,
                               Callback<ProbePanel*>([&](ProbePanel*) { calls.push_back(1); }));
    // This cancels the first request together with its callback. The show that follows makes the
    // panel wanted again, but must not bring callback 1 back.
    Ui().HidePanel<ProbePanel>();
    Ui().ShowPanel<ProbePanel>(E_UILayer::Middle,
                               Callback<ProbePanel*>([&](ProbePanel*) { calls.push_back(2); }));
    h.Step(3);
    EXPECT_EQ(calls, std::vector<int>{2});
    ASSERT_EQ(AllProbes().size(), 1u);
    // One ShowMe call, not two: the cancelled show leaves no trace in the count either.
    EXPECT_EQ(AllProbes()[0]->GetComponent<ProbePanel>()->shows, 1);
}

TEST_F(UIMgrTest, ShownHiddenAndShownAgainKeepsOneInstanceInItsFirstLayer) {
    ProbePanel* panel = nullptr;
    Ui().ShowPanel<ProbePanel>(E_UILayer::Bottom,
                               Callback<ProbePanel*>([&](ProbePanel* p) { panel = p; }));
    h.Step(3);
    ASSERT_NE(panel, nullptr);

    // The counts build up through this test. The load gives shows = 1, this repeat makes it 2, and
    // the show after the hides makes it 3.
    Ui().ShowPanel<ProbePanel>(E_UILayer::Bottom);  // already shown: shows again
    EXPECT_EQ(panel->shows, 2);

    Ui().HidePanel<ProbePanel>();
    EXPECT_EQ(panel->hides, 1);
    EXPECT_FALSE(panel->Object().ActiveSelf());
    Ui().HidePanel<ProbePanel>();  // hiding a hidden panel still tells it
    EXPECT_EQ(panel->hides, 2);

    ProbePanel* fromGet = nullptr;
    Ui().GetPanel<ProbePanel>(Callback<ProbePanel*>([&](ProbePanel* p) { fromGet = p; }));
    EXPECT_EQ(fromGet, panel);  // hidden panels are still handed out

    ProbePanel* again = nullptr;
    // A different layer is requested on purpose. The panel keeps the parent it got when it was
    // created, so it is still found under Bottom below.
    Ui().ShowPanel<ProbePanel>(E_UILayer::System,
                               Callback<ProbePanel*>([&](ProbePanel* p) { again = p; }));
    EXPECT_EQ(again, panel);  // at once, no load
    EXPECT_TRUE(panel->Object().ActiveSelf());
    EXPECT_EQ(panel->shows, 3);
    EXPECT_EQ(panel->Object().Parent(), Ui().GetLayerFather(E_UILayer::Bottom));

    // With true the panel is still told through HideMe, and its entry goes at once, but the object
    // lives until the next frame. That is why hides can be read here, while the pointer must not
    // be used after the step.
    Ui().HidePanel<ProbePanel>(true);
    EXPECT_EQ(panel->hides, 3);
    EXPECT_FALSE(Ui().HasEntry("ProbePanel"));
    h.Step();
    EXPECT_TRUE(AllProbes().empty());
}

TEST_F(UIMgrTest, GetPanelWaitsForALoadAndIgnoresAbsentPanels) {
    int absentCalls = 0;
    // With no entry and no load running, the callback is dropped and not queued. The count is
    // checked again after a later load to prove that it was not kept.
    Ui().GetPanel<ProbePanel>(Callback<ProbePanel*>([&](ProbePanel*) { ++absentCalls; }));
    Ui().HidePanel<ProbePanel>(true);  // nothing to hide: nothing happens
    EXPECT_FALSE(Ui().HasEntry("ProbePanel"));

    std::vector<std::string> order;
    Ui().ShowPanel<ProbePanel>(
        E_UILayer::Middle, Callback<ProbePanel*>([&](ProbePanel*) { order.push_back("show"); }));
    // This joins the load started by the show above. Waiting callbacks run in the order they were
    // asked for, whichever of the two calls added them.
    Ui().GetPanel<ProbePanel>(Callback<ProbePanel*>([&](ProbePanel*) { order.push_back("get"); }));
    h.Step(3);
    EXPECT_EQ(absentCalls, 0);
    EXPECT_EQ(order, (std::vector<std::string>{"show", "get"}));
}

// The inner request arrives while the manager is handing the panel to its waiting callbacks. It
// must be answered even though it was not in the queue when the load finished.
TEST_F(UIMgrTest, ARequestMadeFromAWaitingCallbackIsServedNotLost) {
    ProbePanel* nested = nullptr;
    Ui().ShowPanel<ProbePanel>(
        E_UILayer::Middle, Callback<ProbePanel*>([&](ProbePanel*) {
            Ui().GetPanel<ProbePanel>(Callback<ProbePanel*>([&](ProbePanel* p) { nested = p; }));
        }));
    h.Step(3);
    EXPECT_NE(nested, nullptr);
}

TEST_F(UIMgrTest, APanelDestroyedByItsOwnCodeIsLoadedAgainOnTheNextShow) {
    ProbePanel* first = nullptr;
    Ui().ShowPanel<ProbePanel>(E_UILayer::Middle,
                               Callback<ProbePanel*>([&](ProbePanel* p) { first = p; }));
    h.Step(3);
    ASSERT_NE(first, nullptr);
    // Destroys the object through the world, so the manager is not told through HidePanel and has
    // to notice by itself that its panel is gone.
    World().Destroy(&first->Object());
    h.Step();
    ProbePanel* second = nullptr;
    Ui().ShowPanel<ProbePanel>(E_UILayer::Middle,
                               Callback<ProbePanel*>([&](ProbePanel* p) { second = p; }));
    h.Step(3);
    ASSERT_NE(second, nullptr);
    // A new instance counts from zero, so 1 proves a fresh load. The two pointers are not
    // compared, because a new object may reuse the old address.
    EXPECT_EQ(second->shows, 1);
    EXPECT_EQ(AllProbes().size(), 1u);
}

TEST_F(UIMgrTest, ControlsAreRegisteredByNameKindOrderAndSkipList) {
    ProbePanel* panel = nullptr;
    Ui().ShowPanel<ProbePanel>(E_UILayer::Middle,
                               Callback<ProbePanel*>([&](ProbePanel* p) { panel = p; }));
    h.Step(3);
    ASSERT_NE(panel, nullptr);
    const auto& controls = panel->Controls();
    std::vector<std::string> names;
    // The expected names are in byte order, capitals before lower case, which is why "Title" comes
    // first although it is the last object in the template.
    for (const auto& [name, control] : controls)
        names.push_back(name);
    // "Image", "Label" and the buttons' "Text" are toolkit part names; "ProbePanel" is not a
    // control. A button with an image is one entry.
    EXPECT_EQ(names, (std::vector<std::string>{"Title", "btnGo", "dup", "music", "volume"}));
    EXPECT_NE(panel->GetControl<engine::Button>("btnGo"), nullptr);
    // Of the two "dup" objects the button (earlier in the kind order) wins, even though the
    // label comes first in the hierarchy and the button sits under an inactive object.
    EXPECT_NE(panel->GetControl<engine::Button>("dup"), nullptr);

    {
        // The two failures log different errors. A known name asked for as the wrong type reports
        // name and type, while an unknown name reports the name alone. Both return null.
        engine::LogCapture cap;
        EXPECT_EQ(panel->GetControl<engine::Image>("btnGo"), nullptr);
        EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "不存在对应名字btnGo类型为Image的组件"));
        EXPECT_EQ(panel->GetControl<engine::Button>("nope"), nullptr);
        EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "不存在对应名字nope的组件"));
    }

    // Clicks of the skipped buttons never reach ClickBtn; registered ones do, with their names.
    panel->Object().FindChild("Image")->GetComponent<engine::Button>()->onClick.Invoke();
    panel->Object().FindChild("Label")->GetComponent<engine::Button>()->onClick.Invoke();
    panel->GetControl<engine::Button>("btnGo")->onClick.Invoke();
    EXPECT_EQ(panel->clicks, std::vector<std::string>{"btnGo"});
    // Each change must reach the panel's handler exactly once, with the control's name. 0.25 has
    // an exact binary form, so the pair can be compared with plain equality.
    panel->GetControl<engine::Slider>("volume")->SetValue(0.25f);
    // The template starts this toggle off, so setting it to true is a real change.
    panel->GetControl<engine::Toggle>("music")->SetIsOn(true);
    ASSERT_EQ(panel->sliders.size(), 1u);
    EXPECT_EQ(panel->sliders[0], std::make_pair(std::string("volume"), 0.25f));
    ASSERT_EQ(panel->toggles.size(), 1u);
    EXPECT_EQ(panel->toggles[0], std::make_pair(std::string("music"), true));
}

TEST_F(UIMgrTest, CustomPointerListenersAreAppended) {
    ProbePanel* panel = nullptr;
    Ui().ShowPanel<ProbePanel>(E_UILayer::Middle,
                               Callback<ProbePanel*>([&](ProbePanel* p) { panel = p; }));
    h.Step(3);
    ASSERT_NE(panel, nullptr);
    auto* title = panel->GetControl<engine::RichLabel>("Title");
    ASSERT_NE(title, nullptr);
    // The template gives Title no PointerCallbacks. The first call therefore has to add the
    // component and the second has to reuse it, which leaves two listeners on one component.
    UIMgr::AddCustomEventListener(*title, engine::UIPointerEventKind::Click,
                                  [](const engine::UIPointerEvent&) {});
    UIMgr::AddCustomEventListener(*title, engine::UIPointerEventKind::Press,
                                  [](const engine::UIPointerEvent&) {});
    auto* listeners = title->Object().GetComponent<engine::PointerCallbacks>();
    ASSERT_NE(listeners, nullptr);
    EXPECT_EQ(listeners->Count(), 2u);
    EXPECT_EQ(title->Object().GetComponents<engine::PointerCallbacks>().size(), 1u);
}

}  // namespace
}  // namespace ui_test
