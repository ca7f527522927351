/*
 * Animates shader values on the material of the component's own renderer: a float swinging between
 * two ends, a tint fading out and in, and a scrolling texture. The first two fetch the material at
 * each write, while the scroller keeps the one found at Start.
 */
#include "effects/Art_MaterialControls.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

#include <cmath>

namespace orvane::indiegame {

std::shared_ptr<engine::Material> OwnMaterial(const engine::Component& c) {
    auto* r = c.GetComponent<engine::Renderer>();
    return r ? r->GetMaterial() : nullptr;
}

void Art_AlphaControl::Update() {
    // Lerp closes a fraction of the gap each time and may never land on the end, hence the
    // tolerance. Between 5 and 0, a value of 4.95 turns towards 0.
    if (std::fabs(m_AlphaSpeed - MaxAlphaSpeed) < 0.1f) {
        MixAlpha = true;
        MaxAlpha = false;
    } else if (std::fabs(m_AlphaSpeed - MixAlphaSpeed) < 0.1f) {
        MaxAlpha = true;
        MixAlpha = false;
    }
    const float step = engine::Time::SmoothDeltaTime() * AlphaTimeSpeed;
    if (MixAlpha) m_AlphaSpeed = engine::Lerp(m_AlphaSpeed, MixAlphaSpeed, step);
    else if (MaxAlpha) m_AlphaSpeed = engine::Lerp(m_AlphaSpeed, MaxAlphaSpeed, step);
    if (auto m = OwnMaterial(*this)) m->SetFloat("_AlphaSpeed", m_AlphaSpeed);
}

void Art_Shadercontrol::Start() { StartRoutine(Fade(), "Art_ShadercontrolFade"); }

void Art_Shadercontrol::Apply() {
    if (auto m = OwnMaterial(*this)) m->SetColor("_TintColor", {1, 1, 1, m_alpha});
}

engine::Routine Art_Shadercontrol::Fade() {
    Apply();
    // A start at 0 or below goes straight to the rise.
    while (m_alpha > 0) {
        m_alpha -= 0.1f;
        Apply();
        co_await engine::WaitForSeconds(m_waitsecond);
    }
    while (m_alpha < 1) {
        m_alpha += 0.1f;
        Apply();
        co_await engine::WaitForSeconds(m_waitsecond);
    }
}

void Art_UVMove::Start() { mat = OwnMaterial(*this); }

void Art_UVMove::Update() {
    if (!mat) return;
    // Computed from total time, not accumulated, so frame rate does not matter: speed 0.2 at 10 s
    // gives 2.
    offset = {mat->MainTextureOffset().x, static_cast<float>(engine::Time::GameTime()) * scrollSpeedY};
    mat->SetMainTextureOffset(offset);
}

}  // namespace orvane::indiegame
