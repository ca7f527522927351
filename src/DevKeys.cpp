#include "DevKeys.h"

#include "characters/PlayerBehaviour.h"
#include "characters/PlayerState.h"
#include "game/RuntimeGlobalValue_C.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"

namespace game_main {

void DevKeys::Update() {
    if (!engine::Input::GetKeyDown("F9")) return;
    engine::SceneObject* girl = pellum::common::RuntimeGlobalValue_C::CharacterBaseNodeObj.Get();
    auto* player = girl ? girl->GetComponent<orvane::indiegame::PlayerBehaviour>() : nullptr;
    if (!player || !player->FSM) {
        engine::Log::Info("DevKeys: F9 needs the girl in a level");
        return;
    }
    engine::Log::Info("DevKeys: F9, the girl dies");
    player->SwicthTo(orvane::indiegame::PlayerState::Dead);
}

void EnableDevKeys() {
    engine::SceneObject* host = engine::SceneObject::Create("DevKeys");
    host->DontDestroyOnLoad();
    host->AddComponent<DevKeys>();
}

}  // namespace game_main
