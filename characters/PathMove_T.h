#pragma once
// PathMove_T: one path tween of this object along points, driven by the
// level maker tools. The object starts at the first point (no lead-in). Each
// frame (Update) it faces along its displacement since the last frame
// (world up); with no displacement it keeps its facing. Without a loop the
// tween's end calls the callback and destroys this component; a looping one
// runs until the component goes, and its destruction stops every path tween
// on the object.
#include "characters/MotionBase.h"

#include "engine/math/Vector.h"
#include "engine/tween/Ease.h"

#include <functional>
#include <vector>

namespace orvane::indiegame {

class PathMove_T : public MotionBase {
public:
    enum class LoopType : int { None = 0, Loop = 1, PingPong = 2 };

    std::function<void()> _callback;
    engine::Vector3 lastPos;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Fewer than two points: only the callback is stored (never called).
    // orienttopath is not passed to the tween (facing is per frame).
    void Move_WorldPoints_Time(float time, const std::vector<engine::Vector3>& points, std::function<void()> callback,
                               bool orienttopath, engine::Ease easeType, LoopType loopType);
    // Local points of this object, linear, no loop.
    void Move_LocalPoints_Time(float time, const std::vector<engine::Vector3>& points, std::function<void()> callback,
                               bool orienttopath);
    void OnMoveEnd();
};

}  // namespace orvane::indiegame
