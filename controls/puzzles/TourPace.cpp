/*
 * Scales the camera tour's speed and waits by the reduced-motion option, read on each call: 2 s
 * becomes 0.7 s.
 */
#include "controls/puzzles/TourPace.h"

#include "game/PlayerSettings.h"

namespace pellum::levelmaker::puzzles {

bool ReducedMotion() { return orvane::indiegame::PlayerSettings::Current().reducedMotion; }

float TourSpeed(float speed) { return ReducedMotion() ? speed * kFastFlight : speed; }

float TourWait(float seconds) { return ReducedMotion() ? seconds * kShortWait : seconds; }

}  // namespace pellum::levelmaker::puzzles
