/*
 * Delays a catch while the target's renderers blink. Arm records the renderers and the callback
 * and starts Wait, which ends by calling it. Wait measures no distance, so the caller must call
 * Cancel when the target leaves.
 */
#include "controls/enemies/EnemyGentleCatch.h"

#include "characters/UnitBehaviour.h"
#include "game/PlayerSettings.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"

namespace pellum::levelmaker {

bool EnemyGentleCatch::Wanted() { return orvane::indiegame::PlayerSettings::Current().gentleCatch; }

void EnemyGentleCatch::Arm(orvane::indiegame::UnitBehaviour* ub, std::function<void()> then) {
    if (armed_ || !ub) return;
    armed_ = true;
    then_ = std::move(then);
    std::vector<engine::Renderer*> found;
    ub->Owner()->GetComponentsInChildren<engine::Renderer>(found);
    blinking_.clear();
    // Renderers already disabled are left out, otherwise the final Show(true) would reveal parts
    // that were meant to stay hidden.
    for (engine::Renderer* r : found)
        if (r->Enabled()) blinking_.emplace_back(r);
    StartRoutine(Wait(), "GentleCatch");
}

void EnemyGentleCatch::Show(bool visible) {
    for (auto& r : blinking_)
        if (r) r->SetEnabled(visible);
}

void EnemyGentleCatch::Cancel() {
    if (!armed_) return;
    StopRoutine("GentleCatch");
    Show(true);
    blinking_.clear();
    armed_ = false;
    then_ = nullptr;
}

void EnemyGentleCatch::OnDisable() { Cancel(); }

engine::Routine EnemyGentleCatch::Wait() {
    bool visible = true;
    for (float t = 0; t < kWaitSeconds; t += kBlinkSeconds) {
        visible = !visible;
        Show(visible);
        co_await engine::WaitForSeconds(kBlinkSeconds);
    }
    Show(true);
    blinking_.clear();
    armed_ = false;
    // The callback is moved out and the state cleared before it runs, so it sees Armed() false and
    // may arm a new wait.
    auto then = std::move(then_);
    then_ = nullptr;
    if (then) then();
}

}  // namespace pellum::levelmaker
