// Component lifecycle order: creation, enabling, the first frame, activation later, and objects
// created during a frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "tests/common/Harness.h"

namespace {

// Records the callbacks that components receive, in order, and compares them with the order the
// engine must keep. Recorder appends "label.Callback" to this shared list, so a test builds
// objects, steps the harness and reads the list as one timeline across components. Spawner and
// SelfDestroyer disturb that timeline by creating or destroying things from inside a callback. The
// list outlives a single test, so the fixture empties it first, and longer tests clear it between
// stages.
std::vector<std::string> g_calls;

class Recorder : public engine::Component {
public:
    // The default label suits tests with a single recorder; those with several name each one, so
    // that their calls can be told apart in the shared list.
    explicit Recorder(std::string name = "r") : label(std::move(name)) {}
    std::string label;
    void Awake() override { g_calls.push_back(label + ".Awake"); }
    void OnEnable() override { g_calls.push_back(label + ".OnEnable"); }
    void Start() override { g_calls.push_back(label + ".Start"); }
    void Update() override { g_calls.push_back(label + ".Update"); }
    void FixedUpdate() override { g_calls.push_back(label + ".FixedUpdate"); }
    void LateUpdate() override { g_calls.push_back(label + ".LateUpdate"); }
    void OnDisable() override { g_calls.push_back(label + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(label + ".OnDestroy"); }
};

// Creates another recorder during its first Update.
class Spawner : public engine::Component {
public:
    // Set before the object is created, so later frames add no second "late" recorder.
    bool spawned = false;
    void Update() override {
        if (spawned) return;
        spawned = true;
        GetWorld().CreateObject("late")->AddComponent<Recorder>("late");
    }
};

// A recorder that destroys itself, or its whole object, at once from Awake or OnEnable.
class SelfDestroyer : public Recorder {
public:
    SelfDestroyer() : Recorder("x") {}
    bool inAwake = true;  // otherwise in OnEnable
    bool wholeObject = false;
    void Awake() override {
        Recorder::Awake();
        // The call is recorded first and Go comes last, because no member may be touched once the
        // component is gone.
        if (inAwake) Go();
    }
    void OnEnable() override {
        Recorder::OnEnable();
        if (!inAwake) Go();
    }

private:
    // Both branches destroy at once, while the engine is still in the middle of waking this very
    // object, which is the situation under test.
    void Go() {
        if (wholeObject) {
            GetWorld().DestroyImmediate(&Object());
        } else {
            GetWorld().DestroyImmediate(this);
        }
    }
};

class LifecycleTest : public ::testing::Test {
protected:
    // Drops whatever calls an earlier test left in the shared list.
    void SetUp() override { g_calls.clear(); }
    testing_support::Harness h{0.02};  // one physics step per frame
};

TEST_F(LifecycleTest, FullOrderOverTwoFramesAndDestruction) {
    auto* o = h.World().CreateObject("o");
    o->AddComponent<Recorder>();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    h.Step();
    h.Step();
    // Destroy waits for the end of the frame, so the third step still delivers FixedUpdate, Update
    // and LateUpdate before OnDisable and OnDestroy.
    h.World().Destroy(o);
    h.Step();
    const std::vector<std::string> expected = {
        "r.Awake",      "r.OnEnable",    "r.Start",     "r.FixedUpdate", "r.Update",
        "r.LateUpdate", "r.FixedUpdate", "r.Update",    "r.LateUpdate",  "r.FixedUpdate",
        "r.Update",     "r.LateUpdate",  "r.OnDisable", "r.OnDestroy"};
    EXPECT_EQ(g_calls, expected);
}

TEST_F(LifecycleTest, InactiveObjectWaitsUntilActivated) {
    auto* o = h.World().CreateObject("o");
    o->SetActive(false);
    // Adding to an inactive object does not wake the component: even Awake is held back until the
    // activation below, which then calls Awake and OnEnable before it returns.
    o->AddComponent<Recorder>();
    h.Step(3);
    EXPECT_TRUE(g_calls.empty());
    o->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    h.Step();
    // Index 2 is the first call after Awake and OnEnable: Start waits for the next frame and
    // precedes its other callbacks.
    EXPECT_EQ(g_calls[2], "r.Start");
    o->SetActive(false);
    EXPECT_EQ(g_calls.back(), "r.OnDisable");
    const size_t before = g_calls.size();
    h.Step(2);
    EXPECT_EQ(g_calls.size(), before) << "a deactivated object's components get no callbacks";
}

TEST_F(LifecycleTest, ChildOfInactiveParentFollowsTheParent) {
    auto* parent = h.World().CreateObject("p");
    parent->SetActive(false);
    auto* child = h.World().CreateObject("c", parent);
    child->AddComponent<Recorder>();
    // The child's own flag stays true; only the parent holds it back. Activating the parent
    // therefore wakes the child's component without a call on the child.
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveSelf());
    parent->SetActive(true);
    EXPECT_TRUE(child->ActiveInHierarchy());
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsNextFrame) {
    h.World().CreateObject("spawner")->AddComponent<Spawner>();
    h.Step();  // spawner starts and creates "late" during Update
    // The new component wakes at once inside AddComponent but gets nothing more in this frame, not
    // even the LateUpdate that follows. Spawner itself records nothing, so the list holds only
    // "late".
    EXPECT_EQ(g_calls, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    h.Step();
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"late.Awake", "late.OnEnable", "late.Start",
                                        "late.FixedUpdate", "late.Update", "late.LateUpdate"}));
}

