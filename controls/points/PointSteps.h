#pragma once
// Steps the end and staff points share. Main thread only.
namespace orvane::indiegame {
class PlayerBehaviour;
}

namespace pellum::levelmaker::points {

// Her item receiver off (no further item triggers), her pawn stopped, the
// "Idel" clip (loop, layer 0, fade 0.5 s, speed 1) and UI_Main closed.
void StopPlayer(orvane::indiegame::PlayerBehaviour* pb);

}  // namespace pellum::levelmaker::points
