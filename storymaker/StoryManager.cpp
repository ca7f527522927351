#include "storymaker/StoryManager.h"

#include "engine/resources/Resources.h"

#include "storymaker/SMTimeLine.h"

#include "assets/PlayerAssetManager.h"
#include "characters/PlayerBehaviour.h"
#include "characters/PlayerState.h"
#include "framework/CustomerUpdateMono.h"
#include "game/FlowPort.h"
#include "game/GameSetting.h"
#include "game/LevelManager.h"
#include "game/RuntimeGlobalValue.h"
#include "game/SaveDataHelper.h"
#include "levelmaker/ScenceInteractObjectManager.h"
#include "platform/ISDK.h"
#include "ui/UIManager.h"

#include "engine/core/EventTrace.h"
#include "engine/resources/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace orvane::indiegame {

using pellum::storymaker::SMAssets;
using pellum::storymaker::SMTimeLine;

namespace {

std::string ReplaceFirst(std::string s, const std::string& from, const std::string& to) {
    size_t p = s.find(from);
    if (p != std::string::npos) s.replace(p, from.size(), to);
    return s;
}

void ShowBlackScreen(bool fromBlack) {
    if (UIManager* ui = UIManager::Instance()) ui->ShowUI("UI_BlackScreen", std::any(fromBlack));
}

// Timers of the fade to black; cancelled when another level initialises.
std::vector<engine::RoutineHandle> g_fadeTimers;

void CancelFadeTimers() {
    if (auto* hub = pellum::common::CustomerUpdateMono::Instance())
        for (engine::RoutineHandle h : g_fadeTimers) hub->CancelTimer(h);
    g_fadeTimers.clear();
}

void SetFadeTimer(float seconds, std::function<void()> callback) {
    if (auto* hub = pellum::common::CustomerUpdateMono::Instance())
        g_fadeTimers.push_back(hub->SetTimer(seconds, std::move(callback), false));
}

}  // namespace

StoryManager::StoryManager() {
    OnNotice("OnCheckPos", [this](const std::any&) { OnCheckPos(); });
}

SMTimeLine* StoryManager::CurrentTimeLine() const {
    for (const auto& c : Owner()->Components())
        if (auto* t = dynamic_cast<SMTimeLine*>(c.get()); t && t->IsAlive() && !t->IsDestroying() && !t->Finished())
            return t;
    return nullptr;
}

SMTimeLine* StoryManager::GetOrAddTimeLine() {
    // A timeline that has finished destroys itself at the end of the frame;
    // a story started in that frame gets a new one.
    if (SMTimeLine* t = CurrentTimeLine()) return t;
    return Owner()->AddComponent<SMTimeLine>();
}

void StoryManager::StopStory() {
    CancelInvoke("OnCheckPos");
    CancelFadeTimers();
    for (const auto& c : Owner()->Components())
        if (auto* t = dynamic_cast<SMTimeLine*>(c.get()); t && t->IsAlive() && !t->IsDestroying())
            engine::SceneObject::Destroy(t);
}

namespace {

// The models a story spawns are parsed in the background while it begins,
// not in the frame each first appears (the same models either way).
void PrefetchSpawned(const SMAssets& story) {
    for (const std::shared_ptr<pellum::storymaker::SMAction>& a : story.actionList)
        if (auto* born = dynamic_cast<const pellum::storymaker::SABorn*>(a.get()); born && !born->obj.empty())
            engine::Resources::PrefetchJson(born->obj);
}

}  // namespace

void StoryManager::Init(const std::string& levelName) {
    StopStory();
    storyName = ReplaceFirst(levelName, "Level", "Story");
    smAsset = SMAssets::LoadFile(storyName);
    if (!smAsset) return;
    if (SaveDataHelper::GetBool(storyName, false)) {
        if (auto companion = SMAssets::LoadFile(ReplaceFirst(levelName, "Level", "NoStory"))) {
            PrefetchSpawned(*companion);
            GetOrAddTimeLine()->Run(companion, [] {});
        }
        return;
    }
    PrefetchSpawned(*smAsset);
    if (smAsset->triggerType == TriggerType::Position) {
        ApplyTriggerBox();
        InvokeRepeating("OnCheckPos", kCheckDelay, kCheckInterval);
    }
}

void StoryManager::Trigger(TriggerType triggerType, std::function<void()> onComplete) {
    if (!smAsset || smAsset->triggerType != triggerType || SaveDataHelper::GetBool(storyName, false)) {
        if (onComplete) onComplete();
        return;
    }
    ShowBlackScreen(true);
    SMTimeLine* timeLine = GetOrAddTimeLine();
    const bool endsLevel = smAsset->triggerType == TriggerType::LevelEnd || smAsset->GotoNextLevel;
    timeLine->Run(smAsset, [this, triggerType, onComplete] { OnStoryComplete(triggerType, onComplete); });
    if (endsLevel) {
        // The end point reports a level it clears itself.
        if (smAsset->GotoNextLevel && triggerType != TriggerType::LevelEnd)
            if (ISDK* sdk = ISDK::Instance()) sdk->FinishLevel(RuntimeGlobalValue::CurrentLevelName);
        std::function<void()> then = onComplete;
        // Before the girl exists the level-begin completion would create her:
        // a level-begin story that ends the level goes straight on instead.
        if (triggerType == TriggerType::LevelBegin) then = [] { RequestNextLevel(); };
        StartFadeOut(timeLine->totalTime(), then);
    }
}

