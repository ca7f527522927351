/*
 * Turns two function keys into test actions while a DevKeys component is alive. EnableDevKeys
 * creates that component, whose Update then polls the keys, telling the UI through an event or
 * switching the player's state machine directly.
 */
#include "DevKeys.h"

#include "characters/PlayerBehaviour.h"
#include "characters/PlayerState.h"
#include "effects/Art_UVSprite.h"
#include "framework/UIEventType.h"
#include "game/RuntimeGlobalValue_C.h"
#include "ui/UIManager.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"

namespace game_main {

void DevKeys::Update() {
    if (engine::Input::GetKeyDown("F10")) {
        actionButtonShown = !actionButtonShown;
        engine::Log::Info(std::string("DevKeys: F10, action button ") + (actionButtonShown ? "shown" : "hidden"));
        // The event's value means hide, hence the negation: the first press sets actionButtonShown
        // to true and sends false.
        orvane::indiegame::UIManager::Event.Notify(pellum::common::UIEventType::Hide_A_Button, std::any(!actionButtonShown));
    }
    if (!engine::Input::GetKeyDown("F9")) return;
    engine::SceneObject* girl = pellum::common::RuntimeGlobalValue_C::CharacterBaseNodeObj.Get();
    auto* player = girl ? girl->GetComponent<orvane::indiegame::PlayerBehaviour>() : nullptr;
    // Covers scenes without a girl as well as a girl whose state machine does not exist yet.
    if (!player || !player->FSM) {
        engine::Log::Info("DevKeys: F9 needs the girl in a level");
        return;
    }
    engine::Log::Info("DevKeys: F9, the girl dies");
    player->SwicthTo(orvane::indiegame::PlayerState::Dead);
}

// A second call would add another host, and each key press would then be handled twice.
void EnableDevKeys() {
    engine::SceneObject* host = engine::SceneObject::Create("DevKeys");
    host->DontDestroyOnLoad();
    host->AddComponent<DevKeys>();
    // The A key steps sprite sheets too (it also walks left, so only here).
    orvane::indiegame::Art_UVSprite::debugKeyA = true;
}

}  // namespace game_main
