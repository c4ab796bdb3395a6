// Process-wide managers: lazy creation with creation chains and failing constructors, the
// self-creating scene components, the hand-placed registered component, and the update hub.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/core/BaseManager.h"
#include "game/core/EventCenter.h"
#include "game/core/MonoMgr.h"
#include "game/core/SingletonMono.h"
#include "tests/game/core/CoreTest.h"

namespace {

using game::Callback;

// Covers the kinds of process-wide object the game uses: managers built on first access, a
// component that creates its own persistent object, and a hand-placed component that registers
// itself. Small local managers record constructions, failures and destructions in static counters,
// which outlive the instances, so tests set the counters they check before use. The update hub
// tests run once for each of its three callback lists, and a last test checks when those lists run
// within a frame.
class ManagerTest : public core_test::CoreTest {};

class Leaf : public game::BaseManager<Leaf> {
public:
    static inline int created = 0;
    static inline int destroyed = 0;
    ~Leaf() { ++destroyed; }

private:
    // The constructor is private, so only the base class can build the manager, and the friend
    // declaration is what lets it. Each manager below follows the same pattern.
    friend class game::BaseManager<Leaf>;
    Leaf() { ++created; }
};

// Asks for another manager in its constructor, as the UI manager asks for the resource manager.
class Chained : public game::BaseManager<Chained> {
public:
    static inline int created = 0;
    Leaf* leaf = nullptr;

private:
    friend class game::BaseManager<Chained>;
    // Leaf is created while Chained is still being constructed, so building one manager must not
    // block access to another from the same thread.
    Chained() : leaf(&Leaf::Instance()) { ++created; }
};

// Fails while failuresLeft > 0, as a manager that reads a missing file.
class Flaky : public game::BaseManager<Flaky> {
public:
    static inline int attempts = 0;
    static inline int failuresLeft = 0;
    static bool Exists() { return !InstanceIsNull(); }

private:
    friend class game::BaseManager<Flaky>;
    Flaky() {
        // Counted before the throw, so that failed constructions are included: two failures and
        // one success make 3 attempts.
        ++attempts;
        if (failuresLeft > 0) {
            --failuresLeft;
            throw std::runtime_error("config file missing");
        }
    }
};

class SelfAsking : public game::BaseManager<SelfAsking> {
    friend class game::BaseManager<SelfAsking>;
    // Asks for the instance while it is being built. The base has to notice this and throw
    // std::logic_error; otherwise the call would recurse without end or wait for itself.
    SelfAsking() { SelfAsking::Instance(); }
};

class Slow : public game::BaseManager<Slow> {
public:
    // Atomic because several threads would run this constructor at the same time if the creation
    // guard failed, and a plain int could then miss some of them.
    static inline std::atomic<int> created{0};

private:
    friend class game::BaseManager<Slow>;
    Slow() {
        ++created;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // widens the race window
    }
};

TEST_F(ManagerTest, ManagerIsCreatedOnceAtFirstUse) {
    // The counter is static and may hold constructions from earlier tests. The expected 1 also
    // requires that no Leaf is left over from another test, since an existing one would be
    // returned without construction.
    Leaf::created = 0;
    Leaf& first = Leaf::Instance();
    Leaf& second = Leaf::Instance();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(Leaf::created, 1);
}

TEST_F(ManagerTest, ConstructorMayAskForOtherManagers) {
    Leaf::created = 0;
    Chained::created = 0;
    Chained& chained = Chained::Instance();
    EXPECT_EQ(chained.leaf, &Leaf::Instance());
    EXPECT_EQ(Leaf::created, 1);
    EXPECT_EQ(Chained::created, 1);
}

TEST_F(ManagerTest, FailingConstructorLeavesNoInstanceAndNextAccessRetries) {
    Flaky::attempts = 0;
    Flaky::failuresLeft = 2;
    EXPECT_THROW(Flaky::Instance(), std::runtime_error);
    EXPECT_FALSE(Flaky::Exists());
    EXPECT_THROW(Flaky::Instance(), std::runtime_error);  // the lock was released: no deadlock
    Flaky& ok = Flaky::Instance();
    EXPECT_TRUE(Flaky::Exists());
    EXPECT_EQ(&ok, &Flaky::Instance());
    EXPECT_EQ(Flaky::attempts, 3);
}

TEST_F(ManagerTest, ConstructorAskingForItsOwnManagerIsRefused) {
    EXPECT_THROW(SelfAsking::Instance(), std::logic_error);
    EXPECT_THROW(SelfAsking::Instance(), std::logic_error);  // still nothing stored
}

TEST_F(ManagerTest, ConcurrentFirstAccessCreatesOneInstance) {
    Slow::created = 0;
    std::atomic<bool> go{false};
    std::vector<Slow*> seen(8, nullptr);
    std::vector<std::thread> threads;
    // The threads wait for the flag, so they reach the first access close together instead of one
    // after another as they are started. Each takes its index by value and writes only its own
    // slot in a vector that never resizes, so no lock is needed; the joins order these writes
    // before the checks.
    for (size_t i = 0; i < seen.size(); ++i) {
        threads.emplace_back([&, i] {
            while (!go)
                std::this_thread::yield();
            seen[i] = &Slow::Instance();
        });
    }
    go = true;
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(Slow::created, 1);
    for (Slow* s : seen)
        EXPECT_EQ(s, seen[0]);
}

TEST_F(ManagerTest, ResetForTestsDestroysManagersSoTheNextAccessBuildsAFreshOne) {
    Leaf::created = 0;
    Leaf::destroyed = 0;
    // Creates a Leaf as well, through the constructor of Chained. The reset must therefore destroy
    // exactly one Leaf, and the next access builds the second, which gives created == 2.
    Chained::Instance();
    game::SingletonRegistry::ResetAllForTests();
    EXPECT_EQ(Leaf::destroyed, 1);
    Leaf::Instance();
    EXPECT_EQ(Leaf::created, 2);
}

// --- self-creating components ---

TEST_F(ManagerTest, AutoMonoLivesOnAPersistentObjectNamedAfterItsType) {
    game::MonoMgr& hub = game::MonoMgr::Instance();
    EXPECT_EQ(&hub, &game::MonoMgr::Instance());
    EXPECT_EQ(hub.Object().Name(), "MonoMgr");
    EXPECT_TRUE(hub.Object().IsPersistent());
    World().DestroySceneObjects();  // a scene unload
    // The same component must still be there: a persistent object outlasts a scene unload, and
    // with it the hub and the callbacks registered on it.
    EXPECT_EQ(game::MonoMgr::Existing(), &hub);
}

TEST_F(ManagerTest, AutoMonoWhoseObjectWasDestroyedIsRecreated) {
    engine::ObjectRef old = &game::MonoMgr::Instance().Object();
    World().Destroy(old.Get());
    // Destroy() takes effect during the frame, so a step is needed before the reference turns
    // empty. The old and new addresses are not compared, because a new object may land where the
    // old one was.
    h.Step();
    ASSERT_FALSE(old);
    game::MonoMgr& fresh = game::MonoMgr::Instance();
    EXPECT_EQ(fresh.Object().Name(), "MonoMgr");
    EXPECT_TRUE(fresh.Object().IsPersistent());
}

TEST_F(ManagerTest, AutoMonoFollowsTheCurrentWorld) {
    game::MonoMgr& first = game::MonoMgr::Instance();
    {
        // A second harness brings its own world, which becomes the current one until the end of
        // this block. A cached pointer to the first hub would then belong to the wrong world.
        testing_support::Harness other;
        game::MonoMgr& second = game::MonoMgr::Instance();
        EXPECT_NE(&first, &second);
        EXPECT_EQ(&second.GetWorld(), &other.World());
    }
    // With the inner world gone, access must lead back to the outer one. Only the world is
    // compared, so the test does not say whether the first hub is found again or a new one is
    // built.
    EXPECT_EQ(&game::MonoMgr::Instance().GetWorld(), &World());
}

// --- the hand-placed registered component ---

class Controller : public game::SingletonMono<Controller> {
public:
    void Start() override { ++starts; }
    void Listen() {
        // Registers through the component's own method instead of the event centre, which ties the
        // listener to the component's lifetime; it is removed when the component is destroyed.
        AddEventListener(game::E_EventType::E_GAME_OVER, Callback<>(this, &Controller::OnOver));
    }
    void OnOver() { ++overs; }
    int starts = 0;
    int overs = 0;
};

TEST_F(ManagerTest, SingletonMonoRegistersAtCreationAndRefusesASecond) {
    EXPECT_EQ(Controller::Instance(), nullptr);
    Controller* first = World().CreateObject("battle")->AddComponent<Controller>();
    EXPECT_EQ(Controller::Instance(), first);

    engine::GameObject* otherObject = World().CreateObject("second");
    // Held by a Ref because the duplicate is destroyed during the next step; the Ref then tests
    // false, where a raw pointer would dangle.
    engine::Ref<Controller> second = otherObject->AddComponent<Controller>();
    EXPECT_EQ(Controller::Instance(), first);
    h.Step();
    EXPECT_FALSE(second);                         // the duplicate component is gone...
    EXPECT_TRUE(engine::ObjectRef(otherObject));  // ...but not its object
    EXPECT_EQ(first->starts, 1);
    EXPECT_EQ(Controller::Instance(), first);
}

TEST_F(ManagerTest, DestroyedSingletonMonoUnregistersItselfAndItsListeners) {
    Controller* first = World().CreateObject("battle")->AddComponent<Controller>();
    first->Listen();
    World().DestroyImmediate(&first->Object());
    EXPECT_EQ(Controller::Instance(), nullptr);
    // A listener left behind would call OnOver on a destroyed component. Raising an event that
    // nobody listens to any more must not throw either.
    EXPECT_NO_THROW(game::EventCenter::Instance().EventTrigger(game::E_EventType::E_GAME_OVER));

    // Destruction has freed the slot, so this one becomes the registered instance and is not
    // treated as a duplicate.
    Controller* next = World().CreateObject("battle")->AddComponent<Controller>();
    EXPECT_EQ(Controller::Instance(), next);
}

// --- the update hub ---

struct HubList {
    const char* name;
    // The two member pointers select one list of the hub, so the same test bodies run unchanged
    // for all three. They must name the same list, or a removal would never find what was added.
    void (game::MonoMgr::*add)(const Callback<>&);
    void (game::MonoMgr::*remove)(const Callback<>&);
    // GoogleTest finds this function by argument lookup and prints the list's name in its messages
    // instead of the raw bytes of the struct.
    friend void PrintTo(const HubList& list, std::ostream* out) { *out << list.name; }
};

class HubTest : public core_test::CoreTest, public ::testing::WithParamInterface<HubList> {
protected:
    // Frame time and physics step are equal, so one h.Step() runs each list exactly once, the
    // physics list included. With 1/60 s frames the first frame would have no physics step, and
    // the counts below would fail for that list.
    HubTest() : CoreTest(0.02) {}  // one physics step per frame
    void Add(const Callback<>& c) { (hub.*GetParam().add)(c); }
    void Remove(const Callback<>& c) { (hub.*GetParam().remove)(c); }

