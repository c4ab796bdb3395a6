// The event bus: delivery by payload kind (exact type first, then "any" boxed), the mismatch
// errors, order and dispatch snapshots, re-entrant raising, and components that listen through
// BaseEventMono.
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "game/core/BaseEventMono.h"
#include "game/core/EventCenter.h"
#include "tests/game/core/CoreTest.h"

namespace {

using game::Callback;
using game::E_EventType;
using game::EventCenter;

class EventCenterTest : public core_test::CoreTest {
protected:
    EventCenter& bus = EventCenter::Instance();
};

TEST_F(EventCenterTest, EnumerationValuesAreStable) {
    EXPECT_EQ(static_cast<int>(E_EventType::E_SceneLoadChange), 0);
    EXPECT_EQ(static_cast<int>(E_EventType::E_START_GAME), 6);
    EXPECT_EQ(static_cast<int>(E_EventType::E_PUT_PLANT_MAP), 14);
    EXPECT_EQ(static_cast<int>(E_EventType::E_GAME_OVER), 22);
    EXPECT_EQ(static_cast<int>(E_EventType::E_PLAYER_RENAME), 25);
    EXPECT_EQ(game::EventName(E_EventType::E_MAP_ZOMBIES_DEAD), "E_MAP_ZOMBIES_DEAD");
}

TEST_F(EventCenterTest, EventRaisedWhileNobodyListensIsLost) {
    int calls = 0;
    EXPECT_NO_THROW(bus.EventTrigger(E_EventType::E_GAME_BEGIN));
    EXPECT_NO_THROW(bus.EventTrigger(E_EventType::E_SELECT_CARD, 3));
    bus.AddEventListener(E_EventType::E_GAME_BEGIN, Callback<>([&calls] { ++calls; }));
    EXPECT_EQ(calls, 0);
    bus.EventTrigger(E_EventType::E_GAME_BEGIN);
    EXPECT_EQ(calls, 1);
}

TEST_F(EventCenterTest, ExactKindIsDeliveredAsIs) {
    std::vector<int> got;
    bus.AddEventListener<int>(E_EventType::E_SUN_FLY_END,
                              Callback<int>([&got](int v) { got.push_back(v); }));
    bus.EventTrigger(E_EventType::E_SUN_FLY_END, 25);
    EXPECT_EQ(got, std::vector<int>{25});
}

// What other parts raise to components that listen with "any".
struct BoxedCase {
    const char* what;
    std::function<void(EventCenter&)> raise;
    std::function<bool(const std::any&)> unboxesRight;
};

TEST_F(EventCenterTest, AnyListenerReceivesWhatOthersRaiseBoxed) {
    const BoxedCase cases[] = {
        {"int plant id", [](EventCenter& b) { b.EventTrigger(E_EventType::E_SELECT_CARD, 1002); },
         [](const std::any& v) { return std::any_cast<int>(v) == 1002; }},
        {"bool visibility",
         [](EventCenter& b) { b.EventTrigger(E_EventType::E_SELECT_CARD, true); },
         [](const std::any& v) { return std::any_cast<bool>(v); }},
        {"string name",
         [](EventCenter& b) { b.EventTrigger(E_EventType::E_SELECT_CARD, std::string("小明")); },
         [](const std::any& v) { return std::any_cast<std::string>(v) == "小明"; }},
        {"3D vector position",
         [](EventCenter& b) {
             b.EventTrigger(E_EventType::E_SELECT_CARD, engine::Vec3{1.5f, -2.0f, 0.0f});
         },
         [](const std::any& v) {
             return std::any_cast<engine::Vec3>(v) == engine::Vec3{1.5f, -2.0f, 0.0f};
         }},
    };
    std::vector<std::any> got;
    bus.AddEventListener<std::any>(E_EventType::E_SELECT_CARD,
                                   Callback<std::any>([&got](std::any v) { got.push_back(v); }));
    for (const BoxedCase& c : cases) {
        got.clear();
        c.raise(bus);
        ASSERT_EQ(got.size(), 1u) << c.what;
        EXPECT_TRUE(c.unboxesRight(got[0])) << c.what;
    }
}

// Calls of the wrong kind against lists of a fixed kind.
struct MismatchCase {
    const char* what;
    std::function<void(EventCenter&)> call;
};

TEST_F(EventCenterTest, CallsOfTheWrongKindFailInTheCallerAndChangeNothing) {
    int intCalls = 0, plainCalls = 0;
    Callback<int> intListener([&intCalls](int) { ++intCalls; });
    Callback<> plainListener([&plainCalls] { ++plainCalls; });
    bus.AddEventListener<int>(E_EventType::E_SUN_NUM_UPDATE, intListener);
    bus.AddEventListener(E_EventType::E_GAME_OVER, plainListener);

    const MismatchCase cases[] = {
        {"float raised to an int list",
         [](EventCenter& b) { b.EventTrigger(E_EventType::E_SUN_NUM_UPDATE, 1.5f); }},
        {"no payload raised to an int list",
         [](EventCenter& b) { b.EventTrigger(E_EventType::E_SUN_NUM_UPDATE); }},
        {"payload raised to a no-payload list",
         [](EventCenter& b) { b.EventTrigger(E_EventType::E_GAME_OVER, 1); }},
        {"no-payload listener on an int list",
         [](EventCenter& b) {
             b.AddEventListener(E_EventType::E_SUN_NUM_UPDATE, Callback<>([] {}));
         }},
        {"any listener on an int list",
         [](EventCenter& b) {
             b.AddEventListener<std::any>(E_EventType::E_SUN_NUM_UPDATE,
                                          Callback<std::any>([](std::any) {}));
         }},
        {"int listener on a no-payload list",
         [](EventCenter& b) {
             b.AddEventListener<int>(E_EventType::E_GAME_OVER, Callback<int>([](int) {}));
         }},
        {"removing with another kind",
         [](EventCenter& b) {
             b.RemoveEventListener<float>(E_EventType::E_SUN_NUM_UPDATE,
                                          Callback<float>([](float) {}));
         }},
    };
    for (const MismatchCase& c : cases) {
        EXPECT_THROW(c.call(bus), std::logic_error) << c.what;
    }
    EXPECT_EQ(intCalls, 0);
    EXPECT_EQ(plainCalls, 0);
    // Both lists still hold exactly their one listener.
    bus.EventTrigger(E_EventType::E_SUN_NUM_UPDATE, 5);
    bus.EventTrigger(E_EventType::E_GAME_OVER);
    EXPECT_EQ(intCalls, 1);
    EXPECT_EQ(plainCalls, 1);
}

TEST_F(EventCenterTest, ListenersRunInRegistrationOrderAndTwiceWhenRegisteredTwice) {
    std::vector<std::string> log;
    Callback<> a([&log] { log.push_back("a"); });
    Callback<> b([&log] { log.push_back("b"); });
    bus.AddEventListener(E_EventType::E_DROP_CARD, a);
    bus.AddEventListener(E_EventType::E_DROP_CARD, b);
    bus.AddEventListener(E_EventType::E_DROP_CARD, a);
    bus.EventTrigger(E_EventType::E_DROP_CARD);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "a"}));
}

