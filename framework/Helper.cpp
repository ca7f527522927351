/*
 * Gathers helpers for scene objects, points on a line, angles, weighted random choice and id
 * generation. The short Instantiate forwards to the long one, and the line tests build on
 * GetOnlinePos, so a change there shifts their results too. Nothing is kept here between calls, so
 * the helpers need no particular order.
 */
#include "framework/Helper.h"

#include "framework/GlobalDefine_C.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <random>

namespace pellum::common {

using engine::Quaternion;
using engine::SceneObject;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

// Depth-first search that tests the starting transform before its children, so it can return
// `parent` itself. With duplicate names, a match deep under the first child wins over a direct
// second child.
Transform* Helper::FindChildByName(Transform* parent, const std::string& name) {
    if (!parent) return nullptr;
    if (parent->Owner()->Name() == name) return parent;
    for (Transform* child : parent->Children())
        if (Transform* found = FindChildByName(child, name)) return found;
    return nullptr;
}

void Helper::FixedTo(Transform* chl, Transform* parent, bool pos2Zero, bool rotation2Identity, bool scal2One) {
    if (!chl) return;
    chl->SetParent(parent, true);
    if (pos2Zero) chl->SetLocalPosition(Vector3::Zero());
    if (rotation2Identity) chl->SetLocalRotation(Quaternion::Identity());
    if (scal2One) chl->SetLocalScale(Vector3::One());
}

SceneObject* Helper::Instantiate(SceneObject* source, Transform* parent) {
    return Instantiate(source, Vector3::Zero(), Quaternion::Identity(), Vector3::Zero(), parent);
}

SceneObject* Helper::Instantiate(SceneObject* source, Vector3 position, Quaternion rotation, Vector3 scale,
                                 Transform* parent) {
    if (!source) return nullptr;
    SceneObject* go = SceneObject::Instantiate(source, position, rotation);
    if (!go) return nullptr;
    Transform* t = go->GetTransform();
    if (parent) {
        t->SetParent(parent, true);
        t->SetLocalPosition(position);
        t->SetLocalRotation(rotation);
    }
    // A zero scale means "leave the scale alone", which is how the short overload keeps it. A
    // scale with even one non-zero component is applied as given.
    if (!(scale == Vector3::Zero())) t->SetLocalScale(scale);
    return go;
}

SceneObject* Helper::AttachObject(SceneObject* templ, SceneObject* parentObj, bool setLayer) {
    if (!parentObj || !templ) return nullptr;
    SceneObject* go = SceneObject::Instantiate(templ);
    if (!go) return nullptr;
    Transform* t = go->GetTransform();
    // Read before reparenting and written back afterwards, so the local scale stays that of the
    // fresh copy whatever SetParent does to it.
    Vector3 scale = t->LocalScale();
    t->SetParent(parentObj->GetTransform(), true);
    t->SetLocalPosition(Vector3::Zero());
    t->SetLocalEulerAngles(Vector3::Zero());
    t->SetLocalScale(scale);
    if (setLayer) go->SetLayerRecursively(parentObj->Layer());
    return go;
}

std::vector<Vector3> Helper::ToWorldPoints(const Transform* trans, const std::vector<Vector3>* list) {
    std::vector<Vector3> out;
    if (!list || !trans) return out;
    out.reserve(list->size());
    for (const Vector3& p : *list) out.push_back(trans->TransformPoint(p));
    return out;
}

std::vector<Vector3> Helper::ToWorldPoints(const Transform* trans, const std::vector<Vector4>* list) {
    std::vector<Vector3> out;
    if (!list || !trans) return out;
    out.reserve(list->size());
    for (const Vector4& p : *list) out.push_back(trans->TransformPoint(p.xyz()));
    return out;
}

// The projection is not limited to the segment: for start (0,0,0), end (10,0,0) and pos (12,3,0)
// it gives (12,0,0), beyond the end.
Vector3 Helper::GetOnlinePos(Vector3 start, Vector3 end, Vector3 pos) {
    return start + Vector3::Project(pos - start, end - start);
}

float Helper::GetProjectDis(Vector3 start, Vector3 end, Vector3 pos) {
    return Vector3::Distance(pos, GetOnlinePos(start, end, pos));
}

bool Helper::IsBetweenTwo(Vector3 start, Vector3 end, Vector3 pos) {
    Vector3 p = GetOnlinePos(start, end, pos);
    // Past an end, the two distances add up to more than the segment. At x = 12 on a segment from
    // 0 to 10 the excess is 12 + 2 - 10 = 4, so false; 0.2 allows roughly 0.1 of overshoot. How
    // far pos lies from the line plays no part.
    float excess = Vector3::Distance(p, start) + Vector3::Distance(p, end) - Vector3::Distance(start, end);
    return std::fabs(excess) < 0.2f;
}

// `disoffstart` is a distance, not a fraction, and may carry the point past `end`.
Vector3 Helper::GetBetweenPoint(Vector3 start, Vector3 end, float disoffstart) {
    return start + (end - start).Normalized() * disoffstart;
}

float Helper::GetVectorAngle(Vector2 from, Vector2 to) {
    float angle = Vector2::Angle(from, to);
    float crossZ = from.x * to.y - from.y * to.x;
    // The cross product supplies the sign: from (1,0) to (0,1) it is 1, so the result is -90.
    return crossZ > 0 ? -angle : angle;
}

float Helper::ClampAngle(float angle, float min, float max) {
    // NaN fails every comparison, so it would pass through both loops and the clamp unchanged.
    if (std::isnan(angle)) return min;
    // Repeated steps of 360, as the rule says; beyond a million degrees the
    // remainder gives the same result without looping for ever.
    if (std::isinf(angle)) return std::clamp(angle, min, max);
    if (std::fabs(angle) > 1e6f) angle = std::fmod(angle, 360.f);
    while (angle < -360.f) angle += 360.f;
    while (angle > 360.f) angle -= 360.f;
    return std::clamp(angle, min, max);
}

// Weights need not add up to 1. With {1, 3, 6} and a point of 3.5, the first weight is passed,
// leaving 2.5, and 3 > 2.5 picks index 1.
int Helper::GetProbabilityIndex(const std::vector<float>& probArray) {
    float sum = 0;
    for (float p : probArray) sum += p;
    float point = engine::Random::Range(0.f, sum);
    std::array<char, 32> buf{};
    auto res = std::to_chars(buf.data(), buf.data() + buf.size(), point);
    engine::Log::Info("random Point:" + std::string(buf.data(), res.ptr));
    for (size_t i = 0; i < probArray.size(); ++i) {
        if (probArray[i] > point) return static_cast<int>(i);
        point -= probArray[i];
    }
    // Reached when the point equals the sum or rounding leaves a remainder; an empty array gives
    // -1.
    return static_cast<int>(probArray.size()) - 1;
}

int64_t Helper::GenerateId() {
    // A version-4 unique id in the byte order of the usual 16-byte form:
    // byte 7 carries the version, byte 8 the variant.
    std::random_device rd;
    std::array<uint8_t, 16> bytes{};
    for (size_t i = 0; i < bytes.size(); i += 4) {
        uint32_t r = rd();
        std::memcpy(bytes.data() + i, &r, 4);
    }
    bytes[7] = static_cast<uint8_t>((bytes[7] & 0x0F) | 0x40);
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);
    uint64_t v = 0;
    // Byte 7 ends up as the top byte, and its high four bits are always 4, so the id is positive.
    // Bytes 8 to 15 do not enter the result.
    for (int i = 7; i >= 0; --i) v = (v << 8) | bytes[static_cast<size_t>(i)];
    return static_cast<int64_t>(v);
}

std::string Helper::NameSpace() { return GlobalDefine_C::NameSpace; }

}  // namespace pellum::common
