/*
 * Turns a touch on an instrument into a sound, opened eyes and an animation. The constructor
 * subscribes to the contact notices, and both lead to PlaySound, which does nothing until Begin
 * has set ownerSII. Begin reads the range and the model's visibility from the record; PickSound
 * chooses the clip by the item's type. Eyes are reached through the item manager and opened by
 * their own Open, so a further sound in range also restarts their close wait.
 */
#include "controls/puzzles/MusicBody_Control.h"

#include "controls/puzzles/Eye_Control.h"
#include "controls/puzzles/PuzzleSteps.h"

#include "framework/Helper.h"
#include "levelmaker/ItemTrace.h"
#include "levelmaker/ScenceInteractItem.h"
#include "levelmaker/ScenceInteractObjectManager.h"

#include "engine/animation/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <any>

namespace pellum::levelmaker {

MusicBody_Control::MusicBody_Control() {
    // Subscribed here and not in Begin, so a reused item does not gain a second handler and sound
    // twice per touch.
    OnNotice("OnTriggerEnter", [this](const std::any&) {
        if (ownerSII) PlaySound();
    });
    OnNotice("OnCollisionEnter", [this](const std::any&) {
        if (ownerSII) PlaySound();
    });
}

void MusicBody_Control::Begin(ScenceInteractItem* item) {
    ownerSII = item;
    const auto& data = item->InnerData();
    // With a range of 0 no eye passes the distance test in PlaySound, so an item without a usable
    // range still sounds but opens nothing.
    effectRange = 0;
    if (std::optional<float> r = puzzles::ParseFloat(data->simpleData)) {
        effectRange = *r;
    } else if (!data->simpleData.empty()) {
        engine::Log::Warning(puzzles::Tag(item) + ": simpleData (the effect range) \"" + data->simpleData +
                             "\" is not a number; no eye opens");
    }
    isVisible = data->simpleData2 != "0";
    if (GetTransform()->ChildCount() > 0) GetTransform()->GetChild(0)->Owner()->SetActive(isVisible);
    else engine::Log::Warning(puzzles::Tag(item) + ": the music body has no instrument model (first child)");
}

std::string MusicBody_Control::PickSound(int seed) {
    std::vector<std::string>* list = nullptr;
    switch (ownerSII ? ownerSII->InnerData()->type : InteractItemType::None) {
    case InteractItemType::MusicBody_Gu: list = &drumList; break;
    case InteractItemType::MusicBody_SanJiaoTie: list = &triangleList; break;
    case InteractItemType::MusicBody_ShuiQin: list = &waterList; break;
    case InteractItemType::MusicBody_YuanHao: list = &hornList; break;
    default: break;
    }
    if (!list || list->empty()) return {};
    // The shuffle starts from the order the last call left, so the same seed need not give the
    // same sound twice.
    pellum::common::Helper::RandomList(*list, seed);
    return list->front();
}

void MusicBody_Control::PlaySound() {
    if (!ownerSII) return;
    // The cast drops the fraction: touches at 12.3 s and 12.9 s both use seed 12.
    const std::string name = PickSound(static_cast<int>(engine::Time::RealtimeSinceStartup()));
    TraceItem(*ownerSII.Get(), "sound " + name);
    if (!name.empty()) puzzles::PlayEffect(name);
    const engine::Vector3 here = GetTransform()->Position();
    if (auto* manager = ScenceInteractObjectManager::Instance())
        for (ScenceInteractItem* item : manager->GetItemsByType({InteractItemType::EyeClosed})) {
            if (!item->Owner()->ActiveInHierarchy()) continue;
            // The limit itself is outside: with a range of 3, an eye at 2.9 opens and one at 3.0
            // does not.
            if (engine::Vector3::Distance(item->GetTransform()->Position(), here) >= effectRange) continue;
            if (auto* eye = item->Owner()->GetComponent<EyeClosed_Control>()) {
                TraceItem(*ownerSII.Get(), "opens " + ItemTag(*item));
                eye->Open();
            }
        }
    if (auto* anim = GetComponentInChildren<engine::Animation>(true)) anim->Play(kClip);
}

}  // namespace pellum::levelmaker
