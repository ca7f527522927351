#pragma once
// What a walkthrough (engine/app/Walkthrough.h) reads of Quiet Rooms:
// where the girl stands and faces, the level's control mode (through
// Steering), the navigation mesh for paths, and which widgets are there to
// be touched. It only reads what a player can see and answers with
// joystick axes; it never moves anything itself. Main thread only.
#include "engine/app/Walkthrough.h"

#include <memory>

namespace orvane::indiegame::walk {

class GameWalkthroughWorld : public engine::WalkthroughWorld {
public:
    bool TapReady(const std::string& target) override;
    bool ActionButtonReady() override;
    Aim Go(engine::Vector2 goal, bool run, float within) override;
    Aim Face(engine::Vector2 pointOrDirection, bool isDirection) override;
    float PadDeadZone() override;
};

std::unique_ptr<engine::WalkthroughWorld> MakeGameWalkthroughWorld();

}  // namespace orvane::indiegame::walk
