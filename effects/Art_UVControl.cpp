/*
 * Scrolls and stretches the textures of the object's own material over time. Each value written is
 * a base plus a speed times passTime. The cur fields hold the bases last applied; when a public
 * base field differs from its cur twin, the new base is taken over and the clock restarts. That
 * clock is shared by all the texture slots.
 */
#include "effects/Art_UVControl.h"

#include "effects/Art_MaterialControls.h"

#include "engine/core/Time.h"
#include "engine/render/Material.h"

namespace orvane::indiegame {

namespace {
float Now() { return static_cast<float>(engine::Time::GameTime()); }
}  // namespace

void Art_UVControl::Start() {
    if (auto m = OwnMaterial(*this)) {
        // Applies the cur values, not the public ones; where the two differ, the first Update
        // takes over the public ones.
        m->SetMainTextureScale({curTilingX, curTilingY});
        m->SetMainTextureOffset({curOffsetX, curOffsetY});
    }
    startTime = passTime = Now();
}

void Art_UVControl::Update() {
    auto m = OwnMaterial(*this);
    if (!m) return;
    // The colour set.
    if (tilingX != curTilingX || tilingY != curTilingY) {
        curTilingX = tilingX;
        curTilingY = tilingY;
        m->SetMainTextureScale({curTilingX, curTilingY});
        // Restarts the drift of every slot, the normal maps included, not just of the tiling
        // changed here.
        startTime = Now();
    }
    if (offsetX != curOffsetX || offsetY != curOffsetY) {
        curOffsetX = offsetX;
        curOffsetY = offsetY;
        m->SetMainTextureOffset({curOffsetX, curOffsetY});
        startTime = Now();
    }
    // The normal-map set.
    if (NormalMap_tilingX != NormalMap_curTilingX || NormalMap_tilingY != NormalMap_curTilingY) {
        NormalMap_curTilingX = NormalMap_tilingX;
        NormalMap_curTilingY = NormalMap_tilingY;
        m->SetTextureScale("_BumpMap", {NormalMap_curTilingX, NormalMap_curTilingY});
        startTime = Now();
    }
    if (NormalMap_offsetX != NormalMap_curOffsetX || NormalMap_offsetY != NormalMap_curOffsetY) {
        NormalMap_curOffsetX = NormalMap_offsetX;
        NormalMap_curOffsetY = NormalMap_offsetY;
        m->SetTextureOffset("_BumpMap", {NormalMap_curOffsetX, NormalMap_curOffsetY});
        startTime = Now();
    }
    // Time measured at the end of the previous Update, so a frame that changes a base still draws
    // with the old drift. With tilingX 1, xTilingSpeed 0.5 and 2 s passed, the scale written is 2.
    const float t = passTime;
    m->SetTextureScale("_MainTex", {tilingX + t * xTilingSpeed, tilingY + t * ytilingSpeed});
    m->SetTextureScale("_BumpMap", {NormalMap_tilingX + t * NormalMap_xTilingSpeed,
                                    NormalMap_tilingY + t * NormalMap_ytilingSpeed});
    m->SetTextureOffset("_MainTex", {curOffsetX + t * xOffsetSpeed, curOffsetY + t * yOffsetSpeed});
    m->SetTextureOffset("_BumpMap", {NormalMap_curOffsetX + t * NormalMap_xOffsetSpeed,
                                     NormalMap_curOffsetY + t * NormalMap_yOffsetSpeed});
    m->SetTextureScale("_Texture0", {tilingX + t * ytilingSpeed, tilingY + t * ytilingSpeed});
    // This slot has its own base tiling but shares its tiling speeds with _BumpMap.
    m->SetTextureScale("_BumpMap0", {NormalMap_tilingX_Texture0 + t * NormalMap_xTilingSpeed,
                                     NormalMap_tilingY_Texture0 + t * NormalMap_ytilingSpeed});
    // The offsets are the other way round: the base is shared with _MainTex, the speeds are
    // separate.
    m->SetTextureOffset("_Texture0", {curOffsetX + t * xOffsetSpeed_Texture0, curOffsetY + t * yOffsetSpeed_Texture0});
    m->SetTextureOffset("_BumpMap0", {NormalMap_curOffsetX + t * NormalMap_xOffsetSpeed_Texture0,
                                      NormalMap_curOffsetY + t * NormalMap_yOffsetSpeed_Texture0});
    // After a base change this gives 0, so the next frame shows the new base without drift.
    passTime = Now() - startTime;
}

}  // namespace orvane::indiegame