TEST_F(EventCenterTest, ListenerRemovedDuringADispatchStillRunsInIt) {
    std::vector<std::string> log;
    Callback<> second([&log] { log.push_back("second"); });
    Callback<> added([&log] { log.push_back("added"); });
    Callback<> first([&] {
        log.push_back("first");
        bus.RemoveEventListener(E_EventType::E_GAME_OVER, second);
        bus.AddEventListener(E_EventType::E_GAME_OVER, added);
    });
    bus.AddEventListener(E_EventType::E_GAME_OVER, first);
    bus.AddEventListener(E_EventType::E_GAME_OVER, second);
    bus.EventTrigger(E_EventType::E_GAME_OVER);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
    log.clear();
    bus.RemoveEventListener(E_EventType::E_GAME_OVER, first);
    bus.EventTrigger(E_EventType::E_GAME_OVER);
    EXPECT_EQ(log, (std::vector<std::string>{"added"}));
}

TEST_F(EventCenterTest, RaisingIsReentrant) {
    std::vector<std::string> log;
    bus.AddEventListener<int>(E_EventType::E_PUT_PLANT_MAP, Callback<int>([&](int id) {
                                  log.push_back("put " + std::to_string(id));
                                  bus.EventTrigger(E_EventType::E_SUN_NUM_UPDATE, 50);
                              }));
    bus.AddEventListener<int>(E_EventType::E_PUT_PLANT_MAP,
                              Callback<int>([&](int) { log.push_back("put, second listener"); }));
    bus.AddEventListener<int>(E_EventType::E_SUN_NUM_UPDATE, Callback<int>([&](int before) {
                                  log.push_back("sun " + std::to_string(before));
                              }));
    bus.EventTrigger(E_EventType::E_PUT_PLANT_MAP, 1001);
    EXPECT_EQ(log, (std::vector<std::string>{"put 1001", "sun 50", "put, second listener"}));
}

