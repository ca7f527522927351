#pragma once
// The per-level shadow rule of the main directional light.
namespace engine {
class Material;
}

namespace orvane::indiegame {

class LightTools {
public:
    // Shadow strength of RuntimeGlobalValue_C::GlbDirLit: 1 in the levels of
    // chapter 4 after its first ("Level-4-2" .. "Level-4-6"), 0.001
    // (practically invisible) everywhere else. No light: nothing happens.
    static void SetLightEffect();
    // Kept for the callers; has no effect.
    static void SwitchLightEffect(engine::Material* mat) {}

    static constexpr float kFullShadow = 1.0f;
    static constexpr float kNoShadow = 0.001f;
};

}  // namespace orvane::indiegame
