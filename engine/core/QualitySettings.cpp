/*
 * Holds one process-wide set of quality values; setters bring numbers into range before storing
 * them, so getters return them unchecked.
 */
#include "engine/core/QualitySettings.h"

#include <algorithm>

namespace engine {

namespace {
struct Quality {
    int pixelLights = 4;
    int textureLimit = 0;
    int blendWeights = 4;
    float shadowDistance = 60;
};
Quality& Q() {
    static Quality q;
    return q;
}
}  // namespace

int QualitySettings::PixelLightCount() { return Q().pixelLights; }
void QualitySettings::SetPixelLightCount(int n) { Q().pixelLights = std::clamp(n, 0, 8); }
int QualitySettings::MasterTextureLimit() { return Q().textureLimit; }
void QualitySettings::SetMasterTextureLimit(int l) { Q().textureLimit = std::clamp(l, 0, 3); }
int QualitySettings::BlendWeights() { return Q().blendWeights; }
// Takes the smallest of 1, 2 and 4 that is not below b, capped at 4: 0 gives 1, 3 gives 4, 9 gives
// 4.
void QualitySettings::SetBlendWeights(int b) { Q().blendWeights = b <= 1 ? 1 : (b <= 2 ? 2 : 4); }
float QualitySettings::ShadowDistance() { return Q().shadowDistance; }
// Negative distances become 0, and so does NaN, because max keeps its first argument when the
// comparison is false.
void QualitySettings::SetShadowDistance(float d) { Q().shadowDistance = std::max(0.f, d); }
void QualitySettings::Reset() { Q() = Quality{}; }

}  // namespace engine
