#pragma once
// Art_UVControl (and its twin Art_WaterBaseUVControl): scrolls and stretches
// the four textures of a water-like material ("_MainTex", "_BumpMap",
// "_Texture0", "_BumpMap0") on the renderer's own material.
//
// Start: (curTilingX, curTilingY) becomes the main texture scale and
// (curOffsetX, curOffsetY) its offset; startTime and passTime = game time.
// Each frame, for the colour set and then the normal-map set: a changed
// tilingX/Y or offsetX/Y becomes current, is applied and restarts startTime.
// Then, with t = passTime (the value of the last frame):
//   _MainTex   scale  (tilingX + t*xTilingSpeed, tilingY + t*ytilingSpeed)
//   _BumpMap   scale  (NormalMap_tilingX + t*NormalMap_xTilingSpeed, ... Y)
//   _MainTex   offset (curOffsetX + t*xOffsetSpeed, curOffsetY + t*yOffsetSpeed)
//   _BumpMap   offset (NormalMap_curOffsetX + t*NormalMap_xOffsetSpeed, ... Y)
//   _Texture0  scale  (tilingX + t*ytilingSpeed, tilingY + t*ytilingSpeed)
//   _BumpMap0  scale  (NormalMap_tilingX_Texture0 + t*NormalMap_xTilingSpeed,
//                      NormalMap_tilingY_Texture0 + t*NormalMap_ytilingSpeed)
//   _Texture0  offset (curOffsetX + t*xOffsetSpeed_Texture0, curOffsetY + t*yOffsetSpeed_Texture0)
//   _BumpMap0  offset (NormalMap_curOffsetX + t*NormalMap_xOffsetSpeed_Texture0, ... Y)
// and passTime = game time - startTime. (The _Texture0 scale takes
// tilingX/tilingY with the y tiling speed on both axes, as the water
// materials were tuned with; tilingX_Texture0/tilingY_Texture0 are kept for
// the tuning files.)
//
// Template form (any field may be left out):
//   {"type": "orvane.indiegame.Art_WaterBaseUVControl", "xOffsetSpeed": 0.02, "yOffsetSpeed": 0.05,
//    "NormalMap_xOffsetSpeed": -0.03, ...}
#include "engine/core/Component.h"

namespace orvane::indiegame {

class Art_UVControl : public engine::Component {
public:
    // Colour textures.
    float xOffsetSpeed = 0.2f, yOffsetSpeed = 0.2f;
    float xOffsetSpeed_Texture0 = 0.2f, yOffsetSpeed_Texture0 = 0.2f;
    float xTilingSpeed = 0, ytilingSpeed = 0;
    float tilingX = 1, tilingY = 1, tilingX_Texture0 = 1, tilingY_Texture0 = 1;
    float offsetX = 0, offsetY = 0;
    float curTilingX = 1, curTilingY = 1, curOffsetX = 0, curOffsetY = 0;
    // Normal maps.
    float NormalMap_xOffsetSpeed = 0.2f, NormalMap_yOffsetSpeed = 0.2f;
    float NormalMap_xOffsetSpeed_Texture0 = 0.2f, NormalMap_yOffsetSpeed_Texture0 = 0.2f;
    float NormalMap_xTilingSpeed = 0, NormalMap_ytilingSpeed = 0;
    float NormalMap_tilingX = 1, NormalMap_tilingY = 1;
    float NormalMap_tilingX_Texture0 = 1, NormalMap_tilingY_Texture0 = 1;
    float NormalMap_offsetX = 0, NormalMap_offsetY = 0;
    float NormalMap_curTilingX = 1, NormalMap_curTilingY = 1;
    float NormalMap_curOffsetX = 0, NormalMap_curOffsetY = 0;

    float startTime = 0, passTime = 0;

    void Start() override;
    void Update() override;
};

class Art_WaterBaseUVControl : public Art_UVControl {};

}  // namespace orvane::indiegame
