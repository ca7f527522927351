#pragma once
// Path queries on the navigation mesh of the current NavigationSystem
// (NavigationSystem.h). Area 0 is the walkable area, so area mask 1 (bit 0)
// is what the game asks for; kAllAreas takes every area. Main thread only.
#include "engine/math/Vector.h"

#include <optional>
#include <vector>

namespace engine {

enum class NavMeshPathStatus {
    PathComplete,
    PathPartial,  // the goal cannot be reached: the path ends as near to it as the mesh allows
    PathInvalid,  // no path (no mesh, or start or goal too far from it)
};

struct NavMeshPath {
    // Corner points from the start (on the mesh, below or near the given
    // start) to the goal or the nearest reachable point.
    std::vector<Vector3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    void Clear() { corners.clear(); status = NavMeshPathStatus::PathInvalid; }
};

struct NavMeshHit {
    Vector3 position;
    float distance = 0;
};

class NavMesh {
public:
    static constexpr int kAllAreas = -1;
    static constexpr int kWalkableArea = 0;

    // Fills `path`; true for a complete or partial path (see path.status).
    // Start and goal are snapped to the mesh within 1 unit sideways and 2
    // units up or down.
    static bool CalculatePath(Vector3 source, Vector3 target, int areaMask, NavMeshPath& path);
    // Nearest point of the mesh within maxDistance.
    static std::optional<NavMeshHit> SamplePosition(Vector3 position, float maxDistance, int areaMask = kAllAreas);
    // Whether a mesh has been built.
    static bool Available();
};

}  // namespace engine
