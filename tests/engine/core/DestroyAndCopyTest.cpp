// Destruction timing and handle liveness; deep copies with references remapped; finding
// components through the hierarchy.
#include <gtest/gtest.h>

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "tests/common/Harness.h"

namespace {

// Exercises how a world destroys objects, copies object trees and searches its hierarchy. A test
// builds a few objects in its own harness, changes them through the world and then mostly asks
// ObjectRef and Ref handles what is left, since a raw pointer cannot tell whether its object still
// lives. Delayed destruction moves on only with the harness's Step, so those checks depend on its
// 0.1 s frame. Health and Linker supply the data and references to be copied, while Companion
// destroys a second object from inside its own OnDestroy.
class Health : public engine::Component {
public:
    int hp = 10;
};

class Linker : public engine::Component {
public:
    // A reference to an object, one to a component and a list of them: a copy has to remap each of
    // these forms.
    engine::ObjectRef target;
    engine::Ref<Health> health;
    std::vector<engine::ObjectRef> many;
    // Stays at -1 unless Awake finds a live health reference.
    int awakeSawHp = -1;
    void Awake() override {
        // References must already point into the copy when the copy wakes.
        if (health) awakeSawHp = health->hp;
    }
};

// The constant exists for its initialiser, which registers both types during static
// initialisation, before a test creates either of them. The field awakeSawHp is left out of the
// registration.
const bool kRegistered = [] {
    engine::RegisterComponent<Health>("TestHealth").Field("hp", &Health::hp);
    engine::RegisterComponent<Linker>("TestLinker")
        .Field("target", &Linker::target)
        .Field("health", &Linker::health)
        .Field("many", &Linker::many);
    return true;
}();

TEST(Destroy, EndOfFrameDelayedAndImmediate) {
    testing_support::Harness h(0.1);
    engine::World& w = h.World();
    auto* a = w.CreateObject("a");
    auto* b = w.CreateObject("b");
    auto* c = w.CreateObject("c");
    // Taken while all three objects are alive; after a destruction it is these handles, not the
    // raw pointers, that may be asked.
    engine::ObjectRef ra = a, rb = b, rc = c;

    w.Destroy(a);
    EXPECT_TRUE(ra) << "Destroy waits for the end of the frame";
    EXPECT_TRUE(a->IsDestroying());
    // Due at 0.35 s of game time: still there after the third step at 0.3 s, gone on the fourth,
    // which reaches 0.4 s.
    w.Destroy(b, 0.35);
    w.DestroyImmediate(c);
    EXPECT_FALSE(rc);
    h.Step();
    EXPECT_FALSE(ra);
    EXPECT_TRUE(rb);
    h.Step(2);  // 0.3 s of game time
    EXPECT_TRUE(rb);
    h.Step();  // 0.4 s
    EXPECT_FALSE(rb);
}

TEST(Destroy, DelayCountsGameTimeAndChildrenGoWithTheParent) {
    testing_support::Harness h(0.1);
    engine::World& w = h.World();
    auto* parent = w.CreateObject("p");
    auto* child = w.CreateObject("c", parent);
    auto* health = child->AddComponent<Health>();
    engine::Ref<Health> rh = health;
    engine::ObjectRef rc = child;
    w.Destroy(parent, 0.15);
    // At scale 0 ten steps add no game time, so the 0.15 s does not run down. Back at scale 1, two
    // steps reach 0.2 s and the parent goes, with the child and its Health.
    w.SetTimeScale(0.0f);
    h.Step(10);
    EXPECT_TRUE(rc) << "a delayed destroy waits for game time, which is stopped";
    w.SetTimeScale(1.0f);
    h.Step(2);
    EXPECT_FALSE(rc);
    EXPECT_FALSE(rh) << "component handles read empty with their object";
}

TEST(Destroy, ReusedSlotDoesNotReviveOldHandle) {
    testing_support::Harness h;
    auto* a = h.World().CreateObject("a");
    engine::ObjectRef old = a;
    h.World().DestroyImmediate(a);
    auto* b = h.World().CreateObject("b");  // likely takes the freed slot
    // If b did take the slot of a, a handle that knew only the slot would now come alive again and
    // point at b.
    EXPECT_FALSE(old);
    EXPECT_EQ(engine::ObjectRef(b).Get(), b);
}

// Takes another root object with it when destroyed.
class Companion : public engine::Component {
public:
    engine::ObjectRef partner;
    void OnDestroy() override {
        // The partner goes at once, nested inside this component's own destruction. An empty
        // handle ends the chain, which matters when two companions name each other.
        if (engine::GameObject* p = partner.Get()) GetWorld().DestroyImmediate(p);
    }
};

TEST(Destroy, SceneUnloadCopesWithRootsThatDestroyOtherRoots) {
    testing_support::Harness h;
    engine::World& w = h.World();
    auto* a = w.CreateObject("a");
    auto* b = w.CreateObject("b");
    auto* keeper = w.CreateObject("keeper");
    w.DontDestroyOnLoad(keeper);
    a->AddComponent<Companion>()->partner = b;  // a goes first and takes b with it
    b->AddComponent<Companion>()->partner = a;
    // While a is being unloaded, b leaves the roots too, and b's partner leads back to a. The
    // unload must cope with its roots changing under it and still leave the marked keeper alone.
    w.DestroySceneObjects();
    EXPECT_EQ(w.Roots(), (std::vector<engine::GameObject*>{keeper}));
}

TEST(Destroy, AChildDestroyingItsParentFromOnDestroy) {
    testing_support::Harness h;
    engine::World& w = h.World();
    auto* parent = w.CreateObject("parent");
    auto* child = w.CreateObject("child", parent);
    auto* grandchild = w.CreateObject("grandchild", child);
    // The parent is destroyed while its child is already halfway through its own destruction, so
    // the parent's teardown meets that child a second time. All three handles must still end up
    // empty.
    child->AddComponent<Companion>()->partner = parent;
    engine::ObjectRef rp = parent, rc = child, rg = grandchild;
    w.DestroyImmediate(child);
    EXPECT_FALSE(rp);
    EXPECT_FALSE(rc);
    EXPECT_FALSE(rg);
    EXPECT_TRUE(w.Roots().empty());
}

TEST(Instantiate, DeepCopyRemapsInternalReferencesAndKeepsExternalOnes) {
    testing_support::Harness h;
    engine::World& w = h.World();
    auto* outside = w.CreateObject("outside");
    auto* root = w.CreateObject("root");
    root->SetLocalPosition({1, 2, 0});
    auto* child = w.CreateObject("child", root);
    auto* hp = child->AddComponent<Health>();
    hp->hp = 42;
    // Awake runs inside AddComponent, before the references below are set, so the original keeps
    // awakeSawHp at -1. The 42 found in the copy can therefore only come from the copy's own
    // Awake.
    auto* link = root->AddComponent<Linker>();
    link->target = child;
    link->health = hp;
    // One entry lies inside the copied tree and one outside it, so a single list needs both
    // treatments.
    link->many = {child, outside};

    engine::GameObject* copy = w.Instantiate(*root);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, root);
    EXPECT_EQ(copy->Name(), "root");
    EXPECT_EQ(copy->LocalPosition(), (engine::Vec3{1, 2, 0}));
    ASSERT_EQ(copy->ChildCount(), 1u);
    engine::GameObject* copiedChild = copy->Child(0);
    auto* copiedLink = copy->GetComponent<Linker>();
    ASSERT_NE(copiedLink, nullptr);
    EXPECT_EQ(copiedLink->target.Get(), copiedChild);
    EXPECT_EQ(copiedLink->health.Get(), copiedChild->GetComponent<Health>());
    EXPECT_EQ(copiedLink->health->hp, 42);
    EXPECT_EQ(copiedLink->awakeSawHp, 42);
    EXPECT_EQ(copiedLink->many[0].Get(), copiedChild);
    EXPECT_EQ(copiedLink->many[1].Get(), outside) << "references leaving the tree are kept";
    EXPECT_EQ(link->target.Get(), child) << "the original is untouched";
}

