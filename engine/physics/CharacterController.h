#pragma once
// A capsule that moves by sweeps and slides along what it hits. The capsule
// stays upright (world y) whatever the object's rotation; `center` is in
// local space, `height` (full, caps included) and `radius` are scaled by
// the object's scale (height by y, radius by the larger of x and z).
//
// It is blocked by every enabled, non-trigger collider on a layer it
// collides with (layer matrix), except colliders of its own object and of
// descendants without a Rigidbody of their own, and passes through
// triggers. It keeps `skinWidth` between its capsule and what it touches.
// As a collider it is a moving participant: it sends trigger notices with
// triggers and contact notices with solid colliders it touches (within
// its skin). Its own `isTrigger` is ignored.
//
// Moves happen at once (the transform is set before Move returns); use
// them from Update or FixedUpdate. Main thread only.
#include "engine/physics/Collider.h"

namespace engine {

enum CollisionFlags : int {
    kCollisionNone = 0,
    kCollisionSides = 1,
    kCollisionAbove = 2,
    kCollisionBelow = 4,
};

class CharacterController final : public Collider {
public:
    float height = 2.f;
    float radius = 0.5f;
    Vector3 center;
    // Highest step climbed without jumping, in units.
    float stepOffset = 0.3f;
    // Steepest slope, in degrees, that counts as ground.
    float slopeLimit = 45.f;
    float skinWidth = 0.08f;
    // Moves shorter than this do nothing (and leave the flags as they were).
    float minMoveDistance = 0.f;

    // Moves by `motion` (world units) with sweeps: climbs steps up to
    // stepOffset, slides along walls, lands on ground. Returns the sides
    // that were hit; Below means grounded.
    int Move(Vector3 motion);
    // Moves horizontally at `speed` units per second (y ignored) for this
    // frame's scaled delta time, with the controller's own gravity
    // (Physics::Gravity()) pulling it down while it is not grounded.
    // Returns IsGrounded().
    bool SimpleMove(Vector3 speed);

    bool IsGrounded() const { return grounded_; }
    int GetCollisionFlags() const { return flags_; }
    // World displacement of the last move divided by the frame's delta time.
    Vector3 Velocity() const { return velocity_; }

    // World centre of the capsule.
    Vector3 WorldCenter() const;
    // Scaled full height and radius.
    float WorldHeight() const;
    float WorldRadius() const;

    Bounds WorldBounds() const override;

private:
    friend class PhysicsSystem;
    bool grounded_ = false;
    int flags_ = kCollisionNone;
    Vector3 velocity_;
    float fallSpeed_ = 0;  // SimpleMove's vertical speed, units per second
};

}  // namespace engine
