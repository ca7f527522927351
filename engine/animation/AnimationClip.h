#pragma once
// A named clip: keyframe curves over the animated object's children and
// their material properties, a length, a wrap mode and events.
//
// Curve bindings name a child by path from the animated object ("" is the
// object itself, "Bip001/Bip001 Pelvis" a descendant) and a property:
//   localPosition.x|y|z      local position, units
//   localEulerAngles.x|y|z   local rotation as Euler degrees (blended as rotations)
//   localScale.x|y|z
//   material.NAME            float property NAME of the object's renderer
//   material.NAME.r|g|b|a    one channel of colour property NAME
//
// JSON form (a field of engine.Animation / engine.Animator, one object per clip):
//   {"name": "Go", "length": 0.8667, "wrapMode": 2,
//    "curves": [
//      {"path": "Body/LeftLeg", "property": "localEulerAngles.x",
//       "keys": [[0, 0], [0.43, 30], [0.8667, 0]]},
//      {"path": "Body", "property": "localPosition",            // vector form:
//       "keys": [[0, 0, 1, 0], [0.43, 0, 1.05, 0], [0.8667, 0, 1, 0]]},
//      {"path": "", "property": "material._Alpha", "keys": [[0, 1, 0, 0], [1, 0, 0, 0]]}],
//    "events": [{"time": 0.1524, "functionName": "OnWalkEffect",
//                "stringParameter": "Bip001 R Toe0"}]}
// Keys are [time, value] (tangents smoothed) or [time, value, inTangent,
// outTangent]. The vector form (property without an axis, position / Euler /
// scale only) takes [time, x, y, z] keys and becomes three smoothed curves.
// "length" may be left out: the clip then lasts until its last key.
// "wrapMode" is the WrapMode number (0 default, 1 once, 2 loop, 4 ping-pong,
// 8 clamp forever). Unknown properties are logged and skipped.
#include "engine/core/FieldCodec.h"
#include "engine/math/Curves.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// How a clip's time maps onto its length. Default defers to the owner
// (state, then component); when nothing says otherwise it means Once.
enum class WrapMode { Default = 0, Once = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

// A call of the named notice on the animated object's components (through
// SceneObject::SendMessage, argument std::string stringParameter) each time
// playback passes `time` (seconds into the clip).
struct AnimationEvent {
    float time = 0;
    std::string functionName;
    std::string stringParameter;
    bool operator==(const AnimationEvent&) const = default;
};

enum class CurveTarget : uint8_t { None, LocalPosition, LocalEuler, LocalScale, MaterialFloat, MaterialColor };

struct ClipCurve {
    std::string path;
    std::string property;
    AnimationCurve curve;
    // From the property name.
    CurveTarget target = CurveTarget::None;
    int component = 0;             // axis or colour channel
    std::string materialProperty;  // for material targets
};

// Parses a binding property name; false for one we cannot animate.
bool ParseCurveProperty(const std::string& property, CurveTarget& target, int& component,
                        std::string& materialProperty);

class AnimationClip {
public:
    AnimationClip();
    explicit AnimationClip(std::string name);
    AnimationClip(const AnimationClip& other);
    AnimationClip& operator=(const AnimationClip& other);

    std::string name;
    WrapMode wrapMode = WrapMode::Default;

    // Seconds: the set length, else the time of the last key of any curve.
    float Length() const;
    void SetLength(float seconds);

    // Sets the curve of (path, property), replacing an earlier one; an empty
    // curve removes it. False (and a warning) for a property we cannot animate.
    bool SetCurve(const std::string& path, const std::string& property, AnimationCurve curve);
    const std::vector<ClipCurve>& Curves() const { return curves_; }

    // Events stay sorted by time. An event equal to one the clip already has
    // is not added again (adding the same events on each level start must not
    // multiply them); returns false then.
    bool AddEvent(AnimationEvent event);
    const std::vector<AnimationEvent>& Events() const { return events_; }
    void ClearEvents() { events_.clear(); }

    // Changes whenever the curves change; unique across all clips, so a
    // (clip address, version) pair identifies a curve set.
    uint64_t Version() const { return version_; }

private:
    void Touch();
    float length_ = -1;
    std::vector<ClipCurve> curves_;
    std::vector<AnimationEvent> events_;
    uint64_t version_ = 0;
};

// Clip lists in templates: each element is a clip in the JSON form above.
// Copying (Instantiate) gives each copy its own clips, so events added at run
// time stay with the copy.
template <>
struct FieldCodec<std::shared_ptr<AnimationClip>> {
    static bool Read(std::shared_ptr<AnimationClip>& out, const JsonValue& v, const FieldReadContext& ctx);
    static JsonValue Write(const std::shared_ptr<AnimationClip>& in, const FieldWriteContext& ctx);
    static void Copy(const std::shared_ptr<AnimationClip>& src, std::shared_ptr<AnimationClip>& dst,
                     const FieldCopyContext&) {
        dst = src ? std::make_shared<AnimationClip>(*src) : nullptr;
    }
};

// Reads one clip from its JSON form; false (with a log line naming the
// problem) when the value is not a clip. Partial problems (an unknown
// property, a bad key) skip that curve only.
bool ReadAnimationClip(AnimationClip& out, const JsonValue& v);
JsonValue WriteAnimationClip(const AnimationClip& clip);

}  // namespace engine
