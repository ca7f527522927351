/*
 * Checks how cameras map between world and screen, and how the engine picks and orders them. Each
 * test builds its cameras through a shared helper on a screen fixed at 1280 x 720, so the expected
 * pixels can be worked out by hand. Screen points have y growing upwards and carry the distance
 * along the view direction in z, which is what lets a point be turned back into a world position.
 */
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "support/EngineHarness.h"

#include "engine/core/SceneObject.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class CameraTest : public ::testing::Test {
protected:
    // The tests use these sizes as plain numbers: 640 and 360 for the centre, 720 for the top
    // edge. Changing them here means changing those too.
    void SetUp() override { Screen::SetSize(1280, 720, 96); }
    Camera* Make(const std::string& name, Vector3 pos, Vector3 euler) {
        auto* o = SceneObject::Create(name);
        o->GetTransform()->SetPosition(pos);
        o->GetTransform()->SetEulerAngles(euler);
        return o->AddComponent<Camera>();
    }
    testing_support::EngineHarness h;
};

TEST_F(CameraTest, ScreenPointsRoundTripForBothProjections) {
    for (bool ortho : {false, true}) {
        Camera* c = Make("Cam", {1, 2, -10}, {10, 20, 0});
        c->orthographic = ortho;
        c->orthographicSize = 4;
        const Vector3 points[] = {{0, 0, 0}, {3, -1, 5}, {-2, 4, 1}};
        for (Vector3 p : points) {
            Vector3 s = c->WorldToScreenPoint(p);
            // Works because s.z still holds the depth; with x and y alone the point could lie
            // anywhere along a ray.
            Vector3 back = c->ScreenToWorldPoint(s);
            EXPECT_NEAR(back.x, p.x, 1e-3f) << (ortho ? "ortho" : "perspective");
            EXPECT_NEAR(back.y, p.y, 1e-3f);
            EXPECT_NEAR(back.z, p.z, 1e-3f);
        }
        // Removes this round's camera so that the next round starts with a scene of its own.
        SceneObject::DestroyImmediate(c->Owner());
    }
}

TEST_F(CameraTest, CentreRayGoesAlongForwardAndRightIsRight) {
    Camera* c = Make("Cam", {0, 0, -10}, {0, 0, 0});
    Ray r = c->ScreenPointToRay({640, 360, 0});
    EXPECT_NEAR(r.direction.z, 1, 1e-4f);
    EXPECT_GT(c->WorldToScreenPoint({1, 0, 0}).x, 640);
    EXPECT_GT(c->WorldToScreenPoint({0, 1, 0}).y, 360);
    EXPECT_NEAR(c->WorldToScreenPoint({0, 0, 0}).z, 10, 1e-4f);
    EXPECT_NEAR(c->Aspect(), 1280.f / 720.f, 1e-5f);
    // Vertical field of view: a point on the top edge at distance 10.
    float top = 10 * std::tan(30 * kDeg2Rad);
    // With a full angle of 60 degrees, half of it gives 10 x tan 30 = 5.77 as the height of the
    // top edge, so this also pins the default field of view.
    EXPECT_NEAR(c->WorldToScreenPoint({0, top, 0}).y, 720, 0.5f);
}

TEST_F(CameraTest, OrthographicSizeIsHalfTheViewHeight) {
    // Pitched by 90 degrees the camera looks straight down and world +z becomes up on the screen.
    // A point at z = 3 with a half height of 3 therefore lands on the top edge.
    Camera* c = Make("Cam", {0, 10, 0}, {90, 0, 0});
    c->orthographic = true;
    c->orthographicSize = 3;
    EXPECT_NEAR(c->WorldToScreenPoint({0, 0, 3}).y, 720, 0.5f);
    EXPECT_NEAR(c->WorldToScreenPoint({0, 5, 3}).y, 720, 0.5f) << "depth does not change size";
    Ray r = c->ScreenPointToRay({0, 0, 0});
    // Taken from a corner of the screen: orthographic rays are parallel, so it still points
    // straight down.
    EXPECT_NEAR(r.direction.y, -1, 1e-4f);
}

TEST_F(CameraTest, MainCameraIsTheTaggedOneAndCamerasDrawInDepthOrder) {
    Camera* ui = Make("UI", {}, {});
    ui->depth = 5;
    Camera* world = Make("World", {}, {});
    world->depth = -1;
    world->Owner()->SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), world);
    auto all = Camera::AllCameras();
    ASSERT_EQ(all.size(), 2u);
    // UI was made first, but World's depth of -1 puts it ahead of 5.
    EXPECT_EQ(all[0], world);
    EXPECT_EQ(all[1], ui);
    world->SetEnabled(false);
    // The enabled UI camera does not step in, as it lacks the tag; callers have to expect null.
    EXPECT_EQ(Camera::Main(), nullptr);
    EXPECT_EQ(Camera::AllCameras().size(), 1u);
}

TEST_F(CameraTest, ViewportRectScalesPixelsAndAspect) {
    Camera* c = Make("Half", {}, {});
    // Fractions of the screen: the right half starts at 0.5 x 1280 = 640 and is 640 wide, so the
    // aspect drops from 1.78 to 0.89.
    c->rect = {0.5f, 0, 0.5f, 1};
    Rect px = c->PixelRect();
    EXPECT_FLOAT_EQ(px.x, 640);
    EXPECT_FLOAT_EQ(px.width, 640);
    EXPECT_NEAR(c->Aspect(), 640.f / 720.f, 1e-5f);
}

}  // namespace
