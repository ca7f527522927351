#include "storymaker/StoryManager.h"

#include "game/RuntimeGlobalValue_C.h"
#include "game/SaveDataHelper.h"

#include "engine/core/SceneObject.h"

#include <cmath>

namespace orvane::indiegame {

namespace {
std::string Replace(std::string s, const std::string& from, const std::string& to) {
    size_t p = s.find(from);
    if (p != std::string::npos) s.replace(p, from.size(), to);
    return s;
}
}  // namespace

StoryManager::StoryManager() {
    OnNotice("OnCheckPos", [this](const std::any&) { OnCheckPos(); });
}

void StoryManager::Init(const std::string& levelName) {
    CancelInvoke("OnCheckPos");
    storyName = Replace(levelName, "Level", "Story");
    smAsset = assetSource ? assetSource->FindStoryAsset(storyName) : nullptr;
    if (!smAsset) return;
    if (SaveDataHelper::GetBool(storyName, false)) {
        // The companion story plays with the story player; a seen story is skipped.
        return;
    }
    if (smAsset->triggerType == TriggerType::Position) {
        ApplyTriggerBox();
        InvokeRepeating("OnCheckPos", 1.f, 0.2f);
    }
}

void StoryManager::Trigger(TriggerType triggerType, std::function<void()> onComplete) {
    if (!smAsset || smAsset->triggerType != triggerType || SaveDataHelper::GetBool(storyName, false)) {
        if (onComplete) onComplete();
        return;
    }
    // Playing a story asset needs the story player; without it the story
    // counts as seen at once so the level goes on.
    SaveDataHelper::SetBool(storyName, true);
    if (onComplete) onComplete();
}

void StoryManager::OnCheckPos() {
    engine::SceneObject* player = pellum::common::RuntimeGlobalValue_C::CharacterBaseNodeObj.Get();
    if (!player || !smAsset) return;
    if (!CheckInTriggerBox(player->GetTransform()->Position())) return;
    CancelInvoke("OnCheckPos");
    Trigger(TriggerType::Position, nullptr);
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
