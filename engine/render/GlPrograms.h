#pragma once
// Internal to engine/render: GLSL sources of the GL backend's programs.
#include "engine/render/Shader.h"

#include <string>

namespace engine::gl {

struct ProgramKey {
    ShaderEffect effect = ShaderEffect::Standard;
    BlendMode blend = BlendMode::Opaque;
    bool lit = false;
    bool shadows = false;
    bool softShadows = false;  // four taps around the point instead of one
    bool fullscreen = false;  // positions are clip space (blits)
    // Compiled in rather than branched on: llvmpipe pays for every branch.
    bool mainTexture = true;  // slot 0 has a texture
    int fogMode = 0;          // 0 off, 1 linear, 2 exp, 3 exp2
    int pixelPoints = 0;      // point lights shaded per pixel
    bool vertexPoints = false;  // more point lights, shaded per vertex
    bool vertexColors = true;   // the mesh has colours (else white)
    bool twoSided = false;      // back faces drawn too, lit from their side
    bool operator==(const ProgramKey&) const = default;
    uint32_t Hash() const {
        return static_cast<uint32_t>(effect) | static_cast<uint32_t>(blend) << 5 | (lit ? 1u << 8 : 0) |
               (shadows ? 1u << 9 : 0) | (fullscreen ? 1u << 10 : 0) | (mainTexture ? 1u << 11 : 0) |
               static_cast<uint32_t>(fogMode & 3) << 12 | static_cast<uint32_t>(pixelPoints & 15) << 14 |
               (vertexPoints ? 1u << 18 : 0) | (softShadows ? 1u << 19 : 0) | (vertexColors ? 1u << 20 : 0) | (twoSided ? 1u << 21 : 0);
    }
};

std::string SceneVertexSource(const ProgramKey& key);
std::string SceneFragmentSource(const ProgramKey& key);
extern const char* const kDepthVertexSource;
extern const char* const kDepthFragmentSource;
extern const char* const kOverlayVertexSource;
extern const char* const kOverlayFragmentSource;

inline constexpr int kMaxPointLights = 8;
// The sun's shadow map, texels a side. It covers only what the camera sees
// of the shadowed surfaces (ShadowFit.h): in a level's overlook view about
// 30 units across, three centimetres a texel.
inline constexpr int kShadowMapSize = 1024;

}  // namespace engine::gl
