#pragma once
// PathFinding: walks the object's pawn along a path of the navigation mesh
// (walkable area only, mask 1). Each frame (Update) while a path is walked:
// corners reached within this frame's step (MoveSpeed x frame time) are
// dropped, the pawn faces the next one and moves on at its current speed;
// after the last it stops. The pawn keeps the speed it had: give it one with
// IPawn::Move(speed) before or after PathFind. Nothing in this game starts
// a path.
#include "characters/IPawn.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

#include <deque>

namespace orvane::indiegame {

class PathFinding : public engine::Component {
public:
    static constexpr int kWalkableAreaMask = 1;

    // A path is being walked.
    bool pathfinding = false;
    // World corners still ahead, the first being the next target.
    std::deque<engine::Vector3> points;
    IPawn* pawnContorl = nullptr;

    void Start() override;
    void Update() override;

    // Plans from the object's position to `pos`; the corners (the first is
    // the start) become `points`. A failed query or an empty path logs
    // "PathFind ERROR!" and walks nothing.
    void PathFind(engine::Vector3 pos);
    // Plans again from here to the last corner, when there is one.
    void ResumePath();
    void CancelPathFind(bool clearData);

private:
    IPawn* Pawn();
    engine::Ref<engine::Component> pawnComponent_;
};

}  // namespace orvane::indiegame
