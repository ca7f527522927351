// Conventions the game's scenes and cameras are built on: left-handed, y up,
// z forward, degrees; column vectors with m[col][row] as OpenGL reads them.
#include "engine/math/Matrix4x4.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {
// Compares each component within eps, since sines and cosines rarely give exact zeros and ones.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
// Sine and cosine of 45 degrees: the two equal components of a unit vector halfway between two
// axes.
const float kHalf = std::sqrt(0.5f);
}  // namespace

TEST(QuaternionConventions, ProductAppliesTheRightHandFirst) {
    // Roll 90 takes right to up; yaw 90 leaves up alone. The other order
    // would take right to back first and leave it there.
    Quaternion yaw = Quaternion::Euler(0, 90, 0), roll = Quaternion::Euler(0, 0, 90);
    ExpectNear((yaw * roll) * Vector3::Right(), Vector3::Up());
    ExpectNear((roll * yaw) * Vector3::Right(), Vector3::Back());
}

TEST(QuaternionConventions, FacingYawOfEachDirection) {
    // Yaw 0 faces +z, 90 faces +x, 180 faces -z, 270 faces -x.
    const struct { Vector3 dir; float yaw; } cases[] = {
        {Vector3::Forward(), 0.f}, {Vector3::Right(), 90.f}, {Vector3::Back(), 180.f}, {Vector3::Left(), 270.f},
        {Vector3(-1, 0, 1), 315.f}};
    for (const auto& c : cases) {
        // The last direction lies halfway between left (270) and forward (360), hence 315. Its
        // length is sqrt(2), so LookRotation also has to cope with input that is not unit length.
        Quaternion q = Quaternion::LookRotation(c.dir);
        EXPECT_NEAR(q.EulerAngles().y, c.yaw, 1e-3f) << c.dir.x << "," << c.dir.z;
        // Level directions must bring in no roll or pitch, so up stays up.
        ExpectNear(q * Vector3::Up(), Vector3::Up());
        ExpectNear(Quaternion::Euler(0, c.yaw, 0) * Vector3::Forward(), c.dir.Normalized());
    }
}

TEST(QuaternionConventions, SlerpTakesTheShortWayAndRotateTowardsStopsAtTheStep) {
    Quaternion a = Quaternion::Euler(0, 0, 0), b = Quaternion::Euler(0, 90, 0);
    // Half of the 90 degrees is 45, which lies evenly between forward and right.
    ExpectNear(Quaternion::Slerp(a, b, 0.5f) * Vector3::Forward(), Vector3(kHalf, 0, kHalf));
    ExpectNear(Quaternion::Slerp(a, b, 2.f) * Vector3::Forward(), Vector3::Right());  // clamped
    // Unclamped, a factor of 2 carries on past the second rotation: twice 30 degrees is 60.
    ExpectNear(Quaternion::SlerpUnclamped(a, Quaternion::Euler(0, 30, 0), 2.f) * Vector3::Forward(),
               Quaternion::Euler(0, 60, 0) * Vector3::Forward());
    // 350 to 10 passes through 0, not 180.
    ExpectNear(Quaternion::Slerp(Quaternion::Euler(0, 350, 0), Quaternion::Euler(0, 10, 0), 0.5f) * Vector3::Forward(),
               Vector3::Forward());
    // A tiny step, as a turn eases in over one frame, stays unit and on the arc.
    Quaternion tiny = Quaternion::Slerp(a, Quaternion::Euler(0, 0.5f, 0), 0.5f);
    // The dot product of a quaternion with itself is its squared length. For nearly equal inputs
    // the usual slerp formula divides by a sine close to zero, which is where a unit result is
    // easily lost.
    EXPECT_NEAR(Quaternion::Dot(tiny, tiny), 1.f, 1e-5f);
    EXPECT_NEAR(tiny.EulerAngles().y, 0.25f, 1e-3f);
    // The step is in degrees. 30 covers a third of the way, while 120, further down, is more than
    // the whole 90 and must end on b, not beyond it.
    Quaternion step = Quaternion::RotateTowards(a, b, 30.f);
    EXPECT_NEAR(step.EulerAngles().y, 30.f, 1e-2f);
    EXPECT_NEAR(Quaternion::Angle(a, b), 90.f, 1e-2f);
    ExpectNear(Quaternion::RotateTowards(a, b, 120.f) * Vector3::Forward(), Vector3::Right());
}

