#pragma once
// An agent that walks its object over the navigation mesh, on DetourCrowd.
// It moves the object's transform at the start of each frame, on scaled
// time (it stands still while the time scale is 0), and keeps the object's
// height above the mesh that it had when it was placed.
//
// While it has no path or is stopped, the transform leads: move the object
// (tweens, scripts) and the agent follows it onto the mesh. While it walks,
// the agent leads.
//
// SetDestination always starts walking, also when the agent was stopped
// (isStopped is cleared), so a held agent moves again when given a
// destination. Paths are planned at once: PathPending() is always false.
// The agent stops by itself once within stoppingDistance (or 0.01) of the
// destination; it keeps the path until ResetPath or a new destination.
//
// Without a mesh, or placed more than 2 units from it, the agent does not
// move and SetDestination returns false (with one warning).
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace engine {

class NavMeshAgent : public Component {
public:
    float speed = 3.5f;           // units per second
    float angularSpeed = 120.f;   // degrees per second, turning to face the way it walks
    float acceleration = 8.f;     // units per second squared
    float stoppingDistance = 0.f;
    float radius = 0.5f;
    float height = 2.f;
    bool updatePosition = true;   // false: the agent walks, the transform stays
    bool updateRotation = true;
    int areaMask = -1;

    bool SetDestination(Vector3 target);
    Vector3 Destination() const { return destination_; }
    bool IsStopped() const { return stopped_; }
    void SetStopped(bool stopped);
    // Drops the path: the agent stands where it is.
    void ResetPath();
    bool HasPath() const { return hasPath_; }
    bool PathPending() const { return false; }
    // Whether the path reaches the destination (false for a partial path).
    bool PathComplete() const { return !partial_; }
    // Along the path from the agent to the end of its path; 0 without a path.
    float RemainingDistance() const;
    // World velocity of the last frame's move.
    Vector3 Velocity() const { return velocity_; }
    // The agent's place on the mesh (the transform's, when not walking).
    Vector3 NextPosition() const;
    bool IsOnNavMesh() const;
    // Moves the object and the agent to `position` (snapped to the mesh).
    bool Warp(Vector3 position);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class NavigationSystem;
    friend struct NavWorld;
    int crowdIndex_ = -1;
    Vector3 destination_;
    Vector3 velocity_;
    Vector3 lastWritten_;
    float baseOffset_ = 0;
    bool hasPath_ = false;
    bool stopped_ = false;
    bool partial_ = false;
    bool arrived_ = false;
    bool registered_ = false;
    bool warnedNoMesh_ = false;
};

}  // namespace engine