    game::MonoMgr& hub = game::MonoMgr::Instance();
};

TEST_P(HubTest, CallbackAddedTwiceRunsTwiceAndOneRemovalLeavesOne) {
    int runs = 0;
    Callback<> count([&runs] { ++runs; });
    Add(count);
    Add(count);
    h.Step();
    EXPECT_EQ(runs, 2);
    // Removing takes out one entry, not every equal one: two entries give 2 runs, the one that
    // remains brings the count to 3, and after the second removal it stays there.
    Remove(count);
    h.Step();
    EXPECT_EQ(runs, 3);
    Remove(count);
    Remove(count);  // not in the list any more: ignored
    h.Step();
    EXPECT_EQ(runs, 3);
}

TEST_P(HubTest, DispatchRunsOverTheListAsItStoodWhenItBegan) {
    std::vector<std::string> log;
    Callback<> late([&log] { log.push_back("late"); });
    Callback<> removed([&log] { log.push_back("removed"); });
    Callback<> changer([&] {
        log.push_back("changer");
        // Both changes happen while the list is being run. The current pass still calls "removed"
        // and does not yet call "late"; the changes show only in the next frame.
        Remove(removed);
        Add(late);
    });
    Add(changer);
    Add(removed);
    h.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"changer", "removed"}));
    log.clear();
    // Without this, the changer would run again in the second frame, log itself and add "late"
    // once more.
    Remove(changer);
    h.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"late"}));
}

