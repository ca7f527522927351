/*
 * Turns a movement record into one timed run of a path component, choosing the loop type from the
 * record's mode.
 */
#include "editor/LMClientMethod.h"

#include "characters/PathMove_T.h"
#include "game/IIParam_Move.h"

#include "engine/core/Transform.h"

namespace pellum::levelmaker {

void LMClientMethod::Move(orvane::indiegame::PathMove_T* pathMove, const IIParam_Move& m, bool orienttopath,
                          std::function<void()> callback) {
    // Leaving here drops the callback without running it, so callers must not wait for it on a
    // short path.
    if (!pathMove || m.points.size() < 2) return;
    std::vector<engine::Vector3> world;
    world.reserve(m.points.size());
    // Converted once, before the move starts, so the object's own motion cannot shift the points
    // still ahead.
    for (const auto& p : m.points) world.push_back(pathMove->GetTransform()->TransformPoint(p));
    using Loop = orvane::indiegame::PathMove_T::LoopType;
    const Loop loop = m.moveMode == IIParam_Move::MoveModel::Loop       ? Loop::Loop
                      : m.moveMode == IIParam_Move::MoveModel::Pingpong ? Loop::PingPong
                                                                        : Loop::None;
    pathMove->Move_WorldPoints_Time(m.costTime, world, std::move(callback), orienttopath, engine::Ease::Linear, loop);
}

}  // namespace pellum::levelmaker
