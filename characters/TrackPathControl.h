#pragma once
// TrackPathControl: moves this object along the smooth curve through the
// current positions of a list of transforms (they may move), by time or by
// speed. Each frame (Update, unless isPaused) the curve is rebuilt, percent
// advances (Time: frame time / costTime; Speed: overDistance / curve
// length) and the object is placed at that fraction; at 1 the callback
// runs and the component destroys itself. No code of this game adds it.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"

#include <functional>
#include <vector>

namespace orvane::indiegame {

class TrackPathControl : public engine::Component {
public:
    enum class MoveType : int { Time = 0, Speed = 1 };

    float percent = 0;
    // Seconds for the whole curve (Time).
    float costTime = 0.5f;
    // Units per second (Speed).
    float costSpeed = 0.5f;
    float overDistance = 0;
    float totalDistance = 0;
    std::vector<engine::Vector3> paths;
    std::vector<engine::Ref<engine::Transform>> trans;
    MoveType moveType = MoveType::Speed;
    std::function<void()> _callback;
    bool isPaused = false;

    void Update() override;

    void MoveBySpeed(float speed, const std::vector<engine::Transform*>& points, std::function<void()> callback);
    void MoveByTime(float time, const std::vector<engine::Transform*>& points, std::function<void()> callback);
    void MoveCommon(const std::vector<engine::Transform*>& points, std::function<void()> callback);
};

// Shared by the track controls: advances percent, places `self` on the
// curve through `paths`, and on reaching the end calls back and destroys
// `self`.
void AdvanceTrack(engine::Component* self, TrackPathControl::MoveType moveType, float costTime, float costSpeed,
                  const std::vector<engine::Vector3>& paths, float totalDistance, float& percent, float& overDistance,
                  const std::function<void()>& callback);

}  // namespace orvane::indiegame
