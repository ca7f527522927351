/*
 * Keeps an ordered list of references to the items under one root object and converts it to and
 * from a list of records. SetInnerList creates an item per record and lets it read that record;
 * InnerList has every live item write itself and collects the results in the same order. Items
 * destroyed elsewhere leave empty entries, which are passed over until ClearNull removes them.
 */
#include "editor/LevelMaker.h"

#include "editor/LevelItem.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/InteractItem.h"

#include <algorithm>

namespace pellum::levelmaker {

void LevelMaker::Awake() { Owner()->DontDestroyOnLoad(); }

LevelItem* LevelMaker::AddInteract() {
    engine::SceneObject* root = Owner();
    if (!root || root->IsDestroying() || !root->IsAlive()) {
        engine::Log::Error("Not find interact root!");
        return nullptr;
    }
    engine::SceneObject* go = engine::SceneObject::Create("[New]");
    engine::Transform* t = go->GetTransform();
    t->SetParent(root->GetTransform(), false);
    t->SetLocalPosition(engine::Vector3::Zero());
    t->SetLocalRotation(engine::Quaternion::Identity());
    t->SetLocalScale(engine::Vector3::One());
    // Added after the parenting, so the item can find this maker on its parent.
    auto* item = go->AddComponent<LevelItem>();
    _scenceInteractList.emplace_back(item);
    return item;
}

void LevelMaker::AddInteract(LevelItem* sii) {
    if (!sii || IndexOf(sii) >= 0) return;
    _scenceInteractList.emplace_back(sii);
    engine::Transform* t = sii->GetTransform();
    // The child is taken as the model, so the next model that arrives replaces it.
    if (t->ChildCount() > 0) sii->child = t->GetChild(0)->Owner();
}

void LevelMaker::RemoveInteract(int idx) {
    if (idx < 0 || idx >= static_cast<int>(_scenceInteractList.size())) return;
    _scenceInteractList.erase(_scenceInteractList.begin() + idx);
}

void LevelMaker::RemoveInteract(LevelItem* item) {
    const int idx = IndexOf(item);
    // An item that is not listed is left alone, its object included.
    if (idx < 0) return;
    _scenceInteractList.erase(_scenceInteractList.begin() + idx);
    engine::SceneObject::Destroy(item->Owner());
}

void LevelMaker::ClearNull() {
    std::erase_if(_scenceInteractList, [](const engine::Ref<LevelItem>& r) { return !r; });
}

void LevelMaker::ClearAll() {
    for (auto& r : _scenceInteractList)
        if (r) engine::SceneObject::DestroyImmediate(r->Owner());
    _scenceInteractList.clear();
}

std::vector<std::shared_ptr<InteractItem>> LevelMaker::InnerList() {
    engine::Transform* t = GetTransform();
    // Position and scale must match exactly, while rotation may be off by 1e-3. The flag is not
    // cleared again, so moving the root back and away gives no second warning.
    if (!warnedRoot_ && (t->Position() != engine::Vector3::Zero() || t->LossyScale() != engine::Vector3::One() ||
                         engine::Quaternion::Angle(t->Rotation(), engine::Quaternion::Identity()) > 1e-3f)) {
        warnedRoot_ = true;
        engine::Log::Warning("LevelMaker " + Owner()->Name() +
                             " is not at the origin: positions are written in its space, rotations and scales in "
                             "world space, and the game reads them all as world values");
    }
    std::vector<std::shared_ptr<InteractItem>> out;
    out.reserve(_scenceInteractList.size());
    for (auto& r : _scenceInteractList)
        if (r) out.push_back(r->InnerData());
    return out;
}

void LevelMaker::SetInnerList(const std::vector<std::shared_ptr<InteractItem>>& list) {
    for (const auto& rec : list) {
        // Appends to what is already listed; call ClearAll first to replace it. Null records are
        // skipped and get no item.
        if (!rec) continue;
        if (LevelItem* item = AddInteract()) item->SetInnerData(rec);
    }
}

int LevelMaker::IndexOf(const LevelItem* item) const {
    for (size_t i = 0; i < _scenceInteractList.size(); ++i)
        if (_scenceInteractList[i].Get() == item) return static_cast<int>(i);
    return -1;
}

}  // namespace pellum::levelmaker
