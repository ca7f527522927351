#pragma once
// The game flow's states. Each Enter starts the state's auto-step routine on
// the GameFlow component; Exit stops it wherever it is.
#include "game/flow/GameFlow.h"
#include "game/GameParam.h"

#include "framework/FSMState.h"

#include "engine/core/Routine.h"

#include <memory>
#include <string>

namespace orvane::indiegame {

class G_BaseState : public pellum::common::FSMState<GameFlow> {
public:
    void Enter(GameFlow* owner) override;
    void Exit(GameFlow* owner) override;
    virtual engine::Routine OnAutoStep(GameFlow* owner);

protected:
    engine::RoutineHandle autoStep;
};

class G_DummyState : public G_BaseState {};

// Logo cards, the update check, the pools and the settings; then Start.
class G_BootState : public G_BaseState {
public:
    engine::Routine OnAutoStep(GameFlow* owner) override;
};

// The start menu with the menu music.
class G_StartState : public G_BaseState {
public:
    void Enter(GameFlow* owner) override;
    void Exit(GameFlow* owner) override;
};

// One level: scene, items, music, story, player; torn down on Exit. A level
// whose scene cannot be loaded logs an error and switches to the start
// state before anything of it is set up; the menu then shows a message box
// with kLevelNotHere and an OK button.
class G_GamingState : public G_BaseState {
public:
    static inline const std::string kLevelNotHere = "#Level_NotHere";

    void SendParam(const std::any& param) override;
    void Exit(GameFlow* owner) override;
    engine::Routine OnAutoStep(GameFlow* owner) override;

    std::shared_ptr<GameParam> gameParam;
};

}  // namespace orvane::indiegame
