#pragma once
// Conversions between the engine's value types and glm's, for the math .cpp
// files only (never include this from a public header: glm is heavy to
// parse). Both sides store a matrix column-major with m[col][row], and both
// quaternions are Hamilton quaternions, so the conversions copy fields and
// change no convention.
#include <glm/mat4x4.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/math/Matrix4x4.h"

namespace engine::glmbridge {

inline glm::vec3 ToGlm(Vector3 v) { return {v.x, v.y, v.z}; }
inline glm::vec4 ToGlm(Vector4 v) { return {v.x, v.y, v.z, v.w}; }
// glm's constructor takes w first whatever its storage order.
inline glm::quat ToGlm(Quaternion q) { return glm::quat(q.w, q.x, q.y, q.z); }
inline glm::mat4 ToGlm(const Matrix4x4& m) {
    glm::mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) r[c][row] = m.m[c][row];
    return r;
}

inline Vector3 FromGlm(glm::vec3 v) { return {v.x, v.y, v.z}; }
inline Vector4 FromGlm(glm::vec4 v) { return {v.x, v.y, v.z, v.w}; }
inline Quaternion FromGlm(glm::quat q) { return {q.x, q.y, q.z, q.w}; }
inline Matrix4x4 FromGlm(const glm::mat4& g) {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) r.m[c][row] = g[c][row];
    return r;
}

}  // namespace engine::glmbridge
