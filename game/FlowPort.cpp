/*
 * Keeps one process-wide pointer to the game flow and forwards state changes to it. StartLevel,
 * RestartLevel, BackToMenu and Reboot go through Named, which adds an error log to the silent
 * refusal of Request. The flow has to be installed before a request can succeed.
 */
#include "game/FlowPort.h"

#include "engine/core/Log.h"

namespace orvane::indiegame {

namespace {

// Returns a reference so that Install and Remove can assign the pointer. The flow isn't owned
// here: it has to be removed before it is destroyed, or the pointer dangles.
IFlowPort*& Slot() {
    static IFlowPort* installed = nullptr;
    return installed;
}

bool Named(GameState state, std::shared_ptr<GameParam> param) {
    if (FlowPort::Request(state, std::move(param))) return true;
    engine::Log::Error("No game flow to switch to state " + std::to_string(static_cast<int>(state)));
    return false;
}

}  // namespace

const char* GameStateName(int s) {
    switch (s) {
        case -1: return "Dummy";
        case 0: return "Boot";
        case 1: return "Start";
        case 2: return "Gaming";
        case 3: return "End";
    }
    return "Unknown";
}

void FlowPort::Install(IFlowPort* flow) { Slot() = flow; }

void FlowPort::Remove(IFlowPort* flow) {
    if (Slot() == flow) Slot() = nullptr;
}

IFlowPort* FlowPort::Installed() { return Slot(); }

bool FlowPort::Request(GameState state, std::shared_ptr<GameParam> param) {
    IFlowPort* flow = Slot();
    if (!flow) return false;
    flow->RequestState(state, std::move(param));
    return true;
}

bool FlowPort::StartLevel(const std::string& levelName) {
    return Named(GameState::Gaming, GameParam::GetParam(GameParam::EEnterType::Start, levelName));
}

bool FlowPort::RestartLevel() {
    return Named(GameState::Gaming, GameParam::GetParam(GameParam::EEnterType::Restart, ""));
}

bool FlowPort::BackToMenu() { return Named(GameState::Start, nullptr); }

bool FlowPort::Reboot() { return Named(GameState::Boot, nullptr); }

}  // namespace orvane::indiegame
