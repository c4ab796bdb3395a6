// Contact begin/end sequences: overlap and separation, trigger versus collision, and the ends
// caused by disabling a collider, deactivating or destroying its object, also from inside a
// contact callback.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/ContactListener.h"
#include "engine/physics/Physics2D.h"
#include "engine/scene/ObjectTreeReader.h"
#include "tests/common/Harness.h"

namespace {

using engine::BoxCollider2D;
using engine::Contact2D;
using engine::GameObject;

std::vector<std::string> g_log;

// Logs "<label> <callback> <other tag>[ gone]" and runs an optional action on a begin.
class Probe : public engine::Component, public engine::ContactListener {
public:
    std::string label;
    std::function<void(const Contact2D&)> onBegin;

    void OnTriggerEnter2D(const Contact2D& c) override { Note("TriggerEnter", c, true); }
    void OnTriggerExit2D(const Contact2D& c) override { Note("TriggerExit", c, false); }
    void OnCollisionEnter2D(const Contact2D& c) override { Note("CollisionEnter", c, true); }
    void OnCollisionExit2D(const Contact2D& c) override { Note("CollisionExit", c, false); }

private:
    void Note(const char* what, const Contact2D& c, bool begin) {
        g_log.push_back(label + " " + what + " " + std::string(c.otherTag) +
                        (c.Other() ? "" : " gone"));
        if (begin && onBegin) onBegin(c);
    }
};

class Silent : public engine::Component {};  // no listener: hears nothing

class ContactTest : public ::testing::Test {
protected:
    void SetUp() override { g_log.clear(); }

    // A 1×1 box at x named and tagged `name`, with a probe labelled `name`.
    GameObject* Box(const std::string& name, float x, bool trigger = false) {
        GameObject* o = h.World().CreateObject(name);
        o->SetTag(name);
        o->SetLocalPosition({x, 0, 0});
        o->AddComponent<BoxCollider2D>()->isTrigger = trigger;
        o->AddComponent<Probe>()->label = name;
        return o;
    }
    Probe* ProbeOf(GameObject* o) { return o->GetComponent<Probe>(); }

    testing_support::Harness h{0.02};  // one physics step per frame
};

TEST_F(ContactTest, OverlapBeginsOnceAndSeparationEndsOnce) {
    Box("A", 0);
    GameObject* b = Box("B", 5);
    h.Step();
    EXPECT_TRUE(g_log.empty());
    b->SetLocalPosition({0.5f, 0, 0});
    h.Step(3);  // three steps in contact: one begin
    EXPECT_EQ(g_log, (std::vector<std::string>{"A CollisionEnter B", "B CollisionEnter A"}));
    g_log.clear();
    b->SetLocalPosition({1.0f, 0, 0});  // edges touching: no longer overlapping
    h.Step(2);
    EXPECT_EQ(g_log, (std::vector<std::string>{"A CollisionExit B", "B CollisionExit A"}));
    EXPECT_EQ(engine::Physics2D::Of(h.World()).ContactCount(), 0u);
}

TEST_F(ContactTest, ATriggerOnEitherSideMakesATriggerContact) {
    struct Case {
        bool aTrigger, bTrigger;
        const char* begin;
    };
    for (const Case& c : {Case{false, false, "CollisionEnter"}, Case{true, false, "TriggerEnter"},
                          Case{false, true, "TriggerEnter"}, Case{true, true, "TriggerEnter"}}) {
        g_log.clear();
        GameObject* a = Box("A", 0, c.aTrigger);
        GameObject* b = Box("B", 0.2f, c.bTrigger);
        h.Step();
        std::sort(g_log.begin(), g_log.end());  // which side goes first is not the point here
        EXPECT_EQ(g_log, (std::vector<std::string>{std::string("A ") + c.begin + " B",
                                                   std::string("B ") + c.begin + " A"}));
        h.World().DestroyImmediate(a);
        h.World().DestroyImmediate(b);
        h.Step();
    }
}

TEST_F(ContactTest, EveryListenerComponentOfBothObjectsHearsIt) {
    GameObject* a = Box("A", 0);
    a->AddComponent<Silent>();
    a->AddComponent<Probe>()->label = "A2";
    Box("B", 0.5f);
    h.Step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"A CollisionEnter B", "A2 CollisionEnter B",
                                               "B CollisionEnter A"}));
}