TEST(Instantiate, FromTemplateStaysAsleepUntilCopied) {
    testing_support::Harness h;
    engine::World& w = h.World();
    // Sitting under a template root is enough to keep proto inactive, without a SetActive call. A
    // copy placed under an ordinary parent is active and no longer counts as a template.
    engine::GameObject* holder = w.CreateTemplateRoot("templates");
    auto* proto = w.CreateObject("Zombie", holder);
    auto* link = proto->AddComponent<Linker>();
    EXPECT_FALSE(proto->ActiveInHierarchy());
    EXPECT_TRUE(proto->IsTemplate());
    EXPECT_EQ(link->awakeSawHp, -1);
    auto* parent = w.CreateObject("field");
    auto* copy = w.Instantiate(*proto, parent);
    EXPECT_TRUE(copy->ActiveInHierarchy());
    EXPECT_EQ(copy->Parent(), parent);
    EXPECT_FALSE(copy->IsTemplate());
    // The template holder survives a scene unload.
    w.DestroySceneObjects();
    EXPECT_TRUE(engine::ObjectRef(proto));
}

TEST(Hierarchy, FindComponentsInChildrenAndParents) {
    testing_support::Harness h;
    engine::World& w = h.World();
    auto* root = w.CreateObject("root");
    auto* a = w.CreateObject("a", root);
    auto* b = w.CreateObject("b", root);
    auto* b1 = w.CreateObject("b1", b);
    auto* ha = a->AddComponent<Health>();
    auto* hb1 = b1->AddComponent<Health>();
    // The default search passes over the inactive a and goes down to b1. With true, inactive
    // objects count as well, and a comes first because it is the earlier child.
    a->SetActive(false);

    EXPECT_EQ(root->GetComponentInChildren<Health>(), hb1) << "inactive 'a' is skipped";
    EXPECT_EQ(root->GetComponentInChildren<Health>(true), ha);
    EXPECT_EQ(root->GetComponentsInChildren<Health>(true), (std::vector<Health*>{ha, hb1}));
    // The upward search begins at the object itself, so b1's own Health answers. For Linker it
    // finds nothing up to the root and gives null.
    EXPECT_EQ(b1->GetComponentInParent<Health>(), hb1);
    EXPECT_EQ(b1->GetComponentInParent<Linker>(), nullptr);
    EXPECT_EQ(root->FindChild("b/b1"), b1);
    EXPECT_EQ(root->FindChild("b/missing"), nullptr);
}

TEST(Hierarchy, ReparentingKeepsWorldPosition) {
    testing_support::Harness h;
    engine::World& w = h.World();
    auto* p = w.CreateObject("p");
    p->SetLocalPosition({5, 0, 0});
    p->SetLocalScale({2, 2, 1});
    auto* o = w.CreateObject("o");
    o->SetLocalPosition({7, 4, 0});
    // Keeping the world position means working out a new local one: (7 - 5) / 2 = 1 on x and 4 / 2
    // = 2 on y, from the parent's place and scale.
    o->SetParent(p, true);
    EXPECT_NEAR(o->Position().x, 7.0f, 1e-5f);
    EXPECT_NEAR(o->Position().y, 4.0f, 1e-5f);
    EXPECT_NEAR(o->LocalPosition().x, 1.0f, 1e-5f);
    // With false the local position is kept instead, so the object moves from world x 7 to x 1.
    o->SetParent(nullptr, false);
    EXPECT_NEAR(o->Position().x, 1.0f, 1e-5f);
}

}  // namespace
