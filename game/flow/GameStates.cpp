#include "game/LevelName.h"
#include "game/flow/GameStates.h"

#include "assets/AssetLoader.h"
#include "assets/AudioAssetManager.h"
#include "assets/EffectAssetManager.h"
#include "assets/PlayerAssetManager.h"
#include "assets/SoundType.h"
#include "game/GameSetting.h"
#include "levelmaker/LightTools.h"
#include "game/RuntimeGlobalValue.h"
#include "game/RuntimeGlobalValue_C.h"
#include "game/SaveDataHelper.h"
#include "levelmaker/InteractAssetManager.h"
#include "levelmaker/ScenceInteractObjectManager.h"
#include "platform/HttpCommunication.h"
#include "platform/ISDK.h"
#include "storymaker/StoryManager.h"
#include "ui/UIManager.h"
#include "ui/UI_Chapter.h"
#include "ui/UI_Main.h"
#include "ui/UI_StartMenu.h"
#include "ui/UI_MessageBox.h"

#include "framework/GlobalEvent.h"
#include "framework/UIEventType.h"

#include "engine/codec/UrlCoding.h"
#include "engine/core/EventTrace.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/resources/Resources.h"

#include <cmath>

namespace orvane::indiegame {

using engine::NextFrame;
using engine::Routine;

namespace {

// The sound name of the music a level starts (none for a test level's own name).
std::optional<std::string> LevelMusic(const LevelName& name) {
    if (name.IsFinalChapter()) return SoundType::GetMusic("Duvivo Zavuzoze Dazeda");
    if (std::optional<std::string> clip = name.ChapterMusic()) return SoundType::GetMusic(*clip);
    return std::nullopt;
}

}  // namespace

// ------------------------------------------------------------------ base

void G_BaseState::Enter(GameFlow* owner) {
    engine::EventTrace::Emit("state", GameStateName(ID));
    autoStep = owner->StartRoutine(OnAutoStep(owner), "OnAutoStep");
}

void G_BaseState::Exit(GameFlow* owner) {
    if (autoStep) owner->StopRoutine(autoStep);
    autoStep = {};
}

Routine G_BaseState::OnAutoStep(GameFlow*) { co_await NextFrame(); }

// ------------------------------------------------------------------ boot

namespace {
// Waits frame by frame while the named screen exists and is showing.
Routine WhileShowing(std::string name) {
    for (;;) {
        UIManager* ui = UIManager::Instance();
        if (!ui || !ui->IsShowing(name)) co_return;
        co_await NextFrame();
    }
}
// From the end of the first frame (which the first card's text fills) the
// background thread reads what the boot and the first level need next: the
// item templates the pool loads after the cards, the start menu's texts
// (rasterised there), the menu music and the girl's model (a large file).
Routine PrefetchForBoot() {
    co_await NextFrame();
    co_await engine::EndOfFrame();
    if (auto* items = pellum::levelmaker::InteractAssetManager::Instance()) items->Prefetch();
    if (UIManager* ui = UIManager::Instance()) ui->PrepareTexts("UI_StartMenu", {{"Version", UI_StartMenu::VersionText()}});
    if (AudioAssetManager* audio = AudioAssetManager::Instance()) audio->Prefetch(SoundType::GetMusic("zuriro_ui"));
    if (PlayerAssetManager* players = PlayerAssetManager::Instance()) players->Prefetch("Girl");
}
}  // namespace

Routine G_BootState::OnAutoStep(GameFlow* owner) {
    owner->StartRoutine(PrefetchForBoot(), "PrefetchForBoot");
    for (const char* logo : {"UI_Logo_Warning", "UI_Logo", "UI_Logo_Sornet"}) {
        UIManager* ui = UIManager::Instance();
        if (!ui || !ui->ShowUI(logo, {})) continue;  // a card that cannot be shown is skipped
        co_await WhileShowing(logo);
    }

    // The pending flag outlives this routine: the callback may come after
    // the state has been left.
    auto pending = std::make_shared<bool>(true);
    if (HttpCommunication* http = HttpCommunication::Instance()) {
        http->GetAppVersion<HttpCommunication::VersionInfo>(
            [pending](std::shared_ptr<HttpCommunication::VersionInfo> info) {
                *pending = false;
                const HttpCommunication::UpdateDecision d = HttpCommunication::DecideUpdate(info.get());
                if (d.prompt == HttpCommunication::UpdatePrompt::None) return;
                UIManager* ui = UIManager::Instance();
                if (!ui) return;
                ui->ShowUI(d.prompt == HttpCommunication::UpdatePrompt::Force ? "UI_Update_Force" : "UI_Update_Weak",
                           std::any(d.result));
            });
    } else {
        *pending = false;
    }
    for (;;) {
        UIManager* ui = UIManager::Instance();
        bool updateShown = ui && (ui->IsShowing("UI_Update_Force") || ui->IsShowing("UI_Update_Weak"));
        if (!*pending && !updateShown) break;
        co_await NextFrame();
    }

    // Our tweening library needs no set-up.
    if (AudioAssetManager* audio = AudioAssetManager::Instance()) audio->InitPool(5);
    co_await NextFrame();
    if (EffectAssetManager* fx = EffectAssetManager::Instance()) fx->InitPool(1);
    co_await NextFrame();
    if (auto* items = pellum::levelmaker::InteractAssetManager::Instance()) items->InitPool(1);
    co_await NextFrame();
    GameSetting::Instance().Load();
    owner->SwicthTo(GameState::Start);
}

// ----------------------------------------------------------------- start

void G_StartState::Enter(GameFlow* owner) {
    G_BaseState::Enter(owner);
    if (UIManager* ui = UIManager::Instance()) ui->ShowUI("UI_StartMenu", {});
    if (AudioAssetManager* audio = AudioAssetManager::Instance()) audio->Play(SoundType::GetMusic("zuriro_ui"), true, 0);
}

void G_StartState::Exit(GameFlow* owner) {
    G_BaseState::Exit(owner);
    if (UIManager* ui = UIManager::Instance()) ui->CloseUI("UI_StartMenu", false);
}

// ---------------------------------------------------------------- gaming

void G_GamingState::SendParam(const std::any& param) {
    auto p = std::any_cast<std::shared_ptr<GameParam>>(&param);
    if (!p || !*p) return;
    auto next = std::make_shared<GameParam>(**p);
    if (next->EnterType == GameParam::EEnterType::Restart && gameParam) next->LevelName = gameParam->LevelName;
    gameParam = next;
}

void G_GamingState::Exit(GameFlow* owner) {
    G_BaseState::Exit(owner);
    // A story cut short by the restart or the menu ends here, before its
    // talk line or its fade-out can show over the next level's loading.
    if (StoryManager* story = StoryManager::Instance()) story->StopStory();
    if (auto* player = pellum::common::RuntimeGlobalValue_C::CharacterBaseNodeObj.Get()) engine::SceneObject::Destroy(player);
    if (auto* cam = pellum::common::RuntimeGlobalValue_C::FollowCameraObj.Get()) engine::SceneObject::Destroy(cam);
    if (auto* items = pellum::levelmaker::ScenceInteractObjectManager::Instance()) items->Clear();
    if (AssetLoader* loader = AssetLoader::Instance()) loader->UnLoadScene(RuntimeGlobalValue::CurrentLevelName);
    if (UIManager* ui = UIManager::Instance()) ui->CloseAllUI(true, {});
}

Routine G_GamingState::OnAutoStep(GameFlow* owner) {
    std::shared_ptr<GameParam> param = gameParam;
    if (!param) co_return;
    const std::string level = param->LevelName;
    if (UIManager* ui = UIManager::Instance()) {
        ui->ShowUI("UI_Loading", {});
        ui->CloseAllUI(true, {"UI_Loading"});
    }

    // Seed from two successive clock readings: seconds (0-59) x milliseconds.
    double t1 = engine::Clock::UtcNow();
    int seconds = static_cast<int>(std::fmod(std::floor(t1), 60.0));
    double t2 = engine::Clock::UtcNow();
    int millis = static_cast<int>(std::fmod(t2 * 1000.0, 1000.0));
    engine::Random::InitState(static_cast<int64_t>(seconds) * millis);

    // What this start reads in the next frames is read and parsed meanwhile
    // on the background thread: the scene (loaded a few frames on), the chapter
    // music and the girl's model (her first creation parses it). The loads
    // themselves are the same either way.
    engine::Resources::PrefetchScene(level);
    if (AudioAssetManager* audio = AudioAssetManager::Instance())
        if (std::optional<std::string> music = LevelMusic(LevelName(level))) audio->Prefetch(*music);
    if (PlayerAssetManager* players = PlayerAssetManager::Instance()) players->Prefetch("Girl");

    if (AssetLoader* loader = AssetLoader::Instance()) co_await loader->LoadScene(level, false, nullptr);
    // A level whose scene is not in the content (the rooms after the last
    // one shipped) would leave her in an empty screen: the menu comes back
    // instead. The progress the request recorded stays.
    const engine::Scene* scene = engine::SceneManager::GetSceneByName(level);
    if (!scene || !scene->IsLoaded()) {
        engine::Log::Error("Level " + level + " is not in the content: back to the start menu");
        if (UIManager* ui = UIManager::Instance()) ui->CloseUI("UI_Loading", false);
        owner->SwicthTo(GameState::Start);
        // The box stands over the menu's figure, as the new-game question
        // does: she steps out while it is up and comes back with its OK.
        UI_MessageBox::Show(kLevelNotHere, UI_MessageBox::MessageButton::OK, [](UI_MessageBox::MessageButton) {
            UI_MessageBox::Close();
            UIManager::Event.Notify(pellum::common::UIEventType::HideUIGirl, std::any(false));
        });
        if (UIManager* ui = UIManager::Instance(); ui && ui->IsShowing("UI_MessageBox"))
            UIManager::Event.Notify(pellum::common::UIEventType::HideUIGirl, std::any(true));
        co_return;
    }
    if (EffectAssetManager* fx = EffectAssetManager::Instance()) fx->InitPool(1);
    RuntimeGlobalValue::CurrentLevelName = level;
    engine::EventTrace::Emit("level.enter", level);
    if (ISDK* sdk = ISDK::Instance()) sdk->StartLevel(level);

    if (SaveDataHelper::GetString("LastPlayLevel", "") != level) {
        SaveDataHelper::SetString("LastPlayLevel", level);
        SaveDataHelper::DeleteKey(level);
        engine::Log::Warning("level data clear!");
    }
    auto* items = pellum::levelmaker::ScenceInteractObjectManager::Instance();
    if (items) items->SetVisible(true);
    pellum::common::GlobalEvent::Instance().Notify(pellum::common::GlobalEventKey_C::LoadInteractObjects,
                                                   std::any(level));

    if (AudioAssetManager* audio = AudioAssetManager::Instance()) {
        const LevelName name(level);
        if (name.IsFinalChapter()) {
            audio->Play(*LevelMusic(name), false, 0);
        } else if (std::optional<std::string> clip = name.ChapterMusic()) {
            if (!audio->IsPlaying(*clip) || param->EnterType == GameParam::EEnterType::Restart) {
                audio->Stop();
                audio->Play(SoundType::GetMusic(*clip), true, 0);
            }
        } else {
            // A level of its own name (a test level) has no chapter: the
            // music that plays goes on.
            engine::Log::Info("No chapter music for " + level);
        }
    }

    co_await engine::WaitForSeconds(1.f);
    if (UIManager* ui = UIManager::Instance()) ui->CloseUI("UI_Loading", false);
    LightTools::SetLightEffect();
    StoryManager* story = StoryManager::Instance();
    if (story) story->Init(level);
    UI_Chapter::Show();
    auto begin = [] {
        if (UIManager* ui = UIManager::Instance()) ui->ShowUI("UI_Main", {});
        if (PlayerAssetManager* players = PlayerAssetManager::Instance()) {
            engine::SceneObject* girl = players->CreateLocalPlayer(
                "Girl", {"orvane.indiegame.PawnSimple", "pellum.levelmaker.ScenceInteractReceiver",
                         "orvane.indiegame.PathFinding", "orvane.indiegame.PlayerBehaviour"});
            pellum::common::RuntimeGlobalValue_C::CharacterBaseNodeObj = girl;
        }
    };
    if (story) story->Trigger(TriggerType::LevelBegin, begin);
    else begin();
}

}  // namespace orvane::indiegame
