/*
 * Takes the player into Dead from another state and runs what follows her death, as two routines
 * around the machine's switch. The one before the switch marks the dead state as dying and turns
 * input off; the one after it claims the death, gives input back and ends in the next level or in
 * the lose screen. Both share the dead state's flags, found by looking up the action's target id
 * in its own machine.
 */
#include "characters/PlayerStates.h"

#include "game/LevelName.h"
#include "game/GameSetting.h"
#include "game/LevelManager.h"
#include "game/RuntimeGlobalValue.h"
#include "game/FlowPort.h"
#include "platform/ISDK.h"
#include "ui/UIManager.h"

#include "engine/core/EventTrace.h"
#include "engine/core/Time.h"

namespace orvane::indiegame {


P_DeadState* PA_AnyToDead::DeadState() const {
    if (!ownerState || !ownerState->Machine) return nullptr;
    return dynamic_cast<P_DeadState*>(ownerState->Machine->GetState(targetId));
}

engine::Routine PA_AnyToDead::OnSwithBefore() {
    // Marked before the one-frame wait, so a DeadType sent during that frame is already ignored.
    if (P_DeadState* dead = DeadState()) dead->BeginDying();
    pellum::common::RuntimeGlobalValue_C::DisableInputEvent(true);
    co_await engine::NextFrame();
}

engine::Routine PA_AnyToDead::OnSwithAfter() {
    // Another catch may have switched her to Dead first (two in one frame):
    // the death routine belongs to the switch that entered the state.
    P_DeadState* dead = DeadState();
    if (!dead || !dead->ClaimDeath()) co_return;
    // The scale is read once, when the wait begins: at 0.5 the argument is 0.75.
    co_await engine::WaitForSeconds(1.5f * engine::Time::TimeScale());
    pellum::common::RuntimeGlobalValue_C::DisableInputEvent(false);

    const std::string level = RuntimeGlobalValue::CurrentLevelName;
    if (LevelName(level).HasScriptedDeath()) {
        co_await engine::WaitForSeconds(3.f);
        if (UIManager* ui = UIManager::Instance()) ui->ShowUI("UI_BlackScreen", std::any(false));
        co_await engine::WaitForSeconds(GameSetting::Instance().blackScreenTime);
        const std::string next = LevelManager::GetNextLevel();
        FlowPort::Request(GameState::Gaming, GameParam::GetParam(GameParam::EEnterType::Start, next));
        co_return;
    }
    if (ISDK* sdk = ISDK::Instance()) sdk->FailLevel(level);
    engine::EventTrace::Emit("level.fail", level);
    if (UIManager* ui = UIManager::Instance()) ui->ShowUI("UI_Lose");
}

}  // namespace orvane::indiegame
