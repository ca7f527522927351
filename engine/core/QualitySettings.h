#pragma once
// Quality knobs the renderer honours:
//   pixel lights    point lights shaded per pixel; further ones (up to 8 in
//                   all) are shaded per vertex
//   texture limit   0 full, 1 half, 2 quarter resolution textures
//   blend weights   bones per skinned vertex: 1, 2 or 4
//   shadow distance how far from the camera shadows are drawn (world units)
// Values are process-wide; Reset() restores the defaults.
namespace engine {

class QualitySettings {
public:
    static int PixelLightCount();
    static void SetPixelLightCount(int n);       // clamped to 0..8
    static int MasterTextureLimit();
    static void SetMasterTextureLimit(int limit);  // clamped to 0..3
    static int BlendWeights();
    static void SetBlendWeights(int bones);      // 1, 2 or 4 (others round up)
    static float ShadowDistance();
    static void SetShadowDistance(float d);
    static void Reset();
};

}  // namespace engine
