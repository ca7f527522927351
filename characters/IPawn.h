#pragma once
// IPawn: how states and items steer a character: set a facing, move
// forward at a speed, stop. Implemented by components (PawnSimple, Pawn);
// find it with GetComponent<IPawn>(). Angles are degrees about the world
// vertical axis; speeds are units per second. Main thread only.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace orvane::indiegame {

class IPawn {
public:
    virtual ~IPawn() = default;

    virtual bool IsGrounded() const = 0;
    // 0..360.
    virtual float PawnPitch() const = 0;
    virtual float MoveSpeed() const = 0;
    // While false, facing changes are ignored.
    virtual bool EnableRotation() const = 0;
    virtual void SetEnableRotation(bool enable) = 0;

    virtual void Reset() = 0;
    // Speed 0 and no direction, at once.
    virtual void Stop() = 0;
    // Move(MoveSpeed()): keeps the current speed.
    virtual void Move() = 0;
    // Forward at `speed` until stopped or moved anew.
    virtual void Move(float speed) = 0;
    virtual void Move(float speed, engine::Vector3 dir) = 0;
    // Wrapped into 0..360; the object becomes a pure yaw of it, at once.
    virtual void SetRotation(float pitch) = 0;
    // The object's rotation as given; PawnPitch unchanged.
    virtual void SetRotation(engine::Quaternion rotation) = 0;
    virtual void AddRotation(float pitchAdd) = 0;
};

// `pitch` wrapped into [0, 360) by floored modulo (-90 gives 270).
float WrapPitch(float pitch);

}  // namespace orvane::indiegame
