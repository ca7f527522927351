/*
 * Converts between ground directions, yaws and joystick axes, and builds the walking and turning
 * answers on top. SteerAlong goes from a corner to a direction, a yaw and then an axis;
 * TurnTowards also sends its axis back through MoveParam to learn which facing it would give. The
 * code keeps no state, but the results depend on MoveParam's static mode and facing at the time of
 * the call.
 */
#include "walkthrough/Steering.h"

#include "characters/MoveParam.h"

#include "engine/math/Quaternion.h"

#include <cmath>

namespace orvane::indiegame::walk {

namespace {

constexpr float kDeg = 3.14159265358979f / 180.f;

// The difference of two yaws, -180..180.
float YawDelta(float a, float b) {
    // fmod leaves a value between -360 and 360, so one correction is enough: 350 against 10 gives
    // 340, then -20.
    float d = std::fmod(a - b, 360.f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

MoveParam::EControlMode Mode() { return MoveParam::Mode; }

}  // namespace

float YawOf(engine::Vector2 d) {
    if (d.x == 0 && d.y == 0) return 0;
    // x goes first so that the angle is measured from +z: (1, 0) gives 90, and (-1, 0) gives -90,
    // returned as 270.
    float yaw = std::atan2(d.x, d.y) / kDeg;
    return yaw < 0 ? yaw + 360 : yaw;
}

engine::Vector2 DirectionOfYaw(float yaw) {
    const engine::Vector3 f = engine::Quaternion::Euler(0, yaw, 0) * engine::Vector3(0, 0, 1);
    return {f.x, f.z};
}

bool SideView() { return Mode() == MoveParam::EControlMode::Horizontal; }

float FacingOfJoystick(engine::Vector2 axis) {
    MoveParam p;
    p.SetParam(axis);
    float yaw = std::fmod(p.Pitch(), 360.f);
    return yaw < 0 ? yaw + 360 : yaw;
}

engine::Vector2 JoystickForYaw(float yaw, float magnitude) {
    if (SideView()) {
        // Left or right: whichever the mode turns nearer the wanted facing.
        const engine::Vector2 right(magnitude, 0), left(-magnitude, 0);
        return std::fabs(YawDelta(FacingOfJoystick(right), yaw)) <= std::fabs(YawDelta(FacingOfJoystick(left), yaw))
                   ? right
                   : left;
    }
    // Facing = the axis's angle from up (signed by x) + the level's facing
    // of "up"; OverLook then snaps that to the grid.
    const float a = (yaw - MoveParam::StartPicth) * kDeg;
    // Taking StartPicth off undoes the level's offset: with it at 90, a wanted yaw of 180 leaves
    // 90 degrees, so a full push is (1, 0).
    return {std::sin(a) * magnitude, std::cos(a) * magnitude};
}

float GoalDistance(engine::Vector2 from, engine::Vector2 to) {
    if (SideView()) return std::fabs(to.y - from.y);
    return (to - from).Magnitude();
}

engine::Vector2 NextCorner(engine::Vector2 position, const std::vector<engine::Vector3>& corners,
                           engine::Vector2 goal, float reachedRadius) {
    // The path starts where she stands, so its first corner is normally skipped here; heading for
    // it would give a zero direction, which YawOf reads as yaw 0.
    for (const engine::Vector3& c : corners) {
        const engine::Vector2 p(c.x, c.z);
        if (GoalDistance(position, p) > reachedRadius) return p;
    }
    return goal;
}

SteerResult SteerAlong(engine::Vector2 position, const std::vector<engine::Vector3>& corners, engine::Vector2 goal,
                       float within, bool run) {
    SteerResult r;
    if (GoalDistance(position, goal) <= within) {
        r.arrived = true;
        r.aimAt = goal;
        return r;
    }
    r.aimAt = NextCorner(position, corners, goal);
    engine::Vector2 d = r.aimAt - position;
    if (SideView()) d.x = 0;
    r.axis = JoystickForYaw(YawOf(d), run ? kRunMagnitude : kWalkMagnitude);
    return r;
}

SteerResult TurnTowards(float yaw, engine::Vector2 wanted) {
    SteerResult r;
    if (SideView()) wanted.x = 0;
    const float wantedYaw = YawOf(wanted);
    const engine::Vector2 nudge = JoystickForYaw(wantedYaw, kNudgeMagnitude);
    // The best facing the mode can give for that direction.
    const float best = FacingOfJoystick(nudge);
    // Measured against the reachable facing, not the wanted one: if the mode turns a wanted 30
    // into 45, she is done at 44.5, while waiting for 30 would never end.
    r.arrived = std::fabs(YawDelta(yaw, best)) < 1.f;
    if (!r.arrived) r.axis = nudge;
    return r;
}

}  // namespace orvane::indiegame::walk
