#pragma once
// Small material animators placed by the artists. Each works on its own
// renderer's material (its own copy, Renderer::GetMaterial, so shared
// materials of other objects stay as they are). Game time is the engine's
// scaled time since start. Main thread only.
//
//   Art_AlphaControl   swings the float "_AlphaSpeed" between MaxAlphaSpeed and
//                      MixAlphaSpeed. Each frame, first: within 0.1 of
//                      MaxAlphaSpeed it turns towards MixAlphaSpeed (MixAlpha
//                      on, MaxAlpha off); within 0.1 of MixAlphaSpeed it turns
//                      back (MaxAlpha on, MixAlpha off). Then it moves
//                      m_AlphaSpeed towards the end it is heading for by
//                      Lerp(current, end, smoothed frame time x AlphaTimeSpeed)
//                      and writes the value. Both flags start off: the swing
//                      begins only once the value comes within 0.1 of an end.
//   Art_Shadercontrol  at start a routine fades "_TintColor" (white, alpha
//                      m_alpha) down by 0.1 per m_waitsecond seconds while
//                      m_alpha > 0, then up again while m_alpha < 1, and ends.
//   Art_UVMove         each frame sets the main texture offset to
//                      (current x, game time x scrollSpeedY).
//
// Template forms:
//   {"type": "orvane.indiegame.Art_AlphaControl", "MaxAlphaSpeed": 5, "MixAlphaSpeed": 0,
//    "AlphaTimeSpeed": 1, "m_AlphaSpeed": 4.95}
//   {"type": "orvane.indiegame.Art_Shadercontrol", "m_alpha": 1, "m_waitsecond": 0.1}
//   {"type": "orvane.indiegame.Art_UVMove", "scrollSpeedY": 0.2}
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"

#include <memory>

namespace engine {
class Material;
}

namespace orvane::indiegame {

class Art_AlphaControl : public engine::Component {
public:
    float MaxAlphaSpeed = 5;
    float MixAlphaSpeed = 0;
    float AlphaTimeSpeed = 1;
    float m_AlphaSpeed = 1;
    bool MaxAlpha = false;
    bool MixAlpha = false;

    void Update() override;
};

class Art_Shadercontrol : public engine::Component {
public:
    float m_alpha = 1;
    float m_waitsecond = 0.1f;

    void Start() override;

private:
    engine::Routine Fade();
    void Apply();
};

class Art_UVMove : public engine::Component {
public:
    float scrollSpeedY = 0;
    std::shared_ptr<engine::Material> mat;
    engine::Vector2 offset;

    void Start() override;
    void Update() override;
};

// The renderer's own material of `c`'s object, or nullptr without a renderer.
std::shared_ptr<engine::Material> OwnMaterial(const engine::Component& c);

}  // namespace orvane::indiegame
