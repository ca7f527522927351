#pragma once
// Lights and the scene-wide render settings (ambient light and fog).
//
// Template forms:
//   {"type": "engine.Light", "lightType": "Directional", "color": [1, 0.95, 0.85],
//    "intensity": 1, "shadows": "Soft", "shadowStrength": 0.001}
//   {"type": "engine.Light", "lightType": "Point", "range": 6, "intensity": 2}
//   {"type": "engine.SceneRenderSettings", "ambientLight": [0.35, 0.38, 0.45],
//    "fog": true, "fogMode": "Linear", "fogColor": [0.6, 0.65, 0.75],
//    "fogStartDistance": 20, "fogEndDistance": 60, "fogDensity": 0.01}
// lightType: "Directional", "Point", "Spot"; shadows: "None", "Hard", "Soft";
// fogMode: "Linear", "Exponential", "ExponentialSquared" (numbers 0.. work too).
// A directional light points along its transform's forward. The first
// enabled directional light with shadows casts them (a shadow map); its
// shadowStrength darkens them (0.001 shows as none). Point lights fall off
// to nothing at their range.
#include "engine/core/Component.h"
#include "engine/math/Color.h"

#include <vector>

namespace engine {

enum class LightType { Directional, Point, Spot };
enum class LightShadows { None, Hard, Soft };
enum class FogMode { Linear, Exponential, ExponentialSquared };

class Light : public Component {
public:
    Light();
    ~Light() override;
    LightType lightType = LightType::Point;
    Color color = Color::White();
    float intensity = 1;
    float range = 10;
    float spotAngle = 30;
    LightShadows shadows = LightShadows::None;
    float shadowStrength = 1;
    float shadowBias = 0.05f;
    int cullingMask = -1;

    bool ShouldLight() const;
    static const std::vector<Light*>& All();

private:
    size_t registryIndex_;
};

struct RenderSettingsData {
    Color ambientLight{0.3f, 0.32f, 0.38f, 1};
    bool fog = false;
    FogMode fogMode = FogMode::Linear;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    float fogDensity = 0.01f;
    float fogStartDistance = 0;
    float fogEndDistance = 300;
};

// Scene-wide values; code reads and writes them directly:
//   RenderSettings::Get().fog = true;
class RenderSettings {
public:
    static RenderSettingsData& Get();
    static void Reset();
};

// Copies its fields into RenderSettings when it wakes (a scene's mood).
class SceneRenderSettings : public Component {
public:
    Color ambientLight = RenderSettingsData{}.ambientLight;
    bool fog = false;
    FogMode fogMode = FogMode::Linear;
    Color fogColor = RenderSettingsData{}.fogColor;
    float fogDensity = 0.01f;
    float fogStartDistance = 0;
    float fogEndDistance = 300;
    void Awake() override;
};

}  // namespace engine
