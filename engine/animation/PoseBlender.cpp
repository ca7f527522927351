/*
 * Mixes sampled clips into slots, one per animated property and child path, and writes the outcome
 * to transforms and material hooks. A cached map per clip turns its curves into slot indices, so
 * clips that animate the same property meet in the same slot. Add reads a slot's present value
 * once per pose and gathers weighted samples, EndLayer folds them into the pose's total, and Apply
 * fills up the missing weight with the present value. The per-pose state is cleared only by Begin,
 * through the list of slots the last pose touched.
 */
#include "engine/animation/PoseBlender.h"

#include "engine/animation/MaterialAccess.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

#include <algorithm>

namespace engine {

namespace {
Vector4 Add4(Vector4 a, Vector4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
Vector4 Sub4(Vector4 a, Vector4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
Vector4 Mul4(Vector4 a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
float& At(Vector4& v, int i) { return i == 0 ? v.x : i == 1 ? v.y : i == 2 ? v.z : v.w; }
Vector4 QuatToVec(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
Quaternion VecToQuat(Vector4 v) { return Quaternion(v.x, v.y, v.z, v.w).Normalized(); }
// Same hemisphere as `ref`, so weighted sums of rotations do not cancel.
Vector4 Aligned(Quaternion q, Quaternion ref) {
    if (Quaternion::Dot(q, ref) < 0) q = {-q.x, -q.y, -q.z, -q.w};
    return QuatToVec(q);
}
bool IsTransformTarget(CurveTarget t) {
    return t == CurveTarget::LocalPosition || t == CurveTarget::LocalEuler || t == CurveTarget::LocalScale;
}
}  // namespace

// Slots and clip maps survive a change of root because they hold paths, not objects; only the
// transforms found under the old root are dropped.
void PoseBlender::SetRoot(Transform* root) {
    if (root_.Get() == root) return;
    root_ = Ref<Transform>(root);
    for (Slot& s : slots_) {
        s.resolved = false;
        s.transform.Reset();
    }
}

// The component is not compared, so the x, y and z curves of one property share a slot. Slots are
// only ever appended, which keeps the indices stored in clip maps valid; references into slots_ do
// not survive the push_back.
int PoseBlender::SlotFor(const ClipCurve& c) {
    const bool material = !IsTransformTarget(c.target);
    for (size_t i = 0; i < slots_.size(); ++i) {
        const Slot& s = slots_[i];
        if (s.target == c.target && s.path == c.path && (!material || s.materialProperty == c.materialProperty))
            return static_cast<int>(i);
    }
    Slot s;
    s.path = c.path;
    s.target = c.target;
    s.materialProperty = c.materialProperty;
    slots_.push_back(std::move(s));
    return static_cast<int>(slots_.size() - 1);
}

void PoseBlender::BuildMap(ClipMap& m, const AnimationClip& clip) {
    m = ClipMap{};
    m.clip = &clip;
    m.version = clip.Version();
    for (const ClipCurve& c : clip.Curves()) m.curveSlot.push_back(SlotFor(c));
    m.slots = m.curveSlot;
    std::sort(m.slots.begin(), m.slots.end());
    m.slots.erase(std::unique(m.slots.begin(), m.slots.end()), m.slots.end());
    // Example: curveSlot {7, 3, 7} gives slots {3, 7} and curveLocal {1, 0, 1}. The binary search
    // relies on the sort above.
    for (int slot : m.curveSlot)
        m.curveLocal.push_back(static_cast<int>(std::lower_bound(m.slots.begin(), m.slots.end(), slot) - m.slots.begin()));
}

// The returned reference holds only until the next call, which may erase from or grow maps_.
const PoseBlender::ClipMap& PoseBlender::MapFor(const AnimationClip& clip) {
    for (ClipMap& m : maps_)
        if (m.clip == &clip) {
            // Sample indexes curveLocal by curve number, so a map built for an older set of curves
            // would send values to the wrong slots or read past its end.
            if (m.version != clip.Version()) BuildMap(m, clip);
            return m;
        }
    // Maps of clips that went away linger; keep the list short anyway.
    if (maps_.size() > 64) maps_.erase(maps_.begin());
    maps_.emplace_back();
    BuildMap(maps_.back(), clip);
    return maps_.back();
}

// Does its work once per pose: currentRead is set even on failure, and later calls return the
// stored answer until Begin clears it. This way all clips of a pose blend against the same present
// value.
bool PoseBlender::ReadCurrent(Slot& s) {
    if (s.currentRead) return s.valid;
    s.currentRead = true;
    s.valid = false;
    Transform* t = s.transform.Get();
    if (!t || !s.resolved) {
        Transform* root = root_.Get();
        t = !root ? nullptr : s.path.empty() ? root : root->Find(s.path);
        s.transform = Ref<Transform>(t);
        s.resolved = true;
        if (!t) {
            if (!s.missingLogged && root)
                Log::Warning("Animation on '" + root->Owner()->Name() + "': no child '" + s.path + "' to animate");
            s.missingLogged = true;
            s.resolved = false;  // look again next time: the child may appear
            return false;
        }
    }
    switch (s.target) {
        case CurveTarget::LocalPosition: s.current = Vector4(t->LocalPosition(), 0); break;
        case CurveTarget::LocalScale: s.current = Vector4(t->LocalScale(), 0); break;
        case CurveTarget::LocalEuler:
            // Both forms are needed: the Euler angles fill axes the clip does not animate, the
            // quaternion is the reference for alignment and for the leftover weight in Apply.
            s.currentRot = t->LocalRotation();
            s.current = Vector4(t->LocalEulerAngles(), 0);
            break;
        case CurveTarget::MaterialFloat: {
            const auto& hooks = GetMaterialPropertyHooks();
            float f = 0;
            // The presence tests come first because calling an empty std::function throws. A
            // property without a setter is left out of the blend as well.
            if (!hooks.getFloat || !hooks.setFloat || !hooks.getFloat(*t->Owner(), s.materialProperty, f)) return false;
            s.current = {f, 0, 0, 0};
            break;
        }
        case CurveTarget::MaterialColor: {
            const auto& hooks = GetMaterialPropertyHooks();
            Color c;
            if (!hooks.getColor || !hooks.setColor || !hooks.getColor(*t->Owner(), s.materialProperty, c)) return false;
            s.current = {c.r, c.g, c.b, c.a};
            break;
        }
        default: return false;
    }
    s.valid = true;
    return true;
}

void PoseBlender::Begin() {
    // The layer sums need no reset here, since Add clears them when a slot first appears in a
    // layer.
    for (int i : poseSlots_) {
        Slot& s = slots_[static_cast<size_t>(i)];
        s.currentRead = false;
        s.total = {};
        s.totalWeight = 0;
        s.additive = {};
        s.additiveRot = Quaternion::Identity();
        s.hasAdditive = false;
    }
    poseSlots_.clear();
}

void PoseBlender::BeginLayer() { layerSlots_.clear(); }

// Starts from the present values and overwrites just the components that have a curve. A clip with
// only a y rotation curve thus keeps the present x and z angles. ReadCurrent must have run for
// these slots before.
void PoseBlender::Sample(const AnimationClip& clip, const ClipMap& map, float time, std::vector<Vector4>& out) const {
    out.resize(map.slots.size());
    for (size_t i = 0; i < map.slots.size(); ++i) out[i] = slots_[static_cast<size_t>(map.slots[i])].current;
    const auto& curves = clip.Curves();
    for (size_t i = 0; i < curves.size(); ++i)
        At(out[static_cast<size_t>(map.curveLocal[i])], curves[i].component) = curves[i].curve.Evaluate(time);
    for (size_t i = 0; i < map.slots.size(); ++i) {
        const Slot& s = slots_[static_cast<size_t>(map.slots[i])];
        // Converted only after all curves are in, because the three angles make one rotation
        // together. From here on the vector holds a quaternion, not angles.
        if (s.target == CurveTarget::LocalEuler) out[i] = Aligned(Quaternion::Euler(out[i].xyz()), s.currentRot);
    }
}

void PoseBlender::Add(const AnimationClip& clip, float time, float weight, bool additive) {
    if (weight <= 0) return;
    const ClipMap& map = MapFor(clip);
    // Present values first: the clip's unanimated axes keep them.
    for (int si : map.slots) {
        Slot& s = slots_[static_cast<size_t>(si)];
        // Tested before ReadCurrent sets the flag, so a slot enters poseSlots_ once per pose
        // however many clips touch it.
        if (!s.currentRead) poseSlots_.push_back(si);
        ReadCurrent(s);
    }
    Sample(clip, map, time, values_);
    if (additive) Sample(clip, map, 0.f, values0_);
    for (size_t i = 0; i < map.slots.size(); ++i) {
        const int si = map.slots[i];
        Slot& s = slots_[static_cast<size_t>(si)];
        if (!s.valid) continue;
        const Vector4 v = values_[i];
        // Additive samples bypass the layer sums, so the weight taken by higher layers does not
        // reduce them.
        if (additive) {
            if (s.target == CurveTarget::LocalEuler) {
                // dq is the turn from the clip's pose at time 0 to its pose now. Slerp from
                // identity takes a part of it: a 90 degree turn at weight 0.5 adds 45 degrees.
                Quaternion dq = VecToQuat(v) * Quaternion::Inverse(VecToQuat(values0_[i]));
                s.additiveRot = Quaternion::Slerp(Quaternion::Identity(), dq, weight) * s.additiveRot;
            } else {
                s.additive = Add4(s.additive, Mul4(Sub4(v, values0_[i]), weight));
            }
            s.hasAdditive = true;
            continue;
        }
        // First sample for this slot in the layer: start its sums afresh and list it for EndLayer.
        if (!s.inLayer) {
            s.inLayer = true;
            s.layerSum = {};
            s.layerWeight = 0;
            layerSlots_.push_back(si);
        }
        s.layerSum = Add4(s.layerSum, Mul4(v, weight));
        s.layerWeight += weight;
    }
}

void PoseBlender::EndLayer() {
    for (int si : layerSlots_) {
        Slot& s = slots_[static_cast<size_t>(si)];
        s.inLayer = false;
        if (s.layerWeight <= 0) continue;
        // Example: weights 0.5 and 1 sum to 1.5, capped at 1; with 0.25 already taken by higher
        // layers the share is 0.75, and layerSum is scaled by 0.75 / 1.5 = 0.5.
        float share = std::min(s.layerWeight, 1.f) * (1.f - s.totalWeight);
        if (share <= 0) continue;
        s.total = Add4(s.total, Mul4(s.layerSum, share / s.layerWeight));
        s.totalWeight += share;
    }
    layerSlots_.clear();
}

void PoseBlender::Apply() {
    const auto& hooks = GetMaterialPropertyHooks();
    for (int si : poseSlots_) {
        Slot& s = slots_[static_cast<size_t>(si)];
        if (!s.valid || (s.totalWeight <= 0 && !s.hasAdditive)) continue;
        Transform* t = s.transform.Get();
        if (!t) continue;
        // With a total weight of 0.7 the present value gets 0.3. A slot with additive clips alone
        // has rest 1, so they add to the unchanged present value.
        float rest = 1.f - std::min(s.totalWeight, 1.f);
        if (s.target == CurveTarget::LocalEuler) {
            // A weighted sum of quaternions is not of unit length; VecToQuat normalises it.
            // Aligning currentRot with itself merely converts it to a vector.
            Quaternion q = VecToQuat(Add4(s.total, Mul4(Aligned(s.currentRot, s.currentRot), rest)));
            if (s.hasAdditive) q = (s.additiveRot * q).Normalized();
            t->SetLocalRotation(q);
            continue;
        }
        Vector4 v = Add4(Add4(s.total, Mul4(s.current, rest)), s.additive);
        switch (s.target) {
            case CurveTarget::LocalPosition: t->SetLocalPosition(v.xyz()); break;
            case CurveTarget::LocalScale: t->SetLocalScale(v.xyz()); break;
            case CurveTarget::MaterialFloat:
                if (hooks.setFloat) hooks.setFloat(*t->Owner(), s.materialProperty, v.x);
                break;
            case CurveTarget::MaterialColor:
                if (hooks.setColor) hooks.setColor(*t->Owner(), s.materialProperty, Color(v.x, v.y, v.z, v.w));
                break;
            default: break;
        }
    }
}

}  // namespace engine
