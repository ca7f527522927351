#pragma once
// TrackTargetControl: like TrackPathControl over fixed points whose last
// point follows a moving target: each frame (Update, unless isPaused) a
// target more than 0.01 away from the last point replaces it and the curve
// length is measured again. No code of this game adds it.
#include "characters/TrackPathControl.h"

namespace orvane::indiegame {

class TrackTargetControl : public engine::Component {
public:
    using MoveType = TrackPathControl::MoveType;
    static constexpr float kFollowThreshold = 0.01f;

    float percent = 0;
    float costTime = 0.5f;
    float costSpeed = 0.5f;
    float overDistance = 0;
    float totalDistance = 0;
    std::vector<engine::Vector3> paths;
    engine::Ref<engine::Transform> targetTrans;
    int lastIdx = -1;
    MoveType moveType = MoveType::Speed;
    std::function<void()> _callback;
    bool isPaused = false;

    void Update() override;

    void MoveBySpeed(engine::Transform* target, float speed, const std::vector<engine::Vector3>& points,
                     std::function<void()> callback);
    void MoveByTime(engine::Transform* target, float time, const std::vector<engine::Vector3>& points,
                    std::function<void()> callback);
    // The last point is replaced by the target's position. An empty list
    // gets the target as its only point.
    void MoveCommon(engine::Transform* target, const std::vector<engine::Vector3>& points, std::function<void()> callback);
};

}  // namespace orvane::indiegame