// One broken listener does not keep the others of its list from their frame.
TEST_P(HubTest, FailingCallbackIsReportedAndTheRestOfItsListStillRuns) {
    engine::LogCapture cap;
    // Keeps the expected error off the console of the test run; the capture still receives it, as
    // the count below shows.
    engine::Log::SetConsoleEnabled(false);
    int before = 0, after = 0;
    bool thrown = false;
    Add(Callback<>([&before] { ++before; }));
    Add(Callback<>([&thrown] {
        // Throws on the first call only, so the second frame shows the list running normally, with
        // the once-failing callback still registered.
        if (!std::exchange(thrown, true)) throw std::runtime_error("hub callback broke");
    }));
    Add(Callback<>([&after] { ++after; }));
    h.Step();
    engine::Log::SetConsoleEnabled(true);
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(cap.Count(engine::LogLevel::Error, "hub callback broke"), 1);
    EXPECT_FALSE(h.World().Failed());  // a std::exception is logged, and the game goes on
    h.Step();
    EXPECT_EQ(before, 2);
    EXPECT_EQ(after, 2);
}

// The generator at the end turns each list's name into part of the test name, so the names must be
// unique and contain only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Lists, HubTest,
    ::testing::Values(HubList{"PerFrame", &game::MonoMgr::AddUpdateListener,
                              &game::MonoMgr::RemoveUpdateListener},
                      HubList{"PhysicsStep", &game::MonoMgr::AddFixedUpdateListener,
                              &game::MonoMgr::RemoveFixedUpdateListener},
                      HubList{"AfterFrame", &game::MonoMgr::AddLateUpdateListener,
                              &game::MonoMgr::RemoveLateUpdateListener}),
    [](const ::testing::TestParamInfo<HubList>& info) { return std::string(info.param.name); });

