/*
 * Runs tweens on a scene object's Transform frame by frame and checks where the object is after a
 * counted number of frames. The harness advances 1/60 second per frame, so a one-second tween
 * takes 60 frames and half-way values fall on frame 30. Most tweens here use Ease::Linear, which
 * makes those values plain proportions. The later tests cover how tweens end early: by kind, by
 * object, with a destroyed target or with the scene that held it.
 */
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "support/EngineHarness.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::EngineHarness;

namespace {
void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

class TransformTweens : public ::testing::Test {
protected:
    void SetUp() override {
        obj = SceneObject::Create("Enemy");
        t = obj->GetTransform();
    }
    // Built before SetUp runs, so an engine exists by the time the object is created.
    EngineHarness h;
    SceneObject* obj = nullptr;
    Transform* t = nullptr;
    int done = 0;
};
}  // namespace

// The 2 passed as the duration is read as units per second once SetSpeedBased is set: 4 units at 2
// per second is 2 seconds, so z is 2 after 60 frames, frame 119 is still short of the end and
// frame 120 completes.
TEST_F(TransformTweens, SpeedBasedMovesTakeDistanceOverSpeed) {
    t->SetPosition({1, 0, 0});
    Tweens::Move(t, {1, 0, 4}, 2.f).SetSpeedBased().SetEase(Ease::Linear).OnComplete([this] { ++done; });
    h.RunFrames(60);
    ExpectNear(t->Position(), {1, 0, 2});
    h.RunFrames(59);
    EXPECT_EQ(done, 0);
    h.RunFrames(1);
    EXPECT_EQ(done, 1);
    ExpectNear(t->Position(), {1, 0, 4}, 1e-5f);

    Tweens::LocalMoveY(t, 0.4f, 0.5f).SetEase(Ease::Linear);
    h.RunFrames(15);
    ExpectNear(t->LocalPosition(), {1, 0.2f, 4});
}

TEST_F(TransformTweens, ShortestRotationsGoTheNearWayAtDegreesPerSecond) {
    t->SetEulerAngles({0, 350, 0});
    Tweens::Rotate(t, {0, 10, 0}, 20.f).SetSpeedBased().SetEase(Ease::Linear).OnComplete([this] { ++done; });
    h.RunFrames(30);  // 20 degrees at 20 per second: halfway after half a second
    // The half-way angle is 0, which rounding may report as just under 360, so both sides of the
    // wrap are accepted.
    float y = t->EulerAngles().y;
    EXPECT_TRUE(y < 0.05f || y > 359.95f) << y;
    h.RunFrames(30);
    EXPECT_EQ(done, 1);
    EXPECT_NEAR(t->EulerAngles().y, 10.f, 0.01f);

    // Additive rotation about the world axes goes the long way if asked.
    Tweens::Rotate(t, {0, 270, 0}, 1.f, RotateMode::WorldAxisAdd).SetEase(Ease::Linear);
    h.RunFrames(30);
    // Starting from 10, half of 270 gives 145 and the whole gives 280; the near way would have
    // turned back through 0 instead.
    EXPECT_NEAR(t->EulerAngles().y, 145.f, 0.05f);
    h.RunFrames(30);
    EXPECT_NEAR(t->EulerAngles().y, 280.f, 0.05f);
}

TEST_F(TransformTweens, LookAtTurnsToFaceThePointFromWhereTheObjectStands) {
    t->SetPosition({0, 0, 0});
    Tweens::LookAt(t, {5, 0, 0}, 180.f).SetSpeedBased().SetEase(Ease::Linear);  // 90 degrees in half a second
    h.RunFrames(15);
    EXPECT_NEAR(t->EulerAngles().y, 45.f, 0.05f);
    h.RunFrames(15);
    ExpectNear(t->Forward(), {1, 0, 0});
}

TEST_F(TransformTweens, PathTweensStartAtTheFirstPointAndPlaceByLength) {
    t->SetPosition({9, 9, 9});
    std::vector<Vector3> pts{{0, 0, 0}, {2, 0, 0}, {2, 0, 2}};
    Tween path = Tweens::Path(t, pts, 1.f, PathType::Linear).SetEase(Ease::Linear);
    h.RunFrames(1);
    // One frame covers 1/60 of a length of 4, about 0.07, so the object has already left (9, 9, 9)
    // for the path's start.
    EXPECT_LT(Vector3::Distance(t->Position(), pts[0]), 0.1f);
    h.RunFrames(29);
    ExpectNear(t->Position(), {2, 0, 0});
    h.RunFrames(15);
    // After 45 frames the fraction is 0.75, or 3 of 4 units: the first leg of 2 and half of the
    // second.
    ExpectNear(t->Position(), {2, 0, 1});

    // Speed-based on a smooth path uses the curve's length.
    Tweens::Kill(t, false, TweenKind::Path);
    EXPECT_FALSE(path.IsActive());
    TweenPath smooth(pts);
    // With the speed equal to the curve's length the duration must come out as 1 second, whatever
    // that length is.
    Tween s = Tweens::Path(t, pts, smooth.Length(), PathType::CatmullRom).SetSpeedBased().SetEase(Ease::Linear);
    h.RunFrames(30);
    EXPECT_NEAR(s.Duration(), 1.f, 1e-4);
    ExpectNear(t->Position(), smooth.PointAt(0.5f), 1e-3f);
    h.RunFrames(30);
    ExpectNear(t->Position(), pts.back());
}

TEST_F(TransformTweens, ScaleTweensAndKillByObjectReachTheTransformsTweens) {
    Tweens::Scale(t, 5.f, 1.f).SetEase(Ease::Linear);
    h.RunFrames(30);
    ExpectNear(t->LocalScale(), {3, 3, 3});
    Tweens::Move(t, {1, 1, 1}, 1.f);
    EXPECT_EQ(Tweens::Kill(t, false, TweenKind::Scale), 1);
    // The move was started on the Transform, yet killing by its SceneObject finds it; the count of
    // 1 also shows that the kill by kind above left it alone.
    EXPECT_EQ(Tweens::Kill(obj), 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TransformTweens, TweensOfADestroyedTargetEndQuietly) {
    // Both callbacks raise the same counter, so a single late update would show up as much as a
    // completion.
    Tweens::Move(t, {0, 0, 10}, 1.f).OnComplete([this] { ++done; }).OnUpdate([this] { ++done; });
    h.RunFrames(10);
    SceneObject::Destroy(obj);  // gone at the end of the next frame
    h.RunFrames(1);
    // Sampled after the frame in which the object goes, since updates up to then are allowed.
    int seen = done;
    h.RunFrames(100);
    EXPECT_EQ(done, seen);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    EXPECT_TRUE(h.log.Lines().empty());
}

TEST_F(TransformTweens, TheHubSurvivesSceneLoadsAndEachEngineStartsEmpty) {
    Tweens::Move(t, {0, 0, 1}, 10.f);
    h.AddScene("Level-1-1", R"({"name": "Level-1-1", "roots": [{"name": "Ground"}]})");
    h.engine.LoadScene("Level-1-1", LoadSceneMode::Single);
    h.RunFrames(1);
    EXPECT_NE(SceneObject::Find("TweenHub"), nullptr);
    EXPECT_EQ(Tweens::ActiveCount(), 0);  // the moved object went with its scene
    float v = 0;
    // Lasts exactly one frame, to show that new tweens are still driven after the scene load.
    Tweens::To<float>([&] { return v; }, [&](float x) { v = x; }, 1.f, 1.f / 60.f);
    h.RunFrames(1);
    EXPECT_FLOAT_EQ(v, 1.f);
}
