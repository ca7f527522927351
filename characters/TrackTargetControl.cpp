/*
 * Moves an object along fixed points while the last one follows a target. A Move call copies the
 * points and measures the curve; Update corrects the end point when the target has moved and
 * leaves the motion, the callback and the removal to AdvanceTrack.
 */
#include "characters/TrackTargetControl.h"

#include "engine/tween/TweenPath.h"

namespace orvane::indiegame {

void TrackTargetControl::Update() {
    if (isPaused) return;
    // lastIdx is -1 until a Move call fills paths, so nothing is indexed before then. If the
    // target disappears, the end point stays where it last was.
    if (engine::Transform* t = targetTrans.Get(); t && lastIdx >= 0) {
        const engine::Vector3 p = t->Position();
        // Compared with the stored point, not with the last frame, so slow drift adds up until it
        // passes the threshold.
        if (engine::Vector3::Distance(p, paths[static_cast<size_t>(lastIdx)]) > kFollowThreshold) {
            paths[static_cast<size_t>(lastIdx)] = p;
            totalDistance = engine::PathLength(paths);
        }
    }
    AdvanceTrack(this, moveType, costTime, costSpeed, paths, totalDistance, percent, overDistance, _callback);
}

void TrackTargetControl::MoveBySpeed(engine::Transform* target, float speed, const std::vector<engine::Vector3>& points,
                                     std::function<void()> callback) {
    moveType = MoveType::Speed;
    costSpeed = speed;
    MoveCommon(target, points, std::move(callback));
}

void TrackTargetControl::MoveByTime(engine::Transform* target, float time, const std::vector<engine::Vector3>& points,
                                    std::function<void()> callback) {
    moveType = MoveType::Time;
    costTime = time;
    MoveCommon(target, points, std::move(callback));
}

void TrackTargetControl::MoveCommon(engine::Transform* target, const std::vector<engine::Vector3>& points,
                                    std::function<void()> callback) {
    targetTrans = target;
    _callback = std::move(callback);
    paths = points;
    // Guarantees one element, which back() and lastIdx rely on; an empty list gives lastIdx 0.
    if (paths.empty()) paths.push_back(engine::Vector3::Zero());
    lastIdx = static_cast<int>(paths.size()) - 1;
    if (target) paths.back() = target->Position();
    // Needed here because Update measures again only after the target has moved.
    totalDistance = engine::PathLength(paths);
}

}  // namespace orvane::indiegame
