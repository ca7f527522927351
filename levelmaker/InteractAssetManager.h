#pragma once
// The pool of level item templates ("Interact/<type member name>"). InitPool
// asks for every InteractItemType's template, in value order, and pools one
// copy of each (an empty placeholder for a missing one, so every type can
// still be built); each pooled copy is named after its type and carries a
// ScenceInteractItem and an AssetPoolingItem. The templates load through
// the asset loader's deferred loads, so the pool fills on the next drain
// pass. Main thread only.
#include "assets/AssetPoolingBase.h"

#include <string>

namespace pellum::levelmaker {

class ScenceInteractItem;

class InteractAssetManager : public orvane::indiegame::AssetPoolingBase<InteractAssetManager> {
public:
    std::string AssetPath() const override { return "Interact/"; }
    // minCount does not change the per-type count (PoolMinCount).
    void InitPool(int minCount) override;
    // Hands parsing every item template InitPool will load to the
    // background thread (the boot does it before its cards, so the pool's frame only
    // builds them); the pool is the same either way.
    void Prefetch() const;
    int PoolMinCount(const std::string& name) override { return 1; }

    // An active item of that type name out of the pool; nullptr, with the
    // error "Use No Pooling Ojbect! Name:<name>", when the pool has no such
    // name.
    ScenceInteractItem* GetSII(const std::string& name);
    // immediately false: only deactivates the item (it keeps its controller
    // state). true: the controller's End(), then back into the pool.
    void RecycleSII(ScenceInteractItem* sii, bool immediately);

private:
    void OnTemplate(engine::SceneObject* obj, const std::string& name);
};

}  // namespace pellum::levelmaker
