/*
 * Brings the game up from its root component: Awake publishes the instance, builds the state
 * machine, loads the save and enters Boot. Later requests from other code arrive at RequestState
 * and take the same SwicthTo path.
 */
#include "game/flow/GameFlow.h"

#include "game/flow/GameStates.h"

#include "assets/AudioAssetManager.h"
#include "framework/GlobalDefine_C.h"
#include "game/RuntimeGlobalValue_C.h"
#include "game/SaveDataHelper.h"

#include "engine/core/EventTrace.h"
#include "engine/core/Time.h"
#include "engine/render/Light.h"

namespace orvane::indiegame {

void GameFlow::Awake() {
    Instance = this;
    // Screens, items and the player's states ask for state changes here.
    FlowPort::Install(this);
    // The states exist only after this call, so the switch to Boot must stay below it.
    FSMOwner::Awake();  // SetUpFSM
    engine::Time::SetTargetFrameRate(60);
    // Screen sleep is the window's business: the desktop window never dims.
    pellum::common::GlobalDefine_C::NameSpace = "orvane.indiegame.";
    pellum::common::GlobalDefine_C::EditorAssetPath = "content/Resources/";
    if (AudioAssetManager* audio = AudioAssetManager::Instance()) audio->defaultVolume = 1.f;
    SaveDataHelper::Load();
    // If the child or its Light is absent, GlbDirLit is left as it was.
    if (engine::Transform* lit = GetTransform()->Find("_MainLight")) {
        if (auto* light = lit->Owner()->GetComponent<engine::Light>()) {
            pellum::common::RuntimeGlobalValue_C::GlbDirLit = light;
            light->shadowStrength = 0.001f;
        }
    }
    // Last, so the save and the default volume are in place before Boot's routine runs.
    SwicthTo(GameState::Boot);
}

void GameFlow::OnDestroy() {
    FlowPort::Remove(this);
    FSMOwner::OnDestroy();
}

void GameFlow::RequestState(GameState state, std::shared_ptr<GameParam> param) { SwicthTo(state, std::move(param)); }

engine::SceneObject* GameFlow::ShadowGroundTemplate() { return ShadowGround.Get(); }

// The ids are the GameState values that SwicthTo casts to int, so a new state needs an entry here
// too.
void GameFlow::SetUpFSM() {
    FSMOwner::SetUpFSM();
    FSM->AddState(static_cast<int>(GameState::Dummy), std::make_shared<G_DummyState>());
    FSM->AddState(static_cast<int>(GameState::Boot), std::make_shared<G_BootState>());
    FSM->AddState(static_cast<int>(GameState::Start), std::make_shared<G_StartState>());
    FSM->AddState(static_cast<int>(GameState::Gaming), std::make_shared<G_GamingState>());
}

void GameFlow::OnApplicationPause(bool paused) {
    // Resuming passes false and writes nothing.
    if (paused) SaveDataHelper::Save();
}

void GameFlow::OnApplicationQuit() { SaveDataHelper::Save(); }

}  // namespace orvane::indiegame