TEST_F(ContactTest, DisablingDeactivatingOrDestroyingEndsTheContact) {
    struct Case {
        const char* name;
        std::function<void(engine::World&, GameObject*)> cut;
        std::vector<std::string> expected;  // what follows the two begins
    };
    const std::vector<Case> cases = {
        {"collider disabled",
         [](engine::World&, GameObject* b) { b->GetComponent<BoxCollider2D>()->SetEnabled(false); },
         {"A CollisionExit B", "B CollisionExit A"}},
        {"object deactivated",
         [](engine::World&, GameObject* b) { b->SetActive(false); },
         {"A CollisionExit B", "B CollisionExit A"}},
        {"parent deactivated",
         [](engine::World&, GameObject* b) { b->Parent()->SetActive(false); },
         {"A CollisionExit B", "B CollisionExit A"}},
        {"destroyed at the end of the frame",
         [](engine::World& w, GameObject* b) { w.Destroy(b); },
         {"A CollisionExit B gone"}},
        {"destroyed at once",
         [](engine::World& w, GameObject* b) { w.DestroyImmediate(b); },
         {"A CollisionExit B gone"}},
        {"collider component destroyed",
         [](engine::World& w, GameObject* b) {
             w.DestroyImmediate(b->GetComponent<BoxCollider2D>());
         },
         {"A CollisionExit B", "B CollisionExit A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_log.clear();
        GameObject* holder = h.World().CreateObject("holder");
        GameObject* a = Box("A", 0);
        GameObject* b = Box("B", 0.5f);
        b->SetParent(holder);
        h.Step();
        ASSERT_EQ(g_log.size(), 2u);
        c.cut(h.World(), b);
        h.Step(3);
        std::vector<std::string> expected = {"A CollisionEnter B", "B CollisionEnter A"};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(g_log, expected);
        h.World().DestroyImmediate(a);
        h.World().DestroyImmediate(holder);
        h.Step();
    }
}

TEST_F(ContactTest, ReEnablingAColliderBeginsANewContact) {
    Box("A", 0);
    GameObject* b = Box("B", 0.5f);
    h.Step();
    auto* collider = b->GetComponent<BoxCollider2D>();
    collider->SetEnabled(false);
    collider->SetEnabled(true);  // within one frame: an end, then a new begin
    h.Step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"A CollisionEnter B", "B CollisionEnter A",
                                               "A CollisionExit B", "B CollisionExit A",
                                               "A CollisionEnter B", "B CollisionEnter A"}));
}

TEST_F(ContactTest, SwitchingToTriggerEndsTheCollisionAndBeginsATriggerContact) {
    Box("A", 0);
    GameObject* b = Box("B", 0.5f);
    h.Step();
    g_log.clear();
    b->GetComponent<BoxCollider2D>()->isTrigger = true;
    h.Step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"A CollisionExit B", "B CollisionExit A",
                                               "A TriggerEnter B", "B TriggerEnter A"}));
}

// Two zombies reach an armed mine in the same step. The mine (created first, so its side of each
// contact is served first) switches the first zombie's collider off and deactivates itself in its
// callback: that zombie still hears the begin and both hear the end, while the second contact,
// whose begin had not gone out yet, is dropped without a begin or an end.
TEST_F(ContactTest, ACallbackThatSwitchesObjectsOffDropsTheContactsStillToBegin) {
    GameObject* mine = Box("Mine", 0);
    Box("Z1", 0.3f);
    Box("Z2", -0.3f);
    ProbeOf(mine)->onBegin = [mine](const Contact2D& c) {
        c.Other()->GetComponent<BoxCollider2D>()->SetEnabled(false);
        mine->SetActive(false);
    };
    h.Step(3);
    EXPECT_EQ(g_log, (std::vector<std::string>{"Mine CollisionEnter Z1", "Z1 CollisionEnter Mine",
                                               "Mine CollisionExit Z1", "Z1 CollisionExit Mine"}));
    EXPECT_EQ(engine::Physics2D::Of(h.World()).ContactCount(), 0u);
}

// A bullet that hits a zombie goes back to its pool from its own begin: whichever of the two was
// created first (and so is served first), the zombie hears the hit, and both hear the end once.
TEST_F(ContactTest, ABulletSwitchingItselfOffInItsBeginIsStillHeardByTheZombie) {
    struct Case {
        const char* name;
        bool bulletFirst;
        bool deactivateObject;  // back to the pool; otherwise only the collider is switched off
    };
    for (const Case& c : {Case{"bullet first, collider off", true, false},
                          Case{"zombie first, collider off", false, false},
                          Case{"bullet first, object off", true, true},
                          Case{"zombie first, object off", false, true}}) {
        SCOPED_TRACE(c.name);
        g_log.clear();
        GameObject* zombie = c.bulletFirst ? nullptr : Box("Zombie", 0.5f);
        GameObject* bullet = Box("Bullet", 0, true);
        if (c.bulletFirst) zombie = Box("Zombie", 0.5f);
        ProbeOf(bullet)->onBegin = [bullet, &c](const Contact2D&) {
            if (c.deactivateObject) {
                bullet->SetActive(false);
            } else {
                bullet->GetComponent<BoxCollider2D>()->SetEnabled(false);
            }
        };
        h.Step(3);
        const auto count = [](const std::string& line) {
            return std::count(g_log.begin(), g_log.end(), line);
        };
        EXPECT_EQ(count("Zombie TriggerEnter Bullet"), 1);
        EXPECT_EQ(count("Bullet TriggerEnter Zombie"), 1);
        EXPECT_EQ(count("Zombie TriggerExit Bullet"), 1);
        EXPECT_EQ(count("Bullet TriggerExit Zombie"), 1);
        ASSERT_EQ(g_log.size(), 4u);
        EXPECT_NE(g_log[2].find("Exit"), std::string::npos) << "both begins come before the ends";
        EXPECT_EQ(engine::Physics2D::Of(h.World()).ContactCount(), 0u);
        h.World().DestroyImmediate(bullet);
        h.World().DestroyImmediate(zombie);
        h.Step();
    }
}

