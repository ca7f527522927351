/*
 * Checks the direction and order of Euler rotations, the way back to angles, look rotations and
 * the inverse of a matrix. Where two rotations are compared, it is through a vector they turn,
 * since q and -q are the same rotation and different angles can describe one orientation.
 */
#include "engine/math/Matrix4x4.h"
#include <gtest/gtest.h>

using namespace engine;

namespace {
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Quaternion, PositiveYawTurnsForwardTowardRight) {
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::Forward(), Vector3::Right());
    // Positive pitch tips forward downward in a y-up, z-forward space.
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::Forward(), Vector3::Down());
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::Right(), Vector3::Up());
}

TEST(Quaternion, EulerAppliesZThenXThenY) {
    Quaternion q = Quaternion::Euler(30, 40, 50);
    // The rightmost factor acts first: 50 about z, then 30 about x, then 40 about y.
    Quaternion manual = Quaternion::AngleAxis(40, Vector3::Up()) * Quaternion::AngleAxis(30, Vector3::Right()) *
                        Quaternion::AngleAxis(50, Vector3::Forward());
    ExpectNear(q * Vector3(1, 2, 3), manual * Vector3(1, 2, 3));
}

TEST(Quaternion, EulerAnglesRoundTripInto0To360) {
    const Vector3 cases[] = {{10, 20, 30}, {-10, 200, 5}, {80, 0, 0}, {0, 359, 0}, {45, 135, 270}};
    for (Vector3 e : cases) {
        Quaternion q = Quaternion::Euler(e);
        Vector3 back = q.EulerAngles();
        // The angles are not compared with the input, because -10 cannot come back as -10 when
        // results start at 0.
        EXPECT_GE(back.x, 0.f); EXPECT_LT(back.x, 360.f);
        ExpectNear(Quaternion::Euler(back) * Vector3(1, 2, 3), q * Vector3(1, 2, 3));
    }
}

TEST(Quaternion, LookRotationFacesTheDirection) {
    Vector3 dir = Vector3(1, 0, 1).Normalized();
    Quaternion q = Quaternion::LookRotation(dir);
    ExpectNear(q * Vector3::Forward(), dir);
    ExpectNear(q * Vector3::Up(), Vector3::Up());
    EXPECT_NEAR(q.EulerAngles().y, 45.f, 1e-3f);
    // Straight up must not produce NaNs.
    Vector3 f = Quaternion::LookRotation(Vector3::Up()) * Vector3::Forward();
    // A NaN component would fail here as well, since no comparison with NaN holds.
    ExpectNear(f, Vector3::Up());
}

TEST(Matrix4x4, InverseUndoesTrs) {
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 3, 4});
    Vector3 p{0.5f, -1.f, 7.f};
    ExpectNear(m.Inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p);
}