void StoryManager::StartFadeOut(float storyLength, std::function<void()> onComplete) {
    const float black = GameSetting::Instance().blackScreenTime;
    const std::string seenKey = storyName;
    SetFadeTimer(std::max(0.f, storyLength - black), [black, onComplete, seenKey] {
        ShowBlackScreen(false);
        SetFadeTimer(black, [onComplete, seenKey] {
            // The story's last frame and this timer meet at about the same
            // time; the level is left here, so the story counts as seen
            // whichever comes first.
            SaveDataHelper::SetBool(seenKey, true);
            if (onComplete) onComplete();
        });
    });
}

void StoryManager::OnStoryComplete(TriggerType triggerType, std::function<void()> onComplete) {
    SaveDataHelper::SetBool(storyName, true);
    const bool endsLevel = smAsset && (smAsset->triggerType == TriggerType::LevelEnd || smAsset->GotoNextLevel);
    if (endsLevel) return;  // the fade-out timers call onComplete
    if (triggerType == TriggerType::LevelBegin) ShowBlackScreen(true);
    if (onComplete) onComplete();
}

void StoryManager::OnCheckPos() {
    engine::SceneObject* player = pellum::common::RuntimeGlobalValue_C::CharacterBaseNodeObj.Get();
    if (!player || !smAsset) return;
    // Not while she is dying, held by a sequence, or walking out at the end
    // point: taking her away then would lose the death or the clear.
    PlayerAssetManager* players = PlayerAssetManager::Instance();
    if (PlayerBehaviour* pb = players ? players->GetLocalPlayer<PlayerBehaviour>() : nullptr) {
        if (!pb->enableControl) return;
        if (pb->FSM && pb->FSM->CurrentStateId() == PlayerState::Dead) return;
    }
    if (UIManager* ui = UIManager::Instance(); ui && !ui->IsShowing("UI_Main")) return;
    if (!CheckInTriggerBox(player->GetTransform()->Position())) return;
    CancelInvoke("OnCheckPos");
    OnPositionStory();
}

void StoryManager::OnPositionStory() {
    if (UIManager* ui = UIManager::Instance()) ui->CloseUI("UI_Main");
    PlayerAssetManager* players = PlayerAssetManager::Instance();
    if (engine::SceneObject* girl = players ? players->LocalPlayerObj() : nullptr) {
        girl->SetActive(false);
        if (PlayerBehaviour* pb = players->GetLocalPlayer<PlayerBehaviour>())
            if (IPawn* pawn = pb->PawnContorl()) pawn->Stop();
    }
    if (auto* items = pellum::levelmaker::ScenceInteractObjectManager::Instance()) items->SetVisible(false);
    const bool next = smAsset->GotoNextLevel;
    Trigger(TriggerType::Position, [this, next] {
        if (next) RequestNextLevel();
        else GivePlayerBack();
    });
}

void StoryManager::GivePlayerBack() {
    if (UIManager* ui = UIManager::Instance()) ui->ShowUI("UI_Main");
    PlayerAssetManager* players = PlayerAssetManager::Instance();
    if (engine::SceneObject* girl = players ? players->LocalPlayerObj() : nullptr) {
        girl->SetActive(true);
        if (PlayerBehaviour* pb = players->GetLocalPlayer<PlayerBehaviour>())
            if (IPawn* pawn = pb->PawnContorl()) pawn->Stop();
    }
    if (auto* items = pellum::levelmaker::ScenceInteractObjectManager::Instance()) {
        items->SetVisible(true);
        // Hiding the items stopped their controllers' routines; the ones
        // that run on their own (patrols, flashing stars) start again here.
        items->allRoot()->BroadcastMessage(kItemsShownNotice);
    }
}

void StoryManager::RequestNextLevel() {
    engine::EventTrace::Emit("level.clear", RuntimeGlobalValue::CurrentLevelName);
    FlowPort::StartLevel(LevelManager::GetNextLevel());
}

void StoryManager::ApplyTriggerBox() {
    engine::Transform* t = GetTransform();
    t->SetLocalPosition(smAsset->triggerPos);
    t->SetLocalEulerAngles(smAsset->triggerEuler);
    t->SetLocalScale(smAsset->triggerSize);
}

bool StoryManager::CheckInTriggerBox(engine::Vector3 pos) const {
    // Local coordinates (already divided by the scale) are compared with the
    // box size itself, so the box reaches size x size from its centre.
    engine::Vector3 local = GetTransform()->InverseTransformPoint(pos);
    engine::Vector3 size = GetTransform()->LocalScale();
    return std::fabs(local.x) < std::fabs(size.x) && std::fabs(local.y) < std::fabs(size.y) &&
           std::fabs(local.z) < std::fabs(size.z);
}

}  // namespace orvane::indiegame
