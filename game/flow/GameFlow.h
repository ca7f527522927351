#pragma once
// GameFlow: the root of the game. It lives on a keep-alive object of the
// first scene ("Boot") and owns the top-level state machine: Dummy (-1),
// Boot (0), Start (1), Gaming (2). Every change of level, every restart and
// every return to the menu is a SwicthTo(state, param), where param is a
// std::shared_ptr<GameParam> for Gaming; the rest of the game asks for one
// through game/FlowPort.h, which the flow installs in Awake and removes in
// OnDestroy.
//
// Each state entry is traced as kind "state" with the state's name.
// Pausing the application and quitting it write the save file.
#include "game/FlowPort.h"
#include "game/GameParam.h"

#include "framework/FSMOwner.h"

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace orvane::indiegame {

class GameFlow : public pellum::common::FSMOwner<GameFlow>, public IFlowPort {
public:
    static inline engine::Ref<GameFlow> Instance;

    // The template of the ground shadow each character's footsteps use.
    engine::Ref<engine::SceneObject> ShadowGround;

    void Awake() override;
    void SetUpFSM() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    // IFlowPort
    void RequestState(GameState state, std::shared_ptr<GameParam> param) override;
    engine::SceneObject* ShadowGroundTemplate() override;

    void SwicthTo(GameState state, std::shared_ptr<GameParam> param = nullptr) {
        if (param) FSMOwner::SwicthTo(static_cast<int>(state), std::any(param));
        else FSMOwner::SwicthTo(static_cast<int>(state));
    }
    using FSMOwner::SwicthTo;
};

}  // namespace orvane::indiegame