// The other object destroyed by a begin callback: its side never hears the begin; the end reaches
// the survivor with the other's handle empty and its tag kept.
TEST_F(ContactTest, DestroyingTheOtherObjectInABeginCallbackEndsTheContactForTheSurvivor) {
    GameObject* bullet = Box("Bullet", 0, true);
    Box("Zombie", 0.5f);
    ProbeOf(bullet)->onBegin = [this](const Contact2D& c) {
        h.World().DestroyImmediate(c.Other());
    };
    h.Step(2);
    EXPECT_EQ(g_log, (std::vector<std::string>{"Bullet TriggerEnter Zombie",
                                               "Bullet TriggerExit Zombie gone"}));
}

TEST_F(ContactTest, CollidersOfOneObjectNeverMeetAndScaleAndOffsetShapeTheBox) {
    GameObject* a = Box("A", 0);  // first box -0.5 .. 0.5
    auto* small = a->AddComponent<BoxCollider2D>();
    small->offset = {0.2f, 0};
    small->size = {0.2f, 0.2f};  // inside A's first box: 0.1 .. 0.3
    GameObject* b = Box("B", 3);
    b->GetComponent<BoxCollider2D>()->offset = {-1.8f, 0};  // 0.7 .. 1.7
    h.Step();
    EXPECT_TRUE(g_log.empty());
    a->SetLocalScale({2, 1, 1});  // A's first box -1 .. 1 reaches B; the small one 0.2 .. 0.6 not
    h.Step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"A CollisionEnter B", "B CollisionEnter A"}));
}

TEST_F(ContactTest, AFailingCallbackIsLoggedAndTheOthersStillRun) {
    engine::LogCapture cap;
    engine::Log::SetConsoleEnabled(false);
    GameObject* a = Box("A", 0);
    ProbeOf(a)->onBegin = [](const Contact2D&) { throw std::runtime_error("boom"); };
    a->AddComponent<Probe>()->label = "A2";
    Box("B", 0.5f);
    h.Step();
    engine::Log::SetConsoleEnabled(true);
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "boom"));
    EXPECT_EQ(g_log, (std::vector<std::string>{"A CollisionEnter B", "A2 CollisionEnter B",
                                               "B CollisionEnter A"}));
}

TEST_F(ContactTest, CopiesOfACollidingObjectMakeTheirOwnContacts) {
    GameObject* original = Box("A", 0);
    Box("B", 0.5f);
    h.Step();
    g_log.clear();
    GameObject* copy = h.World().Instantiate(*original);
    ProbeOf(copy)->label = "A copy";
    h.Step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"A CollisionEnter A", "A copy CollisionEnter A",
                                               "B CollisionEnter A", "A copy CollisionEnter B"}));
    EXPECT_EQ(engine::Physics2D::Of(h.World()).ContactCount(), 3u);
}

TEST_F(ContactTest, ColliderFieldsComeFromFilesAndGravityDefaultsTo981) {
    engine::RegisterPhysicsTypes();
    GameObject* holder = h.World().CreateTemplateRoot("templates");
    const auto result = engine::ObjectTreeReader::Read(h.World(), R"(<template>
        <object name="Mower" tag="Mower" position="0 0 0">
          <component type="BoxCollider2D" offset="0.5 0.25" size="2 0.5" isTrigger="true"/>
        </object></template>)",
                                                       "mower.xml", *holder);
    ASSERT_EQ(result.errors, 0);
    ASSERT_EQ(result.roots.size(), 1u);
    const auto* c = result.roots[0]->GetComponent<BoxCollider2D>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->offset, (engine::Vec2{0.5f, 0.25f}));
    EXPECT_EQ(c->size, (engine::Vec2{2, 0.5f}));
    EXPECT_TRUE(c->isTrigger);
    EXPECT_FALSE(c->InPhysics());  // templates never take part

    const engine::Vec2 g = engine::Physics2D::Of(h.World()).Gravity();
    EXPECT_FLOAT_EQ(std::sqrt(g.x * g.x + g.y * g.y), 9.81f);
    EXPECT_LT(g.y, 0.0f);
}

}  // namespace
