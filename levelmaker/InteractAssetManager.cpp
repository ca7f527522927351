/*
 * Stocks and lends out level items by type name. InitPool requests a template for each
 * InteractItemType member, and OnTemplate turns it into pooled copies when it arrives; GetSII
 * takes an item out and RecycleSII retires it and puts it back.
 */
#include "levelmaker/InteractAssetManager.h"

#include "engine/resources/Resources.h"

#include "game/InteractItemType.h"
#include "levelmaker/SIIControlBase.h"
#include "levelmaker/ScenceInteractItem.h"

#include "assets/AssetPoolingItem.h"

#include "engine/core/Log.h"

namespace pellum::levelmaker {

namespace {
// Keeps a component the template already carries, so a copy does not get a second one.
template <class C>
C* GetOrAdd(engine::SceneObject* go) {
    C* c = go->GetComponent<C>();
    return c ? c : go->AddComponent<C>();
}
}  // namespace

void InteractAssetManager::InitPool(int minCount) {
    AssetPoolingBase<InteractAssetManager>::InitPool(minCount);
    // The load may finish after this manager is gone; the Ref then tests false and the callback
    // does nothing.
    engine::Ref<InteractAssetManager> self(this);
    for (const auto& [typeName, value] : EnumInfo<InteractItemType>::kMembers) {
        std::string name(typeName);
        GetAsset(name, [self, name](engine::SceneObject* obj) {
            if (self) self->OnTemplate(obj, name);
        });
    }
}

void InteractAssetManager::Prefetch() const {
    for (const auto& [typeName, value] : EnumInfo<InteractItemType>::kMembers)
        engine::Resources::PrefetchJson(AssetPath() + std::string(typeName));
}

void InteractAssetManager::OnTemplate(engine::SceneObject* obj, const std::string& name) {
    if (!obj)
        engine::Log::Warning("Not Find Resource \"" + name + "\" In " +
                             pellum::common::FullTypeNameOf<InteractAssetManager>() + ".");
    // PoolMinCount is 1, so each arriving template adds one copy.
    int count = PoolMinCount(name);
    for (int i = 0; i < count; ++i) {
        engine::SceneObject* copy = obj ? engine::SceneObject::Instantiate(obj) : engine::SceneObject::Create(name);
        copy->SetName(name);
        GetOrAdd<ScenceInteractItem>(copy);
        PushInPool(GetOrAdd<orvane::indiegame::AssetPoolingItem>(copy));
    }
}

ScenceInteractItem* InteractAssetManager::GetSII(const std::string& name) {
    if (!IsPoolingObject(name)) {
        engine::Log::Error("Use No Pooling Ojbect! Name:" + name);
        return nullptr;
    }
    orvane::indiegame::AssetPoolingItem* item = PullOutPool(name);
    // Null also comes back, without the error, when the pool hands out no item.
    return item ? item->Owner()->GetComponent<ScenceInteractItem>() : nullptr;
}

void InteractAssetManager::RecycleSII(ScenceInteractItem* sii, bool immediately) {
    if (!sii || !sii->IsAlive()) return;
    if (!immediately) {
        // The item stays outside the pool until a later call with `immediately` true.
        sii->Owner()->SetActive(false);
        return;
    }
    // Retire and End come before the push, so the pool does not receive an item whose controller
    // is still running.
    sii->Retire();
    if (SIIControlBase* control = sii->GetComponent<SIIControlBase>()) control->End();
    PushInPool(sii->Owner()->GetComponent<orvane::indiegame::AssetPoolingItem>());
}

}  // namespace pellum::levelmaker
