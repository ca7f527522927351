#pragma once
// Blends clips sampled at given times into one pose over an object's
// hierarchy and writes it. Used by Animation and Animator; not for game code.
//
// One pose:  Begin(); per layer, highest first: BeginLayer(); Add(...)...;
// EndLayer(); then Apply(). Inside a layer the weights are normalised when
// they sum to more than 1; a layer takes min(sum, 1) of the weight still left
// by higher layers. Whatever weight is left at the end keeps the property's
// present value. Additive clips add weight × (value − value at time 0) on top.
// Rotations blend as quaternions.
#include "engine/animation/AnimationClip.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <string>
#include <vector>

namespace engine {

class PoseBlender {
public:
    void SetRoot(Transform* root);
    void Begin();
    void BeginLayer();
    // `time` in clip seconds (already wrapped); weight 0..1.
    void Add(const AnimationClip& clip, float time, float weight, bool additive = false);
    void EndLayer();
    void Apply();

private:
    struct Slot {
        std::string path;
        CurveTarget target = CurveTarget::None;  // LocalEuler stands for the whole rotation
        std::string materialProperty;
        Ref<Transform> transform;
        bool missingLogged = false;
        bool resolved = false;
        // Per pose:
        bool currentRead = false;
        bool valid = false;
        Vector4 current;      // present value (rotation: Euler in xyz, quaternion kept apart)
        Quaternion currentRot;
        Vector4 layerSum;
        float layerWeight = 0;
        Vector4 total;
        float totalWeight = 0;
        Vector4 additive;
        Quaternion additiveRot;
        bool hasAdditive = false;
        bool inLayer = false;
    };
    struct ClipMap {
        const AnimationClip* clip = nullptr;
        uint64_t version = 0;
        std::vector<int> curveSlot;   // slot per curve
        std::vector<int> slots;       // distinct slots the clip touches
        std::vector<int> curveLocal;  // per curve, its slot's index in `slots`
    };

    const ClipMap& MapFor(const AnimationClip& clip);
    int SlotFor(const ClipCurve& c);
    bool ReadCurrent(Slot& s);
    void BuildMap(ClipMap& m, const AnimationClip& clip);
    // The clip's values at `time` for each of map.slots, into `out`.
    void Sample(const AnimationClip& clip, const ClipMap& map, float time, std::vector<Vector4>& out) const;

    Ref<Transform> root_;
    std::vector<Slot> slots_;
    std::vector<ClipMap> maps_;
    std::vector<int> layerSlots_;
    std::vector<int> poseSlots_;
    std::vector<Vector4> values_, values0_;
};

}  // namespace engine
