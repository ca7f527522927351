/*
 * Asks the navigation mesh for a list of corners and steers the object's pawn through them.
 * PathFind fills the queue and raises the flag; Update then consumes corners from the front,
 * turning the pawn and reissuing its current speed. The pawn does the moving, so at speed zero the
 * step is zero and no corner is dropped.
 */
#include "characters/PathFinding.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"
#include "engine/navigation/NavMesh.h"

#include <cmath>

namespace orvane::indiegame {

void PathFinding::Start() {
    pawnContorl = GetComponent<IPawn>();
    // The interface pointer cannot tell when its component is destroyed; this reference can, and
    // Pawn() clears the pointer by it.
    pawnComponent_ = dynamic_cast<engine::Component*>(pawnContorl);
}

IPawn* PathFinding::Pawn() {
    if (!pawnComponent_) pawnContorl = nullptr;
    return pawnContorl;
}

void PathFinding::PathFind(engine::Vector3 pos) {
    points.clear();
    engine::NavMeshPath path;
    const bool found = engine::NavMesh::CalculatePath(GetTransform()->Position(), pos, kWalkableAreaMask, path);
    points.assign(path.corners.begin(), path.corners.end());
    if (found && !points.empty()) {
        pathfinding = true;
        return;
    }
    points.clear();
    engine::Log::Info("PathFind ERROR!");
}

void PathFinding::ResumePath() {
    // The corner is passed by value, so PathFind can clear the queue it came from.
    if (!points.empty()) PathFind(points.back());
}

void PathFinding::CancelPathFind(bool clearData) {
    pathfinding = false;
    if (clearData) points.clear();
}

void PathFinding::Update() {
    if (!pathfinding || points.empty()) return;
    IPawn* pawn = Pawn();
    if (!pawn) return;
    const float step = pawn->MoveSpeed() * engine::Time::DeltaTime();
    while (!points.empty()) {
        const engine::Vector3 pos = GetTransform()->Position();
        const engine::Vector3 target = points.front();
        if (engine::Vector3::Distance(pos, target) < step) {
            points.pop_front();
            if (points.empty()) {
                pathfinding = false;
                pawn->Stop();
            }
            continue;
        }
        const engine::Vector3 dir = target - pos;
        // Yaw 0 looks along +z, hence x before z: a target straight along +x gives 90.
        pawn->SetRotation(std::atan2(dir.x, dir.z) * engine::kRad2Deg);
        pawn->Move();
        return;
    }
}

}  // namespace orvane::indiegame
