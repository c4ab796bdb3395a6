// ContactTint: the sprite takes the tint while any contact lasts and gets its own colour back
// when the last one ends, whichever way it ends (separation or the other collider disabled).
#include <gtest/gtest.h>

#include "engine/demo/ContactTint.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "tests/common/Harness.h"
#include "tests/engine/render/RenderTestKit.h"

namespace {

TEST(ContactTintTest, TintsWhileTouchingAndRestoresAfterTheLastContact) {
    testing_support::Harness h;
    engine::Physics2D::Of(h.World());
    auto* plant = render_test::AddSprite(h.World(), render_test::Solid("#ffffff"), {0, 0, 0});
    plant->color = {0.2f, 0.9f, 0.3f, 1.0f};
    plant->Object().AddComponent<engine::BoxCollider2D>()->isTrigger = true;
    auto* tint = plant->Object().AddComponent<engine::ContactTint>();
    tint->color = {1, 0, 0, 1};

    auto walker = [&](float x) {
        engine::GameObject* o = h.World().CreateObject("Walker");
        o->SetPosition({x, 0, 0});
        return o->AddComponent<engine::BoxCollider2D>();
    };
    engine::BoxCollider2D* a = walker(3.0f);
    engine::BoxCollider2D* b = walker(-3.0f);
    h.Step(2);
    EXPECT_EQ(tint->Touching(), 0);
    EXPECT_EQ(plant->color, (engine::Color{0.2f, 0.9f, 0.3f, 1.0f}));

    a->Object().SetPosition({0.5f, 0, 0});
    h.Step(2);
    EXPECT_EQ(tint->Touching(), 1);
    EXPECT_EQ(plant->color, (engine::Color{1, 0, 0, 1}));

    b->Object().SetPosition({-0.5f, 0, 0});
    h.Step(2);
    EXPECT_EQ(tint->Touching(), 2);
    a->Object().SetPosition({3.0f, 0, 0});  // one contact ends: still touching the other
    h.Step(2);
    EXPECT_EQ(tint->Touching(), 1);
    EXPECT_EQ(plant->color, (engine::Color{1, 0, 0, 1}));

    b->SetEnabled(false);  // the last contact ends with its collider switched off
    h.Step(2);
    EXPECT_EQ(tint->Touching(), 0);
    EXPECT_EQ(plant->color, (engine::Color{0.2f, 0.9f, 0.3f, 1.0f}));
}

}  // namespace
