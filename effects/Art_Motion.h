#pragma once
// Transform animators placed by the artists. Game time is the engine's
// scaled time since start; amounts given per frame depend on the frame rate.
//
//   Art_LookCamera      each frame turns the object to look at the main
//                       camera; limitAxis "x", "y" or "z" (blanks around it
//                       ignored) keeps the object's own coordinate on that
//                       axis in the look target.
//   Art_RotateSelf      after all per-frame steps (LateUpdate) rotates by
//                       rotateSpeed degrees about the left (x), up (y) or
//                       forward (z) vector, in self or world space.
//   Art_RotateSelf_n    when enabled targets the local player's object; each
//                       frame, while its own yaw is at most 180 degrees and the
//                       target is within `distance` along world z, rotates by
//                       `speed` degrees about its own up axis.
//   Art_TransformControl  each frame, for each axis set (up_down: up,
//                       left_right: left, front_back: forward) whose _rate and
//                       _duration are positive: _phi = game time / _rate x 2 pi,
//                       _amplitude = cos(_phi) x _duration, and the world
//                       position moves by axis x _amplitude x 0.1.
//
// Template forms:
//   {"type": "orvane.indiegame.Art_LookCamera", "limitAxis": "y"}
//   {"type": "orvane.indiegame.Art_RotateSelf", "rotateSpeed": 1, "lockAxis": 1, "space": 0}
//   {"type": "orvane.indiegame.Art_RotateSelf_n", "distance": 3, "speed": 3}
//   {"type": "orvane.indiegame.Art_TransformControl", "up_down": {"_duration": 0.1, "_rate": 2}}
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <string>

namespace orvane::indiegame {

class Art_LookCamera : public engine::Component {
public:
    std::string limitAxis;

    void Update() override;
};

class Art_RotateSelf : public engine::Component {
public:
    enum class LockAxis { x = 0, y = 1, z = 2 };

    float rotateSpeed = 0;
    int lockAxis = static_cast<int>(LockAxis::x);
    int space = 0;  // 0 self, 1 world

    void LateUpdate() override;
};

class Art_RotateSelf_n : public engine::Component {
public:
    float distance = 3;
    float speed = 3;
    engine::Ref<engine::Transform> _target;

    void OnEnable() override;
    void Update() override;
};

// One axis of Art_TransformControl.
struct Art_TransformAxis {
    float _duration = 0.1f;
    float _rate = 1;
    float _phi = 0;
    float _amplitude = 0;
};

class Art_TransformControl : public engine::Component {
public:
    Art_TransformAxis up_down, left_right, front_back;

    void Update() override;
};

}  // namespace orvane::indiegame
