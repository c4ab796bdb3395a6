// Component lifecycle order: creation, enabling, the first frame, activation later, and objects
// created during a frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "tests/common/Harness.h"

namespace {

std::vector<std::string> g_calls;

class Recorder : public engine::Component {
public:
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
    bool spawned = false;
    void Update() override {
        if (spawned) return;
        spawned = true;
        GetWorld().CreateObject("late")->AddComponent<Recorder>("late");
    }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    testing_support::Harness h{0.02};  // one physics step per frame
};

TEST_F(LifecycleTest, FullOrderOverTwoFramesAndDestruction) {
    auto* o = h.World().CreateObject("o");
    o->AddComponent<Recorder>();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    h.Step();
    h.Step();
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
    o->AddComponent<Recorder>();
    h.Step(3);
    EXPECT_TRUE(g_calls.empty());
    o->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    h.Step();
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
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveSelf());
    parent->SetActive(true);
    EXPECT_TRUE(child->ActiveInHierarchy());
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsNextFrame) {
    h.World().CreateObject("spawner")->AddComponent<Spawner>();
    h.Step();  // spawner starts and creates "late" during Update
    EXPECT_EQ(g_calls, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    h.Step();
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"late.Awake", "late.OnEnable", "late.Start",
                                        "late.FixedUpdate", "late.Update", "late.LateUpdate"}));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoFrameCallbacksAndStartsOnlyWhenEnabled) {
    auto* o = h.World().CreateObject("o");
    auto* r = o->AddComponent<Recorder>();
    r->SetEnabled(false);
    h.Step(2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.OnDisable"}));
    g_calls.clear();
    r->SetEnabled(true);
    h.Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.OnEnable", "r.Start", "r.FixedUpdate",
                                                 "r.Update", "r.LateUpdate"}));
}

}  // namespace
