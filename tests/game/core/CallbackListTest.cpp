// Callback identity (same owner and same handler) and the callback list's rules: removal of the
// last-added equal entry, dispatch over the list as it stood, a failing callback ends the
// dispatch, and no call into a component destroyed during the dispatch.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/core/Callback.h"
#include "game/core/CallbackList.h"
#include "tests/game/core/CoreTest.h"

namespace {

using game::Callback;
using game::CallbackList;

class CallbackListTest : public core_test::CoreTest {};

struct Recorder {
    void A() { log->push_back(name + ".A"); }
    void B() { log->push_back(name + ".B"); }
    void Value(int v) { log->push_back(name + "=" + std::to_string(v)); }
    std::string name;
    std::vector<std::string>* log;
};

void FreeHandler() {}
void OtherFreeHandler() {}

TEST_F(CallbackListTest, EqualMeansSameOwnerAndSameHandler) {
    std::vector<std::string> log;
    Recorder x{"x", &log}, y{"y", &log};
    const int keyA = 0, keyB = 0;
    auto fn = [] {};
    Callback<> lambda(fn);
    struct Case {
        const char* what;
        Callback<> a, b;
        bool equal;
    } cases[] = {
        {"same object and method, built twice", {&x, &Recorder::A}, {&x, &Recorder::A}, true},
        {"other object", {&x, &Recorder::A}, {&y, &Recorder::A}, false},
        {"other method", {&x, &Recorder::A}, {&x, &Recorder::B}, false},
        {"copies of one callable", lambda, lambda, true},
        {"one callable converted twice", Callback<>(fn), Callback<>(fn), false},
        {"same free function", {&FreeHandler}, {&FreeHandler}, true},
        {"other free function", {&FreeHandler}, {&OtherFreeHandler}, false},
        {"same key", Callback<>::Keyed(&x, &keyA, fn), Callback<>::Keyed(&x, &keyA, [] {}), true},
        {"other key", Callback<>::Keyed(&x, &keyA, fn), Callback<>::Keyed(&x, &keyB, fn), false},
        {"key of another owner", Callback<>::Keyed(&x, &keyA, fn), Callback<>::Keyed(&y, &keyA, fn),
         false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.a == c.b, c.equal) << c.what;
}

TEST_F(CallbackListTest, RemoveDeletesTheLastAddedEqualEntry) {
    std::vector<std::string> log;
    Recorder x{"x", &log}, y{"y", &log};
    CallbackList<> list;
    list.Add({&x, &Recorder::A});
    list.Add({&y, &Recorder::A});
    list.Add({&x, &Recorder::A});
    list.Remove({&x, &Recorder::A});
    list.Remove({&y, &Recorder::B});  // not in the list
    list.Invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"x.A", "y.A"}));
}

TEST_F(CallbackListTest, PayloadReachesEveryCallbackInOrder) {
    std::vector<std::string> log;
    Recorder x{"x", &log}, y{"y", &log};
    CallbackList<int> list;
    list.Add({&x, &Recorder::Value});
    list.Add({&y, &Recorder::Value});
    list.Invoke(7);
    EXPECT_EQ(log, (std::vector<std::string>{"x=7", "y=7"}));
}

TEST_F(CallbackListTest, NestedDispatchesSeeTheirOwnSnapshots) {
    CallbackList<> list;
    std::vector<std::string> log;
    int depth = 0;
    Callback<> extra([&log] { log.push_back("extra"); });
    list.Add(Callback<>([&] {
        log.push_back("outer" + std::to_string(depth));
        if (depth++ == 0) {
            list.Add(extra);
            list.Invoke();  // sees the added callback; the outer dispatch does not
        }
    }));
    list.Invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"outer0", "outer1", "extra"}));
}

TEST_F(CallbackListTest, FailingCallbackEndsTheDispatchAndReachesTheCaller) {
    CallbackList<> list;
    int later = 0;
    list.Add(Callback<>([] { throw std::runtime_error("listener failed"); }));
    list.Add(Callback<>([&later] { ++later; }));
    EXPECT_THROW(list.Invoke(), std::runtime_error);
    EXPECT_EQ(later, 0);
}

class Victim : public engine::Component {
public:
    static inline int calls = 0;
    void Hit() { ++calls; }
};

TEST_F(CallbackListTest, ComponentDestroyedDuringADispatchIsNotCalledAnyMore) {
    Victim::calls = 0;
    engine::GameObject* target = World().CreateObject("victim");
    Victim* victim = target->AddComponent<Victim>();
    CallbackList<> list;
    list.Add(Callback<>([&] { World().DestroyImmediate(target); }));
    list.Add({victim, &Victim::Hit});
    list.Invoke();
    EXPECT_EQ(Victim::calls, 0);
}

TEST_F(CallbackListTest, WhileAliveTiesACallableToAComponent) {
    engine::GameObject* holder = World().CreateObject("holder");
    auto* owner = holder->AddComponent<Victim>();
    int calls = 0;
    Callback<> plain([&calls] { ++calls; });
    Callback<> tied = plain.WhileAlive(*owner);
    EXPECT_TRUE(tied == plain);  // same identity
    tied();
    World().DestroyImmediate(holder);
    tied();
    plain();
    EXPECT_EQ(calls, 2);
}

}  // namespace
