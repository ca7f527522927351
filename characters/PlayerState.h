#pragma once
// The state ids of the player's machine. Plain ints, so callers write
// `pb->SwicthTo(PlayerState::Dead)` and `pb->FSM->CurrentStateId() == PlayerState::Dead`.
// Attack has no state.
namespace orvane::indiegame {

struct PlayerState {
    enum : int { Prepare = 0, Stand = 1, Move = 2, Clear = 3, Dead = 4, Attack = 5 };
    // "Prepare", "Stand", "Move", "Clear", "Dead", "Attack"; "" for others.
    static const char* Name(int id);
};

}  // namespace orvane::indiegame