TEST_F(EventCenterTest, FailingListenerEndsTheDispatchAndReachesTheRaiser) {
    int later = 0;
    bus.AddEventListener(E_EventType::E_GAME_OVER,
                         Callback<>([] { throw std::runtime_error("listener failed"); }));
    bus.AddEventListener(E_EventType::E_GAME_OVER, Callback<>([&later] { ++later; }));
    EXPECT_THROW(bus.EventTrigger(E_EventType::E_GAME_OVER), std::runtime_error);
    EXPECT_EQ(later, 0);
}

TEST_F(EventCenterTest, EmptiedListKeepsItsKindAndAcceptsNewListeners) {
    int calls = 0;
    Callback<int> listener([&calls](int) { ++calls; });
    bus.AddEventListener<int>(E_EventType::E_SELECT_STAGE, listener);
    bus.RemoveEventListener<int>(E_EventType::E_SELECT_STAGE, listener);
    bus.EventTrigger(E_EventType::E_SELECT_STAGE, 2);
    EXPECT_EQ(calls, 0);
    EXPECT_THROW(bus.AddEventListener(E_EventType::E_SELECT_STAGE, Callback<>([] {})),
                 std::logic_error);
    bus.AddEventListener<int>(E_EventType::E_SELECT_STAGE, listener);
    bus.EventTrigger(E_EventType::E_SELECT_STAGE, 2);
    EXPECT_EQ(calls, 1);
}

TEST_F(EventCenterTest, ClearDropsListsSoAnEventMayTakeAnotherKind) {
    bus.AddEventListener<int>(E_EventType::E_SELECT_STAGE, Callback<int>([](int) {}));
    bus.AddEventListener(E_EventType::E_GAME_OVER, Callback<>([] {}));
    bus.Clear(E_EventType::E_SELECT_STAGE);
    EXPECT_NO_THROW(bus.AddEventListener(E_EventType::E_SELECT_STAGE, Callback<>([] {})));
    EXPECT_THROW(bus.EventTrigger(E_EventType::E_GAME_OVER, 1), std::logic_error);
    bus.Clear();
    EXPECT_NO_THROW(bus.EventTrigger(E_EventType::E_GAME_OVER, 1));
}

// --- components listening through BaseEventMono ---

class Listener : public game::BaseEventMono {
public:
    void ListenGameOver() {
        AddEventListener(E_EventType::E_GAME_OVER, Callback<>(this, &Listener::OnGameOver));
    }
    void ListenSelect() {
        AddEventListener(E_EventType::E_SELECT_CARD, Callback<std::any>([this](std::any id) {
                             selected.push_back(std::any_cast<int>(id));
                         }));
    }
    void OnGameOver() { ++overs; }
    int overs = 0;
    std::vector<int> selected;
};

TEST_F(EventCenterTest, DestroyedComponentIsNoLongerCalledAndOthersStillAre) {
    auto* doomed = World().CreateObject("zombie")->AddComponent<Listener>();
    auto* survivor = World().CreateObject("camera")->AddComponent<Listener>();
    for (Listener* l : {doomed, survivor}) {
        l->ListenGameOver();
        l->ListenSelect();
    }
    engine::Ref<Listener> doomedRef = doomed;
    World().Destroy(&doomed->Object());
    h.Step();
    ASSERT_FALSE(doomedRef);
    bus.EventTrigger(E_EventType::E_GAME_OVER);
    bus.EventTrigger(E_EventType::E_SELECT_CARD, 1003);
    EXPECT_EQ(survivor->overs, 1);
    EXPECT_EQ(survivor->selected, std::vector<int>{1003});
}

TEST_F(EventCenterTest, SecondRegistrationOfAnEventByOneComponentIsRefused) {
    auto* listener = World().CreateObject("card")->AddComponent<Listener>();
    listener->ListenGameOver();
    EXPECT_THROW(listener->ListenGameOver(), std::invalid_argument);
    bus.EventTrigger(E_EventType::E_GAME_OVER);
    EXPECT_EQ(listener->overs, 1);  // the first registration stands, and only once
}

TEST_F(EventCenterTest, CopyOfAListeningComponentLeavesTheOriginalRegistered) {
    auto* original = World().CreateObject("card")->AddComponent<Listener>();
    original->ListenGameOver();
    engine::GameObject* copy = World().Instantiate(original->Object());
    World().DestroyImmediate(copy);
    bus.EventTrigger(E_EventType::E_GAME_OVER);
    EXPECT_EQ(original->overs, 1);
}

}  // namespace
