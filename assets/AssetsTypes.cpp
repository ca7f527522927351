/*
 * Ties asset component classes to hand-written names in the engine's type registry, which do not
 * follow when a class is renamed.
 */
#include "assets/AssetsTypes.h"

#include "assets/AssetLoader.h"
#include "assets/AssetPoolingItem.h"
#include "assets/EffectAssetManager.h"
#include "assets/PlayerAssetManager.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/TypeRegistry.h"

namespace orvane::indiegame {

void RegisterAssetsTypes() {
    auto& r = engine::TypeRegistry::Instance();
    r.Register<AssetLoader>("orvane.indiegame.AssetLoader");
    // The registry learns of fields only through these calls, so a new AssetPoolingItem member
    // needs its own Field line to be known by name.
    r.Register<AssetPoolingItem>("orvane.indiegame.AssetPoolingItem")
        .Field("inPool", &AssetPoolingItem::inPool)
        .Field("defaultPosition", &AssetPoolingItem::defaultPosition)
        .Field("defaultEulerAngles", &AssetPoolingItem::defaultEulerAngles)
        .Field("defaultScale", &AssetPoolingItem::defaultScale);
    r.Register<EffectAssetManager>("orvane.indiegame.EffectAssetManager");
    r.Register<PlayerAssetManager>("orvane.indiegame.PlayerAssetManager");
}

}  // namespace orvane::indiegame
