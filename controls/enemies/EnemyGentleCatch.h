#pragma once
// EnemyGentleCatch: the "gentle catch" aid. With it on, a chasing enemy's
// touch does not eat the girl at once: she flashes (her renderers blink
// every kBlinkSeconds) for kWaitSeconds of game time, and only when she
// is still within the enemy's reach then does the meal begin. Stepping out
// of reach in time (the enemy's TriggerOut) cancels it. The area-attack
// enemy uses it the same way for its blast (Enemy_Aoe_Control.h).
//
// A component of its own on the enemy's object, so the enemy's state
// changes (which stop the enemy's routines) do not stop the wait.
// Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <functional>
#include <vector>

namespace engine {
class Renderer;
}
namespace orvane::indiegame {
class UnitBehaviour;
}

namespace pellum::levelmaker {

class EnemyGentleCatch : public engine::Component {
public:
    static constexpr float kWaitSeconds = 0.5f;
    static constexpr float kBlinkSeconds = 0.1f;

    // Whether the player's gentle-catch aid is on.
    static bool Wanted();
    // Starts the wait for `ub` (a wait already running goes on); `then`
    // runs when it ends with her still in reach.
    void Arm(orvane::indiegame::UnitBehaviour* ub, std::function<void()> then);
    // She stepped out of reach: no meal, her looks restored.
    void Cancel();
    bool Armed() const { return armed_; }

    void OnDisable() override;

private:
    engine::Routine Wait();
    void Show(bool visible);
    bool armed_ = false;
    std::function<void()> then_;
    std::vector<engine::Ref<engine::Renderer>> blinking_;
};

}  // namespace pellum::levelmaker