TEST(QuaternionConventions, FromToRotationAndDegenerateInputs) {
    ExpectNear(Quaternion::FromToRotation(Vector3::Forward(), Vector3::Right()) * Vector3::Forward(), Vector3::Right());
    Vector3 from(1, 2, 3), to(-2, 0, 1);
    // A rotation keeps length and these two vectors differ in length, so only their directions are
    // compared.
    ExpectNear(Quaternion::FromToRotation(from, to) * from.Normalized(), to.Normalized());
    // Opposite vectors have a zero cross product and so give no axis; one perpendicular to them
    // has to be chosen instead.
    ExpectNear(Quaternion::FromToRotation(Vector3::Up(), Vector3::Down()) * Vector3::Up(), Vector3::Down());
    // Input that describes no rotation gives the identity instead of a division by zero: here a
    // zero axis, below a zero quaternion.
    EXPECT_EQ(Quaternion::AngleAxis(45, Vector3::Zero()), Quaternion::Identity());
    EXPECT_EQ(Quaternion(0, 0, 0, 0).Normalized(), Quaternion::Identity());
    // The length is sqrt(8), about 2.828, so each 2 becomes 0.7071.
    Quaternion n = Quaternion(0, 2, 0, 2).Normalized();
    EXPECT_NEAR(n.y, kHalf, 1e-6f);
    EXPECT_NEAR(n.w, kHalf, 1e-6f);
}

TEST(MatrixConventions, ColumnMajorLayoutAsOpenGlReadsIt) {
    const Matrix4x4 moved = Matrix4x4::Translate({1, 2, 3});
    const float* d = moved.Data();
    // Translation fills the fourth column, which starts at index 3 * 4 = 12 when columns are
    // stored one after another.
    EXPECT_EQ(d[12], 1.f);
    EXPECT_EQ(d[13], 2.f);
    EXPECT_EQ(d[14], 3.f);
    EXPECT_EQ(d[15], 1.f);
    Matrix4x4 t = Matrix4x4::Translate({1, 2, 3}).Transposed();
    // The first index is the column, so after transposing the translation sits in row 3 of columns
    // 0 to 2.
    EXPECT_EQ(t.m[0][3], 1.f);
    EXPECT_EQ(t.m[2][3], 3.f);
    EXPECT_EQ(t.m[3][0], 0.f);
}

TEST(MatrixConventions, TrsScalesThenRotatesThenTranslates) {
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(0, 90, 0), {2, 1, 1});
    ExpectNear(m.MultiplyPoint3x4(Vector3::Right()), Vector3(1, 2, 1));  // (2,0,0) -> (0,0,-2) -> +t
    // MultiplyVector leaves out the translation, and the scale of 2 acts on x alone, so forward is
    // only turned.
    ExpectNear(m.MultiplyVector(Vector3::Forward()), Vector3::Right());
    ExpectNear(m.GetPosition(), Vector3(1, 2, 3));
    const Vector3 samples[] = {{1, 0, 0}, {0, 1, 0}, {0.3f, -2, 5}};
    Quaternion q = Quaternion::Euler(20, 130, -40);
    // The matrix and the quaternion must agree on the same rotation, also for a vector that is
    // neither on an axis nor of unit length.
    for (Vector3 v : samples) ExpectNear(Matrix4x4::Rotate(q).MultiplyVector(v), q * v);
}

