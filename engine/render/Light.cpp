/*
 * Keeps a registry of the constructed lights, decides which of them count, and holds one shared
 * set of render settings that a scene component overwrites when it wakes.
 */
#include "engine/render/Light.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace engine {

namespace {
std::vector<Light*>& Registry() {
    static std::vector<Light*> all;
    return all;
}
}  // namespace

Light::Light() {
    registryIndex_ = Registry().size();
    Registry().push_back(this);
}

Light::~Light() {
    auto& r = Registry();
    // The last light fills the gap, so removal needs no search but changes the order: destroying
    // the first of A, B, C leaves C, B.
    r[registryIndex_] = r.back();
    r[registryIndex_]->registryIndex_ = registryIndex_;
    r.pop_back();
}

const std::vector<Light*>& Light::All() { return Registry(); }

bool Light::ShouldLight() const {
    if (!IsAlive() || !Enabled() || !Owner() || !Owner()->ActiveInHierarchy()) return false;
    Scene* s = GetTransform()->Root()->Owner()->GetScene();
    return !s || !s->IsAssetScene();
}

RenderSettingsData& RenderSettings::Get() {
    static RenderSettingsData d;
    return d;
}
// Assigns in place, so references from Get() stay valid.
void RenderSettings::Reset() { Get() = RenderSettingsData{}; }

void SceneRenderSettings::Awake() {
    RenderSettingsData& d = RenderSettings::Get();
    d.ambientLight = ambientLight;
    d.fog = fog;
    d.fogMode = fogMode;
    d.fogColor = fogColor;
    d.fogDensity = fogDensity;
    d.fogStartDistance = fogStartDistance;
    d.fogEndDistance = fogEndDistance;
}

}  // namespace engine
