/*
 * Implements the matrix operations by converting to glm, computing there and converting back,
 * which keeps glm out of the public header. Products apply right to left: (A * B) * v transforms v
 * by B first, so a parent's matrix goes on the left of its child's.
 */
#include "engine/math/Matrix4x4.h"

#include <cmath>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/matrix.hpp>

#include "engine/math/GlmBridge.h"

namespace engine {

using glmbridge::FromGlm;
using glmbridge::ToGlm;

Matrix4x4 Matrix4x4::Translate(Vector3 t) { return FromGlm(glm::translate(glm::mat4(1.f), ToGlm(t))); }

Matrix4x4 Matrix4x4::Scale(Vector3 s) { return FromGlm(glm::scale(glm::mat4(1.f), ToGlm(s))); }

Matrix4x4 Matrix4x4::Rotate(Quaternion q) { return FromGlm(glm::mat4_cast(ToGlm(q))); }

Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion q, Vector3 s) {
    // Scale first, then rotate, then translate (columns scaled in place).
    glm::mat4 r = glm::mat4_cast(ToGlm(q));
    // Scaling the rotation's columns equals multiplying by a scale matrix on the right, so TRS
    // matches Translate * Rotate * Scale without the two products.
    r[0] *= s.x;
    r[1] *= s.y;
    r[2] *= s.z;
    r[3] = glm::vec4(t.x, t.y, t.z, 1.f);
    return FromGlm(r);
}

// fov is the vertical angle in degrees; glm takes radians. Depth n maps to -1 and f to 1.
Matrix4x4 Matrix4x4::Perspective(float fov, float aspect, float n, float f) {
    // The camera looks down +z (left-handed); OpenGL depth [-1, 1].
    return FromGlm(glm::perspectiveLH_NO(fov * kDeg2Rad, aspect, n, f));
}

Matrix4x4 Matrix4x4::Ortho(float l, float rt, float b, float t, float n, float f) {
    return FromGlm(glm::orthoLH_NO(l, rt, b, t, n, f));
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const { return FromGlm(ToGlm(*this) * ToGlm(o)); }

Vector4 Matrix4x4::operator*(Vector4 v) const { return FromGlm(ToGlm(*this) * ToGlm(v)); }

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    Vector4 r = *this * Vector4(p, 1.f);
    // When w is nearly zero the divide would blow up, so the undivided coordinates are returned.
    if (std::fabs(r.w) > 1e-12f) return {r.x / r.w, r.y / r.w, r.z / r.w};
    return r.xyz();
}

// Skips the divide, so it suits matrices that leave w at 1, such as those from TRS, and not
// perspective ones.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const { return (*this * Vector4(p, 1.f)).xyz(); }
// With w = 0 the translation column drops out, while rotation and scale still apply.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const { return (*this * Vector4(v, 0.f)).xyz(); }

Matrix4x4 Matrix4x4::Transposed() const { return FromGlm(glm::transpose(ToGlm(*this))); }

Matrix4x4 Matrix4x4::Inverse() const {
    // glm divides by the determinant unchecked; a singular matrix (a zero
    // scale, a degenerate basis) gives the identity instead of infinities.
    const glm::mat4 g = ToGlm(*this);
    const float det = glm::determinant(g);
    // The limit is on the determinant, not the scale: a uniform scale of 0.001 gives 1e-9 and is
    // inverted, while 1e-11 gives 1e-33 and yields the identity.
    if (!std::isfinite(det) || std::fabs(det) < 1e-30f) return Identity();
    const Matrix4x4 r = FromGlm(glm::inverse(g));
    // A determinant that passes the test can still be small enough for elements to overflow, so
    // the result is checked as well.
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row)
            if (!std::isfinite(r.m[c][row])) return Identity();
    return r;
}

}  // namespace engine