// An object holding a, x (destroying itself or the object at once) and b, with a child holding c,
// is woken by activation or by copying: every component x spares still wakes and starts, and
// nothing reads freed memory (this case runs under the address sanitizer in CI).
TEST_F(LifecycleTest, AComponentDestroyingItselfWhileWakingLeavesTheOthersWaking) {
    struct Case {
        const char* name;
        bool inAwake;
        bool wholeObject;
        std::vector<std::string> woken;  // the calls while the object wakes
    };
    // Components wake one after another, each with Awake and then OnEnable, before the child's
    // turn. If x goes in its Awake it was never enabled, so it gets OnDestroy without OnDisable.
    // If the whole object goes, b and c were never woken and receive no calls at all, and the
    // OnDisable calls come before the first OnDestroy.
    const std::vector<Case> cases = {
        {"itself in Awake",
         true,
         false,
         {"a.Awake", "a.OnEnable", "x.Awake", "x.OnDestroy", "b.Awake", "b.OnEnable", "c.Awake",
          "c.OnEnable"}},
        {"itself in OnEnable",
         false,
         false,
         {"a.Awake", "a.OnEnable", "x.Awake", "x.OnEnable", "x.OnDisable", "x.OnDestroy", "b.Awake",
          "b.OnEnable", "c.Awake", "c.OnEnable"}},
        {"its object in Awake",
         true,
         true,
         {"a.Awake", "a.OnEnable", "x.Awake", "a.OnDisable", "a.OnDestroy", "x.OnDestroy"}},
        {"its object in OnEnable",
         false,
         true,
         {"a.Awake", "a.OnEnable", "x.Awake", "x.OnEnable", "a.OnDisable", "x.OnDisable",
          "a.OnDestroy", "x.OnDestroy"}},
    };
    for (const Case& c : cases) {
        for (const bool byCopy : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (byCopy ? ", copied" : ", activated"));
            engine::World& w = h.World();
            // The original sleeps: inactive, or inside a template when it is to be copied.
            engine::GameObject* holder = byCopy ? w.CreateTemplateRoot("templates") : nullptr;
            engine::GameObject* o = w.CreateObject("o", holder);
            // The object has to sleep while it is built: on an active one, x would wake inside
            // AddComponent, before its two flags are set.
            if (!byCopy) o->SetActive(false);
            o->AddComponent<Recorder>("a");
            auto* x = o->AddComponent<SelfDestroyer>();
            x->inAwake = c.inAwake;
            x->wholeObject = c.wholeObject;
            o->AddComponent<Recorder>("b");
            w.CreateObject("child", o)->AddComponent<Recorder>("c");
            // Leaves only the calls made by the wake-up itself for the comparison with the case.
            g_calls.clear();
            engine::GameObject* woken = o;
            if (byCopy) {
                // Copying out of the template wakes the copy, while the original o stays asleep
                // under its holder.
                woken = w.Instantiate(*o);
            } else {
                o->SetActive(true);
            }
            EXPECT_EQ(g_calls, c.woken);
            g_calls.clear();
            h.Step();
            // With wholeObject set, the woken object has destroyed itself, so its pointer must not
            // be used any more.
            if (!c.wholeObject) {
                // SelfDestroyer is a Recorder as well, so a count of 2 means a and b are left and
                // x is gone; c sits on the child and is not counted.
                EXPECT_EQ(woken->GetComponents<Recorder>().size(), 2u);
                // Start comes with the first frame, not with waking, so it is looked for among the
                // calls of the step above.
                for (const char* started : {"a.Start", "b.Start", "c.Start"}) {
                    EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), started), g_calls.end())
                        << started;
                }
                w.DestroyImmediate(woken);
            }
            // Takes the sleeping original with it; both rounds and all cases share one world, so
            // nothing should stay behind for the next.
            if (holder) w.DestroyImmediate(holder);
            g_calls.clear();
        }
    }
}

TEST_F(LifecycleTest, DisabledComponentGetsNoFrameCallbacksAndStartsOnlyWhenEnabled) {
    auto* o = h.World().CreateObject("o");
    auto* r = o->AddComponent<Recorder>();
    // Disabling acts at once, before the first frame, so the two steps bring neither Start nor
    // Update.
    r->SetEnabled(false);
    h.Step(2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.OnDisable"}));
    g_calls.clear();
    // Awake is not repeated on enabling again; the Start that was held back follows in the next
    // frame, ahead of FixedUpdate.
    r->SetEnabled(true);
    h.Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.OnEnable", "r.Start", "r.FixedUpdate",
                                                 "r.Update", "r.LateUpdate"}));
}

}  // namespace
