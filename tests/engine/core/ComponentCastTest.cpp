// ComponentCast remembers, per component type, where a component's T part lies: it must give what
// dynamic_cast gives for every layout a component can have (an interface after the Component
// part, one before it, a virtual base that sits elsewhere in each derived type, no T at all), on
// the first look-up and on the remembered ones, and GetComponent through it finds the right part.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "tests/common/Harness.h"

namespace {

struct Tagged {
    virtual ~Tagged() = default;
    std::string tag = "tagged";
};

struct Hurtable {
    virtual ~Hurtable() = default;
    virtual void Hurt() = 0;
    int hurts = 0;
};

class Plain : public engine::Component {};

// Interfaces after the Component part.
class Both : public engine::Component, public Tagged, public Hurtable {
public:
    void Hurt() override { hurts += 1; }
};

// The Component part after an interface: the Hurtable part lies before the component's start.
class Reordered : public Hurtable, public engine::Component, public Tagged {
public:
    void Hurt() override { hurts += 10; }
};

// A virtual base lies at the end of the most derived object: elsewhere in each of these two.
class Shared : public engine::Component, public virtual Tagged {
public:
    int own = 1;
};
class SharedWide : public Shared, public Hurtable {
public:
    void Hurt() override { hurts += 100; }
    double more[5] = {};
};

template <class T>
void ExpectSameAsDynamicCast(engine::Component& c, const std::string& what) {
    T* const expected = dynamic_cast<T*>(&c);
    for (int ask = 0; ask < 2; ++ask) {  // learnt, then remembered
        EXPECT_EQ(engine::ComponentCast<T>(c), expected) << what << ", ask " << ask;
        const engine::Component& constant = c;
        EXPECT_EQ(engine::ComponentCast<T>(constant), expected) << what << ", const, ask " << ask;
    }
}

TEST(ComponentCast, GivesWhatDynamicCastGivesForEveryLayout) {
    testing_support::Harness h;
    std::vector<engine::Component*> components;
    // Two objects of each type, so the remembered offset also serves a second component.
    for (int copy = 0; copy < 2; ++copy) {
        engine::GameObject* o = h.World().CreateObject("o" + std::to_string(copy));
        components.push_back(o->AddComponent<Plain>());
        components.push_back(o->AddComponent<Both>());
        components.push_back(o->AddComponent<Reordered>());
        components.push_back(o->AddComponent<Shared>());
        components.push_back(o->AddComponent<SharedWide>());
    }
    for (engine::Component* c : components) {
        const std::string what = c->Type().name;
        ExpectSameAsDynamicCast<Tagged>(*c, what);
        ExpectSameAsDynamicCast<Hurtable>(*c, what);
        ExpectSameAsDynamicCast<Plain>(*c, what);
        ExpectSameAsDynamicCast<Both>(*c, what);
        ExpectSameAsDynamicCast<Shared>(*c, what);
        ExpectSameAsDynamicCast<engine::Component>(*c, what);
    }
    // The parts found are the live ones: their members and virtual calls are the component's.
    engine::GameObject* o = h.World().CreateObject("lookups");
    o->AddComponent<Plain>();
    auto* reordered = o->AddComponent<Reordered>();
    auto* wide = o->AddComponent<SharedWide>();
    o->GetComponent<Hurtable>()->Hurt();
    EXPECT_EQ(reordered->hurts, 10);
    std::vector<Hurtable*> all = o->GetComponents<Hurtable>();
    ASSERT_EQ(all.size(), 2u);
    all[1]->Hurt();
    EXPECT_EQ(wide->hurts, 100);
    wide->tag = "wide";
    EXPECT_EQ(o->GetComponents<Tagged>().back()->tag, "wide");
}

TEST(ComponentCast, AComponentNotAttachedYetIsCastByItsType) {
    SharedWide loose;  // no object, no component type yet: the cast falls back on dynamic_cast
    EXPECT_EQ(engine::ComponentCast<Tagged>(loose), dynamic_cast<Tagged*>(&loose));
    EXPECT_EQ(engine::ComponentCast<Both>(loose), nullptr);
}

}  // namespace