// Turning first takes forward to (1, 0, 0), and the move makes it (2, 0, 0). Moving first gives
// (1, 0, 1), which the yaw turns into (1, 0, -1).
TEST(MatrixConventions, ProductAppliesTheRightHandFirst) {
    Matrix4x4 move = Matrix4x4::Translate({1, 0, 0}), turn = Matrix4x4::Rotate(Quaternion::Euler(0, 90, 0));
    ExpectNear((move * turn).MultiplyPoint(Vector3::Forward()), Vector3(2, 0, 0));
    ExpectNear((turn * move).MultiplyPoint(Vector3::Forward()), Vector3(1, 0, -1));
    // With w at 0 the vector is a direction, so the translation drops out and the turn alone
    // remains.
    Vector4 v = (move * turn) * Vector4(Vector3::Forward(), 0.f);
    ExpectNear(v.xyz(), Vector3::Right());
}

TEST(MatrixConventions, ViewMatrixPutsWhatTheCameraFacesOnItsPlusZ) {
    Vector3 eye{3, 4, -5};
    Quaternion look = Quaternion::LookRotation(Vector3(-1, -1, 2));
    // The view matrix is the inverse of the camera's own placement at scale 1. A point 3 units
    // ahead of the eye lands on z = +3, so view space is not flipped to look along -z.
    Matrix4x4 view = Matrix4x4::TRS(eye, look, Vector3::One()).Inverse();
    ExpectNear(view.MultiplyPoint3x4(eye + look * Vector3::Forward() * 3.f), Vector3(0, 0, 3));
    ExpectNear(view.MultiplyPoint3x4(eye + look * Vector3::Right()), Vector3(1, 0, 0));
    // Unequal scales combined with a rotation need a real inverse; transposing the upper 3x3 part
    // would not undo them.
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 3, 4});
    ExpectNear((m * m.Inverse()).MultiplyPoint(Vector3(5, 6, 7)), Vector3(5, 6, 7));
    // A zero scale has no inverse: the identity, never infinities.
    Matrix4x4 flat = Matrix4x4::Scale({0, 1, 1}).Inverse();
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_EQ(flat.m[c][r], c == r ? 1.f : 0.f);
}

TEST(MatrixConventions, ProjectionsAreLeftHandedWithGlDepth) {
    // 90 degrees, square: x = z at the frustum's right edge.
    Matrix4x4 p = Matrix4x4::Perspective(90, 1, 0.5f, 100);
    // The near plane at 0.5 goes to depth -1 and the far plane at 100 to 1. The other two points
    // lie on the right and bottom edges.
    const struct { Vector3 in, ndc; } persp[] = {
        {{0, 0, 0.5f}, {0, 0, -1}}, {{0, 0, 100}, {0, 0, 1}}, {{5, 0, 5}, {1, 0, 0}}, {{0, -2, 2}, {0, -1, 0}}};
    for (const auto& c : persp) {
        Vector3 got = p.MultiplyPoint(c.in);
        EXPECT_NEAR(got.x, c.ndc.x, 1e-4f);
        EXPECT_NEAR(got.y, c.ndc.y, 1e-4f);
        // A z of 0 in the table means "not checked": those points do not land at depth 0. At view
        // depth 5, for one, the result is about 0.81.
        if (c.ndc.z != 0) {
            EXPECT_NEAR(got.z, c.ndc.z, 1e-4f);
        }
    }
    EXPECT_NEAR((p * Vector4(0, 0, 7, 1)).w, 7.f, 1e-5f);  // clip w is the view depth
    Matrix4x4 wide = Matrix4x4::Perspective(90, 2, 0.5f, 100);
    // An aspect of 2 widens the view sideways only: at depth 5 the right edge moves from x = 5 to
    // x = 10.
    EXPECT_NEAR(wide.MultiplyPoint({10, 0, 5}).x, 1.f, 1e-4f);
    Matrix4x4 o = Matrix4x4::Ortho(-2, 2, -1, 1, 0.5f, 10);
    // Two opposite corners of the box, right-top-near and left-bottom-far, must reach opposite
    // corners of the clip cube.
    ExpectNear(o.MultiplyPoint({2, 1, 0.5f}), Vector3(1, 1, -1));
    ExpectNear(o.MultiplyPoint({-2, -1, 10}), Vector3(-1, -1, 1));
}