// Records the frame of its last Update; created after the hub, so it updates after the hub does.
class UpdateProbe : public engine::Component {
public:
    void Update() override { lastFrame = GetWorld().Time().frameCount; }
    uint64_t lastFrame = 0;
};

TEST_F(ManagerTest, HubListsRunInTheirEnginePhases) {
    game::MonoMgr& hub = game::MonoMgr::Instance();
    auto* probe = World().CreateObject("probe")->AddComponent<UpdateProbe>();
    std::vector<std::string> log;
    // Kept as a reference so that the callbacks read the time of the frame they run in, not a copy
    // taken before the first step.
    const engine::FrameTime& time = World().Time();
    hub.AddUpdateListener(
        Callback<>([&] { log.push_back(time.inFixedStep ? "update in step" : "update"); }));
    hub.AddFixedUpdateListener(
        Callback<>([&] { log.push_back(time.inFixedStep ? "step" : "step outside"); }));
    // The probe has stored the current frame number only if its Update has already run. "late"
    // thus shows that this list waits for all updates, even those of components created after the
    // hub.
    hub.AddLateUpdateListener(Callback<>([&] {
        log.push_back(probe->lastFrame == time.frameCount ? "late" : "late before update");
    }));
    h.Step(2);  // 1/60 s frames, 0.02 s physics steps: the second frame has one step
    // After one frame 0.0167 s have passed, less than a step of 0.02 s. After two it is 0.0333 s,
    // enough for one step, which runs before that frame's update.
    EXPECT_EQ(log, (std::vector<std::string>{"update", "late", "step", "update", "late"}));
}

}  // namespace
