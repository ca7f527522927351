#pragma once
// The one way to ask for a level change or another top-level state. Screens,
// the player's death routine, item controllers and the story call the
// static requests of FlowPort; the game flow (game/flow/GameFlow) implements
// IFlowPort, installs itself in Awake and removes itself in OnDestroy.
//
//   FlowPort::StartLevel("Level-2-1");            // Gaming, enter type Start
//   FlowPort::Request(GameState::Gaming,          // the same, spelled out
//       GameParam::GetParam(GameParam::EEnterType::Start, "Level-2-1"));
//
// Contract:
// - A request is handed to the installed flow at once, on the caller's
//   stack (the flow's state machine runs the change in its own frames).
// - With no flow installed, Request answers false and does nothing; the
//   named requests also log "No game flow to switch to state N" as an error.
// - Install replaces whatever was installed; Remove clears only the flow
//   it is given (a late OnDestroy of an old flow leaves a new one alone).
// Main thread only.
#include "game/GameParam.h"

#include <memory>
#include <string>

namespace engine {
class SceneObject;
}

namespace orvane::indiegame {

class IFlowPort {
public:
    virtual ~IFlowPort() = default;
    // Leave the current top-level state for `state`; `param` is the gaming
    // state's parameter (nullptr for the other states).
    virtual void RequestState(GameState state, std::shared_ptr<GameParam> param) = 0;
    // The template of the ground shadow the footsteps of some levels use;
    // nullptr when the flow has none.
    virtual engine::SceneObject* ShadowGroundTemplate() = 0;
};

class FlowPort {
public:
    static void Install(IFlowPort* flow);
    static void Remove(IFlowPort* flow);
    // The installed flow, or nullptr.
    static IFlowPort* Installed();

    // `state` with `param`; false (and nothing done) without a flow.
    static bool Request(GameState state, std::shared_ptr<GameParam> param = nullptr);

    // Gaming with enter type Start and `levelName` ("Level-1-1").
    static bool StartLevel(const std::string& levelName);
    // Gaming with enter type Restart and no name: the current level again.
    static bool RestartLevel();
    // The start state (the menu), no parameter.
    static bool BackToMenu();
    // The boot state: the game starts over with the start-up cards.
    static bool Reboot();
};

}  // namespace orvane::indiegame
