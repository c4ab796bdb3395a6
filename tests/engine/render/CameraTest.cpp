// The main camera: which camera is main, the view's size in world units, and conversions between
// window pixels and world points through the letterboxed view at several window shapes, with the
// camera moved by a tween.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/ScreenView.h"
#include "engine/tween/Tween.h"
#include "tests/common/Harness.h"
#include "tests/engine/render/RenderTestKit.h"

namespace {

using engine::Vec2;
using engine::Vec3;

struct WindowCase {
    int width, height;
    Vec2 viewTopLeft;  // expected letterbox offset in window pixels
    float scale;       // window pixels per design pixel
};

class CameraTest : public ::testing::TestWithParam<WindowCase> {
protected:
    testing_support::Harness h;
};

TEST_P(CameraTest, WorldAndScreenRoundTripThroughTheLetterbox) {
    const WindowCase w = GetParam();
    engine::ScreenView::Of(h.World()).SetWindowSize(w.width, w.height);
    engine::Camera* camera = render_test::AddMainCamera(h.World(), {1.5f, -0.5f, -10});

    // The camera's position is the view's centre; the view's top-left world corner is the
    // letterboxed view's top-left window pixel.
    const Vec2 centre = camera->WorldToScreenPoint({1.5f, -0.5f, 0});
    EXPECT_NEAR(centre.x, w.width * 0.5f, 1e-3f);
    EXPECT_NEAR(centre.y, w.height * 0.5f, 1e-3f);
    const Vec2 corner = camera->WorldToScreenPoint({1.5f - 16.0f / 3.0f, -0.5f + 3.0f, 0});
    EXPECT_NEAR(corner.x, w.viewTopLeft.x, 1e-2f);
    EXPECT_NEAR(corner.y, w.viewTopLeft.y, 1e-2f);
    // One world unit is 180 design pixels.
    const Vec2 right = camera->WorldToScreenPoint({2.5f, -0.5f, 0});
    EXPECT_NEAR(right.x - centre.x, 180.0f * w.scale, 1e-2f);

    for (Vec3 p : {Vec3{0, 0, 0}, Vec3{-3.8f, 2.5f, 0}, Vec3{6.7f, -3.4f, 0}}) {
        const Vec3 back = camera->ScreenToWorldPoint(camera->WorldToScreenPoint(p));
        EXPECT_NEAR(back.x, p.x, 1e-4f);
        EXPECT_NEAR(back.y, p.y, 1e-4f);
        EXPECT_EQ(back.z, 0.0f);
    }
    for (Vec2 s : {Vec2{0, 0}, Vec2{w.width - 1.0f, w.height * 0.3f}, Vec2{w.width * 0.5f, 17}}) {
        const Vec2 back = camera->WorldToScreenPoint(camera->ScreenToWorldPoint(s));
        EXPECT_NEAR(back.x, s.x, 1e-2f);
        EXPECT_NEAR(back.y, s.y, 1e-2f);
    }
}

INSTANTIATE_TEST_SUITE_P(WindowShapes, CameraTest,
                         ::testing::Values(WindowCase{1280, 720, {0, 0}, 1280.0f / 1920.0f},
                                           WindowCase{1000, 1000, {0, 218.75f}, 1000.0f / 1920.0f},
                                           WindowCase{2560, 1080, {320, 0}, 1.0f}));

TEST(CameraBasics, ViewSizeBarsAndMainCamera) {
    testing_support::Harness h;
    engine::ScreenView::Of(h.World()).SetWindowSize(1000, 1000);
    EXPECT_EQ(engine::Camera::Main(h.World()), nullptr);

    engine::GameObject* untagged = h.World().CreateObject("Other");
    untagged->AddComponent<engine::Camera>();
    EXPECT_EQ(engine::Camera::Main(h.World()), nullptr)
        << "only a camera tagged MainCamera is main";

    engine::Camera* main = render_test::AddMainCamera(h.World(), {0, 0, -10});
    EXPECT_EQ(engine::Camera::Main(h.World()), main);
    EXPECT_NEAR(main->ViewSize().x, 10.6667f, 1e-3f);
    EXPECT_NEAR(main->ViewSize().y, 6.0f, 1e-6f);

    // A pixel in the bar above the view lies above the view's top edge (y = 3).
    EXPECT_GT(main->ScreenToWorldPoint({500, 100}).y, 3.0f);
    EXPECT_FALSE(engine::ScreenView::Of(h.World()).InsideView({500, 100}));

    main->SetEnabled(false);
    EXPECT_EQ(engine::Camera::Main(h.World()), nullptr);
    main->SetEnabled(true);
    EXPECT_EQ(engine::Camera::Main(h.World()), main);
    h.World().DestroyImmediate(&main->Object());
    EXPECT_EQ(engine::Camera::Main(h.World()), nullptr);
}

TEST(CameraBasics, ConversionFollowsAPositionTween) {
    testing_support::Harness h;  // 1920×1080 view
    engine::Camera* camera = render_test::AddMainCamera(h.World(), {0, 0, -10});
    engine::tween::Move(&camera->Object(), {2, 0, -10}, 1.0f).SetEase(engine::Ease::Linear);
    h.Advance(0.5);
    const float x = camera->Object().Position().x;
    EXPECT_GT(x, 0.5f);
    EXPECT_LT(x, 1.5f);
    EXPECT_NEAR(camera->ScreenToWorldPoint({960, 540}).x, x, 1e-4f);
    h.Advance(0.6);
    EXPECT_NEAR(camera->ScreenToWorldPoint({960, 540}).x, 2.0f, 1e-4f);
    EXPECT_NEAR(camera->WorldToScreenPoint({2, 0, 0}).x, 960.0f, 1e-3f);
}

}  // namespace
