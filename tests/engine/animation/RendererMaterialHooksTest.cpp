/*
 * Plays a clip on a parent whose child has a mesh renderer and checks that the animated colour
 * channel lands in that renderer's own material. The shared material and the other channels must
 * keep their values, since other renderers may use the same one.
 */
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/animation/MaterialAccess.h"
#include "engine/render/Renderer.h"
#include "support/EngineHarness.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::EngineHarness;

TEST(RendererMaterialHooks, ClipsAnimateTheRenderersOwnMaterialCopy) {
    EngineHarness h;
    RegisterAnimationTypes();
    SceneObject* star = SceneObject::Create("Star");
    SceneObject* point = SceneObject::Create("Network_Point_Mirror");
    point->GetTransform()->SetParent(star->GetTransform(), false);
    auto shared = Material::Create("Custom/Glow");
    shared->SetColor("_TintColor", Color(1, 0.5f, 0, 1));
    auto* r = point->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(shared);

    AnimationClip flash("Flash");
    flash.SetCurve("Network_Point_Mirror", "material._TintColor.a", AnimationCurve::Linear(0, 1, 1, 0));
    flash.SetCurve("Network_Point_Mirror", "material._NotDeclared", AnimationCurve::Linear(0, 1, 1, 0));
    auto* anim = star->AddComponent<Animation>();
    anim->AddClip(flash);
    anim->Play("Flash");
    // 30 frames are half of the one-second fade from 1 to 0, so alpha should be 0.5.
    h.RunFrames(30);
    Color c = r->GetMaterial()->GetColor("_TintColor");
    EXPECT_NEAR(c.a, 0.5f, 1e-3);
    EXPECT_FLOAT_EQ(c.g, 0.5f);                                // other channels kept
    EXPECT_FLOAT_EQ(shared->GetColor("_TintColor").a, 1.f);  // the shared material is untouched
    // Clears the process-wide hooks so that tests run later do not inherit them.
    SetMaterialPropertyHooks({});
}
