/*
 * Builds the GLSL text for the scene programs and holds fixed sources for the depth and overlay
 * passes. A ProgramKey becomes a block of defines, which is put in front of one shared vertex or
 * fragment body, so each variant contains only the code it needs. Both stages must be built from
 * the same key, as the defines decide which varyings exist and how point lights are divided
 * between them. The depth and overlay sources carry their own version line and take no key.
 */
#include "engine/render/GlPrograms.h"

namespace engine::gl {

namespace {

// Each name completes an EFFECT_ define that kFragmentBody tests, so both places must change
// together. An effect with no matching branch there would come out as plain uColor.
const char* EffectName(ShaderEffect e) {
    switch (e) {
        case ShaderEffect::Standard: return "STANDARD";
        // The shader doubles this product, so a vertex colour of 0.5 under a white tint leaves the
        // texture unchanged and higher values brighten it. Without a texture it fades to a round
        // dot.
        case ShaderEffect::Particle: return "PARTICLE";
        case ShaderEffect::Glow: return "GLOW";
        case ShaderEffect::BorderLine: return "BORDERLINE";
        case ShaderEffect::LineOnly: return "LINEONLY";
        // Frames count from the top left while v grows upwards, hence the row flip. With 4 columns
        // and 2 rows, frame 5 is column 1, row 1, and samples u 0.25 to 0.5 and v 0 to 0.5.
        // Without a texture a shape is drawn that fades as the frame number rises.
        case ShaderEffect::SpriteSheet: return "SPRITESHEET";
        // Pixels below the open fraction uP0.x / uP0.y are discarded, and a band 0.05 high above
        // that edge is darkened.
        case ShaderEffect::EyeLid: return "EYELID";
        case ShaderEffect::Eye: return "EYE";
        case ShaderEffect::Fresnel: return "FRESNEL";
        // Each cell of a 48 by 48 grid gets one hash value and disappears once it is at or above
        // uP0.x. At 0.6, cells from 0.6 up are gone and those above 0.52 are tinted as the edge.
        // At 1 nothing is discarded or tinted, since the hash stays below 1.
        case ShaderEffect::Dissolve: return "DISSOLVE";
        case ShaderEffect::Overlay: return "OVERLAY";
        case ShaderEffect::AlphaPulse: return "ALPHAPULSE";
        case ShaderEffect::Water: return "WATER";
        case ShaderEffect::Blit: return "BLIT";
        // Averages four diagonal taps. uP0.x is their offset in texels, divided by the texture
        // size to give UV units.
        case ShaderEffect::BlurBox: return "BLURBOX";
    }
    // Reached only by a value outside the enum, which is drawn as the standard effect.
    return "STANDARD";
}

// Turns the key into the defines that both bodies test. Flags that cannot matter are dropped or
// forced to a neutral value, so the bodies need not check such combinations themselves.
std::string Header(const ProgramKey& k) {
    // GLSL wants the version directive ahead of all other code, so the bodies have none and the
    // header must come first.
    std::string s = "#version 330 core\n";
    s += std::string("#define EFFECT_") + EffectName(k.effect) + "\n";
    // Sizes the light arrays in both stages from the C++ constant, so the uniform upload and the
    // shaders can share one limit.
    s += "#define MAX_POINT_LIGHTS " + std::to_string(kMaxPointLights) + "\n";
    if (k.lit) s += "#define LIT\n";
    if (k.shadows) s += "#define SHADOWS\n";
    // Soft filtering only replaces the single shadow lookup, so it means nothing without shadows.
    if (k.shadows && k.softShadows) s += "#define SOFT_SHADOWS\n";
    // One texel in shadow map coordinates: 1/1024, printed as 0.000977. The soft taps sit three
    // quarters of that from the centre along each axis.
    if (k.shadows) s += "#define SHADOW_TEXEL " + std::to_string(1.0 / kShadowMapSize) + "\n";
    if (k.fullscreen) s += "#define FULLSCREEN\n";
    // Discards below a threshold of 0.5 unless the effect sets its own: Standard takes uP0.x,
    // while EyeLid and Dissolve use 0 because they have already discarded what they hide.
    if (k.blend == BlendMode::Cutout) s += "#define CUTOUT\n";
    // Changes only the fog: additive colour fades towards black, because mixing in the fog colour
    // would add that colour to the scene again.
    if (k.blend == BlendMode::Additive) s += "#define ADDITIVE\n";
    // Without it MAIN_TEX is constant white. Blit, BlurBox and SpriteSheet sample uTex0 directly
    // and are not affected.
    if (k.mainTexture) s += "#define MAIN_TEXTURE\n";
    // Fullscreen passes may read the varying because their vertex path writes white to it.
    if (k.vertexColors || k.fullscreen) s += "#define VERTEX_COLORS\n";
    // Back faces flip their normal and have the shadow bias moved to their own side.
    if (k.twoSided) s += "#define TWO_SIDED\n";
    // Defined in every variant because the bodies compare its value. Fullscreen passes have no
    // view depth and get 0.
    s += "#define FOG_MODE " + std::to_string(k.fullscreen ? 0 : k.fogMode) + "\n";
    // The pixel loop runs to this constant without looking at uPointCount, so that many leading
    // light slots must hold valid data, and the number must not exceed MAX_POINT_LIGHTS.
    s += "#define PIXEL_POINTS " + std::to_string(k.lit ? k.pixelPoints : 0) + "\n";
    // The vertex loop starts where the pixel loop stops. With pixelPoints 2 and uPointCount 5,
    // lights 0 and 1 are shaded per pixel and 2, 3 and 4 per vertex.
    if (k.lit && k.vertexPoints) s += "#define VERTEX_POINTS\n";
    return s;
}

// The normal is divided by the squared column lengths of the model matrix before being multiplied
// by it: a scale of 2 along x gives 2 / 4 = 0.5, the inverse scale that normals need. This holds
// for rotation and scale but not shear, and the tiny minimum avoids dividing by zero. Shadow
// coordinates go from -1..1 to 0..1 by halving and adding 0.5; the bias is a direction, so it is
// only halved. Light falloff is squared, leaving a quarter at half the range.
const char* const kVertexBody = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 aModel;
uniform mat4 uView;
uniform mat4 uViewProj;  // uProj * uView, one product a vertex instead of two
uniform vec4 uPointPos[MAX_POINT_LIGHTS];   // xyz, range
uniform vec3 uPointColor[MAX_POINT_LIGHTS];
uniform int uPointCount;
uniform int uPixelLights;
#ifdef SHADOWS
uniform mat4 uShadowMatrix;  // world to the light's clip space (orthographic)
uniform float uShadowBias;   // world units along the normal
out vec3 vShadowPos;         // shadow map coordinates (0..1) of the biased point
out vec3 vShadowBias;        // what the bias adds to them, taken off twice on back faces
#endif
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
out float vViewZ;
out vec3 vVertexLight;
void main() {
#ifdef FULLSCREEN
    gl_Position = vec4(aPos.xy, 0.0, 1.0);
    vUV = aUV;
    vColor = vec4(1.0);
    vWorld = vec3(0.0);
    vNormal = vec3(0.0, 0.0, -1.0);
    vViewZ = 0.0;
    vVertexLight = vec3(0.0);
#else
    vec4 w = aModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    // Inverse transpose of a rotation-and-scale matrix: M S^-2.
    mat3 m = mat3(aModel);
    vec3 s2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    // Left at its length: each pixel normalises its own.
    vNormal = m * (aNormal / max(s2, vec3(1e-12)));
    vUV = aUV;
    vColor = aColor;
#if FOG_MODE != 0
    vViewZ = (uView * w).z;
#else
    vViewZ = 0.0;
#endif
    gl_Position = uViewProj * w;
    vVertexLight = vec3(0.0);
#ifdef SHADOWS
    // Per vertex: the light's projection is affine, so the coordinates
    // interpolate exactly and each pixel is spared the matrix.
    vShadowBias = (uShadowMatrix * vec4(normalize(vNormal) * uShadowBias, 0.0)).xyz * 0.5;
    vShadowPos = (uShadowMatrix * w).xyz * 0.5 + 0.5 + vShadowBias;
#endif
#ifdef VERTEX_POINTS
    vec3 vn = normalize(vNormal);
    for (int i = PIXEL_POINTS; i < uPointCount; ++i) {
        vec3 d = uPointPos[i].xyz - vWorld;
        float dist = length(d);
        float att = clamp(1.0 - dist / uPointPos[i].w, 0.0, 1.0);
        vVertexLight += uPointColor[i] * max(dot(vn, d / max(dist, 1e-4)), 0.0) * att * att;
    }
#endif
#endif
}
)";

// Runs in a fixed order: normal, lighting, one effect branch, cutout, fog. Cutout follows the
// effect because it tests the final alpha and the effect's own cutoff. Points outside the shadow
// map count as lit. vShadowPos already contains the bias, so subtracting it twice on a back face
// leaves it pointing the other way. Fog factor 1 means no fog; in linear mode with start 10 and
// end 50, depth 30 gives (50 - 30) / 40 = 0.5. The small minimums in the divisors guard against
// zero ranges and distances.
const char* const kFragmentBody = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
in float vViewZ;
in vec3 vVertexLight;
out vec4 fragColor;

uniform vec4 uColor;
uniform vec4 uColor2;
uniform sampler2D uTex0;
uniform sampler2D uTex1;
uniform sampler2D uTex2;
uniform sampler2D uTex3;
uniform vec4 uST0;
uniform vec4 uST1;
uniform vec4 uST2;
uniform vec4 uST3;
uniform ivec4 uHasTex;
uniform vec4 uP0;
uniform vec4 uP1;
uniform float uTime;
uniform vec3 uViewPos;

uniform vec3 uLightDir;      // towards the light
uniform vec3 uLightColor;    // colour x intensity
uniform vec3 uAmbient;
uniform vec4 uPointPos[MAX_POINT_LIGHTS];
uniform vec3 uPointColor[MAX_POINT_LIGHTS];
uniform int uPointCount;
uniform int uPixelLights;
uniform int uFogMode;        // 0 off, 1 linear, 2 exp, 3 exp2
uniform vec3 uFogColor;
uniform vec3 uFogParams;     // start, end, density
#ifdef SHADOWS
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
in vec3 vShadowPos;
in vec3 vShadowBias;
#endif

float Shadow() {
#ifdef SHADOWS
#ifdef TWO_SIDED
    vec3 s = gl_FrontFacing ? vShadowPos : vShadowPos - 2.0 * vShadowBias;
#else
    vec3 s = vShadowPos;
#endif
    if (s.x <= 0.0 || s.x >= 1.0 || s.y <= 0.0 || s.y >= 1.0 || s.z >= 1.0) return 1.0;
#ifdef SOFT_SHADOWS
    const float t = SHADOW_TEXEL * 0.75;
    float lit = 0.25 * (texture(uShadowMap, vec3(s.xy + vec2(-t, -t), s.z)) + texture(uShadowMap, vec3(s.xy + vec2(t, -t), s.z)) +
                        texture(uShadowMap, vec3(s.xy + vec2(-t, t), s.z)) + texture(uShadowMap, vec3(s.xy + vec2(t, t), s.z)));
#else
    float lit = texture(uShadowMap, s);
#endif
    return mix(1.0, lit, clamp(uShadowStrength, 0.0, 1.0));
#else
    return 1.0;
#endif
}

vec3 Lighting(vec3 n) {
    vec3 l = uAmbient;
    float nd = max(dot(n, uLightDir), 0.0);
#ifdef SHADOWS
    // Faces turned from the sun skip the map.
    if (nd > 0.0) l += uLightColor * nd * Shadow();
#else
    l += uLightColor * nd;
#endif
#if PIXEL_POINTS > 0
    for (int i = 0; i < PIXEL_POINTS; ++i) {
        vec3 d = uPointPos[i].xyz - vWorld;
        float dist = length(d);
        float att = clamp(1.0 - dist / uPointPos[i].w, 0.0, 1.0);
        l += uPointColor[i] * max(dot(n, d / max(dist, 1e-4)), 0.0) * att * att;
    }
#endif
#ifdef VERTEX_POINTS
    l += vVertexLight;
#endif
    return l;
}

float FogFactor() {
    float z = abs(vViewZ);
#if FOG_MODE == 1
    return clamp((uFogParams.y - z) / max(uFogParams.y - uFogParams.x, 1e-4), 0.0, 1.0);
#elif FOG_MODE == 2
    return clamp(exp(-uFogParams.z * z), 0.0, 1.0);
#elif FOG_MODE == 3
    float f = uFogParams.z * z;
    return clamp(exp(-f * f), 0.0, 1.0);
#else
    return 1.0;
#endif
}

// White when the mesh has no colours of its own: nothing to interpolate.
#ifdef VERTEX_COLORS
#define VERTEX_COLOR vColor
#else
#define VERTEX_COLOR vec4(1.0)
#endif

#ifdef MAIN_TEXTURE
#define MAIN_TEX(uv) texture(uTex0, uv)
#else
#define MAIN_TEX(uv) vec4(1.0)
#endif

float Hash(vec2 p) {
    return fract(sin(dot(p, vec2(12.9898, 78.233))) * 43758.5453);
}

float BorderMask(float width) {
    float edge = min(min(vUV.x, 1.0 - vUV.x), min(vUV.y, 1.0 - vUV.y));
    float w = max(width, 1e-4);
    return 1.0 - smoothstep(w * 0.6, w, edge);
}

void main() {
    vec3 n = normalize(vNormal);
#ifdef TWO_SIDED
    if (!gl_FrontFacing) n = -n;
#endif
    vec3 v = normalize(uViewPos - vWorld);
    vec2 uv0 = vUV * uST0.xy + uST0.zw;
#ifdef LIT
    vec3 L = Lighting(n);
#else
    vec3 L = vec3(1.0);
#endif
    vec4 c;
    float cutoff = 0.5;

#if defined(EFFECT_STANDARD)
    c = uColor * MAIN_TEX(uv0) * VERTEX_COLOR;
    c.rgb *= L;
    cutoff = uP0.x;
#elif defined(EFFECT_PARTICLE)
    c = 2.0 * uColor * VERTEX_COLOR * MAIN_TEX(uv0);
    if (uHasTex.x == 0) c.a *= 1.0 - smoothstep(0.2, 0.5, length(vUV - 0.5));
#elif defined(EFFECT_GLOW)
    c = uColor * MAIN_TEX(uv0);
    c.a *= 0.35 + 0.65 * abs(dot(n, v));
#elif defined(EFFECT_BORDERLINE)
    vec4 base = uColor * MAIN_TEX(uv0);
    float line = BorderMask(uP0.y) * clamp(uP0.x, 0.0, 1.0);
    c = vec4(mix(base.rgb * L, uColor2.rgb, line), base.a);
#elif defined(EFFECT_LINEONLY)
    float line = BorderMask(uP0.y) * clamp(uP0.x, 0.0, 1.0);
    c = vec4(uColor.rgb, uColor.a * line);
    if (c.a < 0.01) discard;
#elif defined(EFFECT_SPRITESHEET)
    float cols = max(floor(uP0.y + 0.5), 1.0), rows = max(floor(uP0.z + 0.5), 1.0);
    float frame = clamp(floor(uP0.x + 0.5), 0.0, cols * rows - 1.0);
    if (uHasTex.x != 0) {
        float col = mod(frame, cols), row = floor(frame / cols);
        vec2 cell = (vUV + vec2(col, rows - 1.0 - row)) / vec2(cols, rows);
        c = uColor * texture(uTex0, cell * uST0.xy + uST0.zw);
    } else {
        float fade = 1.0 - frame / max(cols * rows - 1.0, 1.0);
        float sole = 1.0 - smoothstep(0.35, 0.5, length((vUV - vec2(0.5, 0.4)) * vec2(2.4, 1.5)));
        float toes = 1.0 - smoothstep(0.12, 0.2, length((vUV - vec2(0.5, 0.82)) * vec2(2.0, 2.0)));
        c = vec4(uColor.rgb, uColor.a * max(sole, toes) * fade);
    }
    if (c.a < 0.01) discard;
#elif defined(EFFECT_EYELID)
    if (uP0.z > 0.5) discard;
    float open = clamp(uP0.x / max(uP0.y, 1e-3), 0.0, 1.0);
    if (vUV.y < open) discard;
    c = uColor * MAIN_TEX(uv0);
    c.rgb *= L;
    if (vUV.y - open < 0.05) c.rgb *= 0.35;
    cutoff = 0.0;
#elif defined(EFFECT_EYE)
    vec4 sclera = uColor * MAIN_TEX(uv0);
    vec2 p = vUV * uST1.xy + uST1.zw;
    if (uHasTex.y != 0) {
        vec4 pe = texture(uTex1, p);
        c = vec4(mix(sclera.rgb, pe.rgb, pe.a), sclera.a);
    } else {
        float d = length(p - 0.5);
        float size = max(uP0.x, 1e-3);
        float pupil = 1.0 - smoothstep(size * 0.85, size, d);
        float iris = 1.0 - smoothstep(size * 1.5, size * 1.6, d);
        vec3 col = mix(sclera.rgb, mix(sclera.rgb, uColor2.rgb, 0.45), iris);
        c = vec4(mix(col, uColor2.rgb, pupil), sclera.a);
    }
    c.rgb *= L;
#elif defined(EFFECT_FRESNEL)
    vec4 base = uColor * MAIN_TEX(uv0);
    float rim = pow(1.0 - abs(dot(n, v)), 2.0);
    float vis = clamp(uP0.x, 0.0, 1.0) * clamp(uP0.y, 0.0, 1.0);
    c = vec4(base.rgb * L * (1.0 - rim) + uColor2.rgb * rim, base.a * vis * mix(0.55, 1.0, rim));
    if (c.a < 0.004) discard;
#elif defined(EFFECT_DISSOLVE)
    float keep = clamp(uP0.x, 0.0, 1.0);
    float noise = Hash(floor(vUV * 48.0));
    if (noise >= keep) discard;
    c = uColor * MAIN_TEX(uv0);
    c.rgb *= L;
    if (keep < 1.0 && noise > keep - 0.08) c.rgb = mix(c.rgb, vec3(0.75, 0.6, 1.0), 0.7);
    cutoff = 0.0;
#elif defined(EFFECT_OVERLAY)
    c = uColor * MAIN_TEX(uv0);
    c.a *= uP0.x;
#elif defined(EFFECT_ALPHAPULSE)
    c = uColor * MAIN_TEX(uv0);
    c.a *= 0.6 + 0.4 * sin(uTime * uP0.x * 6.2831853);
#elif defined(EFFECT_WATER)
    vec2 uv1 = vUV * uST1.xy + uST1.zw;
    vec2 uv2 = vUV * uST2.xy + uST2.zw;
    vec2 uv3 = vUV * uST3.xy + uST3.zw;
    vec4 t = mix(MAIN_TEX(uv0), texture(uTex2, uv2), 0.5);
    float ripple;
    if (uHasTex.y != 0 || uHasTex.w != 0)
        ripple = (texture(uTex1, uv1).r + texture(uTex3, uv3).r) - 1.0;
    else
        ripple = sin((uv1.x + uv1.y) * 25.0) * sin((uv3.x - uv3.y) * 19.0);
    c = uColor * t;
    c.rgb = c.rgb * L + 0.08 * ripple;
#elif defined(EFFECT_BLIT)
    c = texture(uTex0, vUV);
#elif defined(EFFECT_BLURBOX)
    vec2 o = uP0.x / vec2(textureSize(uTex0, 0));
    c = 0.25 * (texture(uTex0, vUV + vec2(-o.x, -o.y)) + texture(uTex0, vUV + vec2(o.x, -o.y)) +
                texture(uTex0, vUV + vec2(-o.x, o.y)) + texture(uTex0, vUV + vec2(o.x, o.y)));
#else
    c = uColor;
#endif

#ifdef CUTOUT
    if (c.a < cutoff) discard;
#endif
#if !defined(FULLSCREEN) && FOG_MODE != 0
    float f = FogFactor();
#ifdef ADDITIVE
    c.rgb *= f;
#else
    c.rgb = mix(uFogColor, c.rgb, f);
#endif
#endif
    fragColor = c;
}
)";

}  // namespace

std::string SceneVertexSource(const ProgramKey& key) { return Header(key) + kVertexBody; }
std::string SceneFragmentSource(const ProgramKey& key) { return Header(key) + kFragmentBody; }

// Position and model matrix use the same locations as the scene shader, so the same vertex arrays
// can feed both.
const char* const kDepthVertexSource = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 4) in mat4 aModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * aModel * vec4(aPos, 1.0); }
)";

// Writes no colour; the rasteriser supplies the depth by itself.
const char* const kDepthFragmentSource = R"(#version 330 core
void main() {}
)";

// Maps positions in uScreen units to clip space with the origin at the bottom left: on an 800 by
// 600 screen, (0, 0) becomes (-1, -1) and (400, 300) the centre. UV and colour sit at locations 1
// and 2, unlike the scene layout, so the overlay needs its own attribute setup.
const char* const kOverlayVertexSource = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUV;
out vec4 vColor;
void main() {
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
    vUV = aUV;
    vColor = aColor;
}
)";

// The vertex colour tints the texture, alpha included. Nothing is discarded, so transparency
// depends on the blend state.
const char* const kOverlayFragmentSource = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = texture(uTex, vUV) * vColor; }
)";

}  // namespace engine::gl
