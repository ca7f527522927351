/*
 * Moves an object along a curve and removes the mover at the end. A Move call stores the mode and
 * the points; Update then refreshes the points, measures the curve and passes everything to
 * AdvanceTrack. That function keeps no state: progress lives in the caller's percent and
 * overDistance, passed by reference, which lets different controls share it.
 */
#include "characters/TrackPathControl.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenPath.h"

namespace orvane::indiegame {

void AdvanceTrack(engine::Component* self, TrackPathControl::MoveType moveType, float costTime, float costSpeed,
                  const std::vector<engine::Vector3>& paths, float totalDistance, float& percent, float& overDistance,
                  const std::function<void()>& callback) {
    const float dt = engine::Time::DeltaTime();
    if (moveType == TrackPathControl::MoveType::Time) {
        // With costTime 0.5 and a frame of 0.02 s, percent grows by 0.04. A time of zero or less
        // finishes in this frame.
        percent = costTime > 0 ? percent + dt / costTime : 1.f;
    } else {
        // Distance is what accumulates, and the fraction is worked out anew against the present
        // length: 3 units of 10 is 0.3, but if the curve grows to 12 it becomes 0.25.
        overDistance += costSpeed * dt;
        // A curve of no length is done at once.
        percent = totalDistance > 0 ? overDistance / totalDistance : 1.f;
    }
    self->GetTransform()->SetPosition(engine::PathPoint(paths, percent));
    // The object is already at its last position when the callback runs, and the component is
    // destroyed only afterwards.
    if (percent >= 1) {
        if (callback) callback();
        engine::SceneObject::Destroy(self);
    }
}

void TrackPathControl::Update() {
    if (isPaused) return;
    // A transform that is gone leaves its point at the last known position, so the curve keeps its
    // shape.
    for (size_t i = 0; i < trans.size() && i < paths.size(); ++i)
        if (engine::Transform* t = trans[i].Get()) paths[i] = t->Position();
    totalDistance = engine::PathLength(paths);
    AdvanceTrack(this, moveType, costTime, costSpeed, paths, totalDistance, percent, overDistance, _callback);
}

void TrackPathControl::MoveBySpeed(float speed, const std::vector<engine::Transform*>& points,
                                   std::function<void()> callback) {
    moveType = MoveType::Speed;
    costSpeed = speed;
    MoveCommon(points, std::move(callback));
}

void TrackPathControl::MoveByTime(float time, const std::vector<engine::Transform*>& points,
                                  std::function<void()> callback) {
    moveType = MoveType::Time;
    costTime = time;
    MoveCommon(points, std::move(callback));
}

void TrackPathControl::MoveCommon(const std::vector<engine::Transform*>& points, std::function<void()> callback) {
    trans.assign(points.begin(), points.end());
    _callback = std::move(callback);
    // Sized to match points, so indices agree with trans; a null entry stays at the zero vector.
    paths.assign(points.size(), engine::Vector3::Zero());
    for (size_t i = 0; i < points.size(); ++i)
        if (points[i]) paths[i] = points[i]->Position();
}

}  // namespace orvane::indiegame
