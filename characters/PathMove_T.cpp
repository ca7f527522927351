/*
 * Moves the object along a path with a tween and turns it by watching its own position. The tween
 * changes the position, while Update compares it with lastPos and faces the difference, so the
 * turning needs no knowledge of the path. A run without a loop finishes in OnMoveEnd, which
 * removes the component.
 */
#include "characters/PathMove_T.h"

#include "framework/Helper.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace orvane::indiegame {

void PathMove_T::Awake() { lastPos = GetTransform()->Position(); }

void PathMove_T::Update() {
    const engine::Vector3 pos = GetTransform()->Position();
    const engine::Vector3 delta = pos - lastPos;
    // A zero displacement has no direction to look along, so the rotation is left as it is.
    if (delta.SqrMagnitude() > 0) GetTransform()->SetRotation(engine::Quaternion::LookRotation(delta, engine::Vector3::Up()));
    lastPos = pos;
}

// Stopping the tween also keeps its completion handler, which captures this, from running later.
void PathMove_T::OnDestroy() { engine::Tweens::Kill(GetTransform(), false, engine::TweenKind::Path); }

void PathMove_T::Move_WorldPoints_Time(float time, const std::vector<engine::Vector3>& points,
                                       std::function<void()> callback, bool orienttopath, engine::Ease easeType,
                                       LoopType loopType) {
    _callback = std::move(callback);
    if (points.size() < 2) return;
    engine::Tween t = engine::Tweens::Path(GetTransform(), points, time).SetEase(easeType);
    switch (loopType) {
        case LoopType::Loop: t.SetLoops(-1, engine::LoopType::Restart); break;
        case LoopType::PingPong: t.SetLoops(-1, engine::LoopType::Yoyo); break;
        case LoopType::None: t.OnComplete([this] { OnMoveEnd(); }); break;
    }
}

void PathMove_T::Move_LocalPoints_Time(float time, const std::vector<engine::Vector3>& points,
                                       std::function<void()> callback, bool orienttopath) {
    // The points are converted once, before the tween moves the object; its later motion does not
    // shift the path.
    Move_WorldPoints_Time(time, pellum::common::Helper::ToWorldPoints(GetTransform(), points), std::move(callback),
                          orienttopath, engine::Ease::Linear, LoopType::None);
}

void PathMove_T::OnMoveEnd() {
    // The callback runs before the component asks for its own destruction.
    if (_callback) _callback();
    engine::SceneObject::Destroy(this);
}

}  // namespace orvane::indiegame
