#pragma once
// TouchInfo: one touch as the player would see it. Nothing in this game
// fills it.
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

namespace orvane::indiegame {

class PlayerBehaviour;

class TouchInfo {
public:
    enum class ETouchType : int { None = 0, TouchStart = 1, TouchEnd = 2, TouchMove = 3 };

    ETouchType type = ETouchType::None;
    engine::Vector3 pos;
    PlayerBehaviour* player = nullptr;
    engine::Vector2 joystickMove;

    bool IsStickMoving() const { return joystickMove.x != 0 || joystickMove.y != 0; }
};

}  // namespace orvane::indiegame
