#pragma once
// Steering for walkthroughs: which joystick axis takes the girl where a
// walkthrough wants her, worked out from what a player sees (where she
// stands and faces, the level's control mode) and the level's navigation
// mesh. Ground-plane vectors are (x, z); a yaw is degrees about the
// vertical axis, 0 along +z, 90 along +x (the facing a pawn's pitch gives).
//
// The axis is found through MoveParam itself, in the control mode and with
// the "joystick up" facing of the level being played (MoveParam::Mode and
// MoveParam::StartPicth): the result is whatever that mode turns into the
// wanted facing. OverLook: facings snap to 45-degree steps, so the aim is
// worked out again every frame from where she is, and a leg off that grid
// is walked as a zigzag of grid facings. Horizontal (side view): only the
// horizontal axis, she faces 0 or 180 and moves along z. Main thread only.
#include "engine/math/Vector.h"

#include <vector>

namespace orvane::indiegame::walk {

// The yaw of a ground direction; 0 for a zero direction.
float YawOf(engine::Vector2 dirXZ);
// The ground direction a yaw faces.
engine::Vector2 DirectionOfYaw(float yaw);

// The joystick axis (magnitude `magnitude`, 0..1) that the current control
// mode turns into a facing as close as it allows to `yaw`.
engine::Vector2 JoystickForYaw(float yaw, float magnitude);
// The facing MoveParam gives an axis in the current mode, 0..360.
float FacingOfJoystick(engine::Vector2 axis);
// Whether the current mode moves her along z only.
bool SideView();

// Joystick magnitudes: a full push runs; walking stays under the run
// threshold; a nudge turns her with the smallest step the stick gives.
constexpr float kRunMagnitude = 1.f;
constexpr float kWalkMagnitude = 0.3f;
constexpr float kNudgeMagnitude = 0.12f;

// The distance that counts for arriving: on the ground plane, or along z
// in the side view.
float GoalDistance(engine::Vector2 from, engine::Vector2 to);

// The point to head for this frame: the first corner of the path (from
// her position, in path order) that is more than `reachedRadius` away; the
// goal when the path is empty or every corner is reached.
engine::Vector2 NextCorner(engine::Vector2 position, const std::vector<engine::Vector3>& corners,
                           engine::Vector2 goal, float reachedRadius = 0.1f);

struct SteerResult {
    bool arrived = false;
    engine::Vector2 axis;    // the joystick axis to hold this frame
    engine::Vector2 aimAt;   // the corner being headed for
};
// One frame of a "go": arrived when within `within` of the goal (the
// stick is then let go), else the axis towards the next corner.
SteerResult SteerAlong(engine::Vector2 position, const std::vector<engine::Vector3>& corners, engine::Vector2 goal,
                       float within, bool run);

// One frame of a "face": done when her facing `yaw` is as close to the
// wanted one as the mode allows, else a nudge of the stick that way.
SteerResult TurnTowards(float yaw, engine::Vector2 wantedDirection);

}  // namespace orvane::indiegame::walk
