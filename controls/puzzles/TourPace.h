#pragma once
// The pace of the levers' camera tours. With the player's reduced-motion
// option on, a tour is shorter: the camera flies kFastFlight times as fast
// and waits kShortWait of the usual time before each flight to a target
// (after the pull, after the previous target). The wait before the flight
// back keeps its full length, so every switched item has finished its
// blend before the game runs again: what is switched, in which order, and
// that the game stands still throughout stay the same.
// Read at each flight, so a change in the options applies to the next one.
// Main thread only.

namespace pellum::levelmaker::puzzles {

inline constexpr float kFastFlight = 3.f;
inline constexpr float kShortWait = 0.35f;

// Whether the reduced-motion option is on.
bool ReducedMotion();
// The camera's flying speed for a tour whose usual speed is `speed`.
float TourSpeed(float speed);
// The wait before a flight to a target whose usual wait is `seconds`.
float TourWait(float seconds);

}  // namespace pellum::levelmaker::puzzles
