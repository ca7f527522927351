// The artists' effect components: each one's rule on the material, light,
// blend shape or transform it drives, checked frame by frame on the fixed
// 1/60 s step.
#include "support/EngineHarness.h"

#include "effects/Art_BlinkControl.h"
#include "effects/Art_Lights.h"
#include "effects/Art_MaterialControls.h"
#include "effects/Art_Motion.h"
#include "effects/Art_Particles.h"
#include "effects/Art_Settings.h"
#include "effects/Art_UVControl.h"
#include "effects/Art_UVSprite.h"
#include "effects/EffectsTypes.h"

#include "assets/PlayerAssetManager.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using namespace orvane::indiegame;
using engine::SceneObject;
using engine::Vector2;

// Adds one effect component to a scene object, sets its public fields, steps the engine and reads
// the result back from the light, material, skin or transform. Fields are set between AddComponent
// and the first RunFrames because several components read them once when they start, which happens
// on that first frame. gtest builds a new fixture for each test, so the harness and its engine
// start afresh, and expected values are worked out from Time::GameTime or from a frame count at 60
// frames a second.
class ArtEffectsTest : public ::testing::Test {
protected:
    // The effect types have to be registered before the template test can find them by their type
    // names.
    void SetUp() override { RegisterEffectsTypes(); }

    // An object drawn with a material of `shader`.
    SceneObject* Drawn(const std::string& shader, const char* name = "Fx") {
        // The mesh and material are in place before the caller adds its effect, so an effect that
        // looks for its renderer as it is added finds it ready.
        auto* o = SceneObject::Create(name);
        o->AddComponent<engine::MeshFilter>()->mesh = engine::Mesh::Find("Quad");
        o->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(engine::Material::Create(shader));
        return o;
    }
    static std::shared_ptr<engine::Material> Mat(SceneObject* o) {
        // Callers hold on to the returned pointer across later frames and compare it again, so the
        // effect has to go on writing to this same material.
        return o->GetComponent<engine::MeshRenderer>()->GetMaterial();
    }
    testing_support::EngineHarness h;
};

// The light's own intensity of 5 shows that the component takes over: it must read 0 through the
// delay. newduration is Delay + duration, 1 + 3 = 4, the age at which the pulse gives way to the
// fade.
TEST_F(ArtEffectsTest, LightControlWaitsPulsesThenFades) {
    // duration 3, Delay 1: dark for 1 s, the cosine pulse until 4 s, then a
    // fall of FadeOut per frame down to 0.
    auto* o = SceneObject::Create("Lamp");
    auto* light = o->AddComponent<engine::Light>();
    light->intensity = 5;
    auto* c = o->AddComponent<Art_LightControl>();
    c->duration = 3;
    c->Delay = 1;
    c->rate = 0.5f;
    c->intensity = 2;
    c->Interval = 0.05f;  // raised to 0.1 at start
    c->FadeOut = 0.1f;
    h.RunFrames(1);
    EXPECT_FLOAT_EQ(c->Interval, 0.1f);
    EXPECT_FLOAT_EQ(c->newduration, 4.f);
    // Taken after the first frame, once the component has started. The phases below are measured
    // from this moment, while the cosine runs on absolute game time, so the two must not be
    // swapped.
    const double start = c->timer;
    int pulsed = 0;
    float last = 0;
    while (engine::Time::GameTime() - start < 6.0) {
        h.RunFrames(1);
        const double now = engine::Time::GameTime();
        const double passed = now - start;
        // The end of the delay belongs to the dark phase, hence <= here; the pulse starts on the
        // first frame after it.
        if (passed <= 1.0) {
            ASSERT_EQ(light->intensity, 0.f) << "at " << passed;
        } else if (passed < 4.0) {
            // One cycle takes rate seconds, 0.5 s or 30 frames. The swing is the raised Interval
            // of 0.1 around intensity 2, so the light stays between 1.9 and 2.1.
            const double expect = std::cos(now / 0.5 * 2 * std::numbers::pi) * 0.1 + 2;
            ASSERT_NEAR(light->intensity, expect, 1e-4) << "at " << passed;
            ++pulsed;
        } else {
            // Falls by 0.1 a frame from where the pulse left it, never below 0.
            ASSERT_TRUE(light->intensity == 0.f || std::fabs(last - light->intensity - 0.1f) < 1e-4)
                << "at " << passed << ": " << last << " -> " << light->intensity;
            ASSERT_GE(light->intensity, 0.f);
        }
        // Kept on every frame, dark and pulsing ones too, so the first fading frame is compared
        // with the last pulse value. The final step may be smaller than 0.1 because it is cut off
        // at 0.
        last = light->intensity;
    }
    // Three seconds of pulse are about 180 frames; asking for more than 170 leaves room at the two
    // borders and proves the middle branch really ran. The fade needs some twenty frames from 2.1,
    // so the light is long dark when the loop ends at 6 s.
    EXPECT_GT(pulsed, 170);
    EXPECT_EQ(light->intensity, 0.f);
}

// The defaults give rate 0.5, swing 1 and centre 2, so the light moves between 1 and 3. After 600
// frames, 10 s, it must still follow the cosine, since a negative duration sets no end.
TEST_F(ArtEffectsTest, LightControlWithoutDurationPulsesForever) {
    auto* o = SceneObject::Create("Lamp");
    auto* light = o->AddComponent<engine::Light>();
    auto* c = o->AddComponent<Art_LightControl>();  // duration -1
    h.RunFrames(600);
    const double now = engine::Time::GameTime();
    EXPECT_NEAR(light->intensity, std::cos(now / 0.5 * 2 * std::numbers::pi) * 1 + 2, 1e-4);
    (void)c;
}

// Each cell covers 1/Col by 1/Row of the texture, here 0.5 by 0.5. Origin 1 begins in the row at v
// 0.5 and goes on to v 0, origin 0 begins at v 0 and climbs. With Horizontal off, v changes before
// u.
TEST_F(ArtEffectsTest, UVSpriteCellsOfATwoByTwoSheet) {
    struct Case {
        int origin;
        bool horizontal;
        Vector2 frames[4];
    };
    const Case cases[] = {
        // Left-bottom, row by row: frame 1 at (0.5, 0.5), frame 2 at (0, 0).
        {1, true, {{0, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0.5f, 0}}},
        {0, true, {{0, 0}, {0.5f, 0}, {0, 0.5f}, {0.5f, 0.5f}}},
        {0, false, {{0, 0}, {0, 0.5f}, {0.5f, 0}, {0.5f, 0.5f}}},
    };
    for (const Case& k : cases) {
        auto* o = Drawn("Unlit/Transparent");
        auto* s = o->AddComponent<Art_UVSprite>();
        s->Row = 2;
        s->Col = 2;
        s->TextureOrigin = k.origin;
        s->Horizontal = k.horizontal;
        s->Loop = true;
        // The layout fields are read when the component starts, so one frame has to pass before
        // scale and offset can be checked.
        h.RunFrames(1);
        auto m = Mat(o);
        EXPECT_EQ(m->MainTextureScale(), (Vector2{0.5f, 0.5f}));
        // Next moves the offset at once, without a frame in between. The fourth call, made on
        // frame 3, still returns true because Loop lets it go round to frame 0.
        for (int f = 0; f < 4; ++f) {
            EXPECT_EQ(m->MainTextureOffset(), k.frames[f]) << "origin " << k.origin << " frame " << f;
            EXPECT_TRUE(s->Next());
        }
        EXPECT_EQ(s->_Index, 0) << "wraps with Loop";
        EXPECT_EQ(m->MainTextureOffset(), k.frames[0]);
    }
}

// One row of three cells has indexes 0 to 2. Two steps succeed, the third returns false and leaves
// the index at 2 rather than moving past the sheet; ReStart takes it back to 0.
TEST_F(ArtEffectsTest, UVSpriteStopsAtTheLastFrameWithoutLoop) {
    auto* o = Drawn("Unlit/Transparent");
    auto* s = o->AddComponent<Art_UVSprite>();
    s->Row = 1;
    s->Col = 3;
    h.RunFrames(1);
    EXPECT_TRUE(s->Next());
    EXPECT_TRUE(s->Next());
    EXPECT_FALSE(s->Next());
    EXPECT_EQ(s->_Index, 2);
    s->ReStart();
    EXPECT_EQ(s->_Index, 0);
}

// The index must not change until the old picture has faded. At 6 frames (0.1 s) the alpha has
// dropped and the index is still 0; at 16 frames (0.27 s) the fade-out is over and the index is 1;
// by 46 frames alpha is back at exactly 1 and _Switch is cleared.
TEST_F(ArtEffectsTest, UVSpriteTriggerFadesOutAdvancesAndFadesIn) {
    auto* o = Drawn("Unlit/Transparent");
    auto* s = o->AddComponent<Art_UVSprite>();
    s->Row = 2;
    s->Col = 2;
    h.RunFrames(1);
    s->Trigger();
    h.RunFrames(6);  // 0.1 s into the 0.2 s fade-out
    auto m = Mat(o);
    EXPECT_LT(m->GetMainColor().a, 0.9f);
    EXPECT_EQ(s->_Index, 0);
    h.RunFrames(10);  // past the fade-out: the frame moved on
    EXPECT_EQ(s->_Index, 1);
    h.RunFrames(30);
    EXPECT_FLOAT_EQ(m->GetMainColor().a, 1.f);
    EXPECT_FALSE(s->_Switch);
}

// No frame is run here: the queue is set inside AddComponent and put back inside SetEnabled. The
// child therefore has to be parented and made inactive before the component is added, or it would
// not be collected as an inactive renderer.
TEST_F(ArtEffectsTest, ParticleRenderQueueIsSetWhenEnabledAndBack3000WhenDisabled) {
    auto* root = Drawn("Particles/Additive", "Fx");
    auto* child = Drawn("Particles/Alpha Blended", "Sparks");
    child->GetTransform()->SetParent(root->GetTransform());
    child->SetActive(false);  // inactive renderers count too
    auto rootMat = root->GetComponent<engine::MeshRenderer>()->SharedMaterial();
    auto childMat = child->GetComponent<engine::MeshRenderer>()->SharedMaterial();
    // A starting queue other than 3000 is what lets the last checks tell a fixed reset from a
    // restored value.
    rootMat->SetRenderQueue(2000);
    auto* q = root->AddComponent<Art_ParticleRenderQ>();
    EXPECT_EQ(q->RenderQ, 3020);
    EXPECT_EQ(rootMat->RenderQueue(), 3020);
    EXPECT_EQ(childMat->RenderQueue(), 3020);
    EXPECT_EQ(q->mats.size(), 2u);
    q->SetEnabled(false);
    EXPECT_EQ(rootMat->RenderQueue(), 3000) << "not the 2000 it had before";
    EXPECT_EQ(childMat->RenderQueue(), 3000);
}

// MixAlpha marks the way down and MaxAlpha the way up. Both stay false until the value comes near
// an end, so the default of 1 stays put even after 120 frames.
TEST_F(ArtEffectsTest, AlphaControlSwingsOnlyOnceNearAnEnd) {
    // From 1 (neither end) nothing moves.
    auto* idle = Drawn("Custom/AlphaPulse");
    auto* still = idle->AddComponent<Art_AlphaControl>();
    h.RunFrames(120);
    EXPECT_FLOAT_EQ(still->m_AlphaSpeed, 1.f);
    EXPECT_FALSE(still->MaxAlpha || still->MixAlpha);

    // Near the top it turns down towards 0, and near 0 back up.
    auto* o = Drawn("Custom/AlphaPulse");
    auto* a = o->AddComponent<Art_AlphaControl>();
    // Close enough to the upper end of 5 to count as having arrived, so the very first frame
    // already turns downwards.
    a->m_AlphaSpeed = 4.95f;
    a->AlphaTimeSpeed = 6;  // a tenth of the way per frame at 1/60 s
    h.RunFrames(1);
    EXPECT_TRUE(a->MixAlpha);
    EXPECT_FALSE(a->MaxAlpha);
    EXPECT_LT(a->m_AlphaSpeed, 4.95f);
    EXPECT_FLOAT_EQ(Mat(o)->GetFloat("_AlphaSpeed"), a->m_AlphaSpeed);
    bool turnedUp = false;
    float low = 5;
    // Falling by a tenth of what is left, 4.95 is below 0.1 after about 38 frames but does not
    // reach 0 that way, so the turn has to come from a threshold. 200 frames is only a cap that
    // keeps a missing turn from looping without end.
    for (int i = 0; i < 200 && !turnedUp; ++i) {
        h.RunFrames(1);
        low = std::min(low, a->m_AlphaSpeed);
        turnedUp = a->MaxAlpha;
    }
    EXPECT_TRUE(turnedUp);
    EXPECT_LT(low, 0.1f);
    // The value must now climb above the lowest one seen, and the material's _AlphaSpeed must
    // still match the field.
    h.RunFrames(5);
    EXPECT_GT(a->m_AlphaSpeed, low);
    EXPECT_FLOAT_EQ(Mat(o)->GetFloat("_AlphaSpeed"), a->m_AlphaSpeed);
}

TEST_F(ArtEffectsTest, BlinkRaisesThenLowersBlendShapeZero) {
    // A copy of the quad is used, because adding the blend shape to the mesh that Find returns
    // would change it for its other users.
    auto mesh = std::make_shared<engine::Mesh>(*engine::Mesh::Find("Quad"));
    engine::BlendShape shape;
    shape.name = "Blink";
    // One offset per vertex, so the shape matches the mesh's vertex count.
    shape.deltaVertices.assign(mesh->vertices.size(), engine::Vector3{0, -0.1f, 0});
    mesh->blendShapes.push_back(shape);
    auto* o = SceneObject::Create("Face");
    auto* skin = o->AddComponent<engine::SkinnedMeshRenderer>();
    skin->sharedMesh = mesh;
    skin->SetSharedMaterial(engine::Material::Create("Diffuse"));
    auto* b = o->AddComponent<Art_BlinkControl>();
    // The renderer is found while the component is being added, before any frame, so the skin has
    // to exist on the object first.
    ASSERT_EQ(b->meshRender.Get(), skin);
    std::vector<float> seen;
    for (int i = 0; i < 10; ++i) {
        // Sampled before the frame is run, so the first entry is the resting weight and each later
        // one is what the previous frame left.
        seen.push_back(skin->GetBlendShapeWeight(0));
        h.RunFrames(1);
    }
    // 0, up by 30 while at most 100, clamped to 100, down by 30 while above 0
    // (10 stays), then the 2 s wait.
    const std::vector<float> expect = {0, 30, 60, 90, 100, 70, 40, 10, 10, 10};
    // The routine starts at the first frame; skip to its first set value.
    auto it = std::search(seen.begin(), seen.end(), expect.begin() + 1, expect.begin() + 7);
    ASSERT_NE(it, seen.end()) << "weights seen: " << ::testing::PrintToString(seen);
}

// Each texture has its own pair of speed fields. Different values and signs are used so that a
// speed sent to the wrong texture or axis gives a wrong number instead of passing by chance.
TEST_F(ArtEffectsTest, UVControlScrollsAllFourTextures) {
    auto* o = Drawn("Custom/Water");
    auto* u = o->AddComponent<Art_WaterBaseUVControl>();
    u->xOffsetSpeed = 0.5f;
    u->yOffsetSpeed = -0.25f;
    u->xOffsetSpeed_Texture0 = 0.1f;
    u->yOffsetSpeed_Texture0 = 0.3f;
    u->ytilingSpeed = 0.2f;
    u->NormalMap_xOffsetSpeed = 0.05f;
    u->NormalMap_yOffsetSpeed_Texture0 = -0.4f;
    h.RunFrames(121);
    auto m = Mat(o);
    // The last frame used the passTime of the frame before.
    const float t = u->passTime - static_cast<float>(engine::Time::DeltaTime());
    const float eps = 1e-3f;
    EXPECT_NEAR(m->GetTextureOffset("_MainTex").x, 0.5f * t, eps);
    EXPECT_NEAR(m->GetTextureOffset("_MainTex").y, -0.25f * t, eps);
    EXPECT_NEAR(m->GetTextureOffset("_Texture0").x, 0.1f * t, eps);
    EXPECT_NEAR(m->GetTextureOffset("_Texture0").y, 0.3f * t, eps);
    EXPECT_NEAR(m->GetTextureOffset("_BumpMap").x, 0.05f * t, eps);
    EXPECT_NEAR(m->GetTextureOffset("_BumpMap0").y, -0.4f * t, eps);
    // _MainTex x tiling uses xTilingSpeed (0); _Texture0 uses the y speed on both axes.
    EXPECT_NEAR(m->GetTextureScale("_MainTex").x, 1.f, eps);
    EXPECT_NEAR(m->GetTextureScale("_MainTex").y, 1 + 0.2f * t, eps);
    EXPECT_NEAR(m->GetTextureScale("_Texture0").x, 1 + 0.2f * t, eps);
    // Guards the checks above: with t near 0 they would hold even if nothing scrolled.
    EXPECT_GT(t, 1.5f);

    // A changed offset becomes current and restarts the clock.
    u->offsetX = 0.25f;
    h.RunFrames(2);
    EXPECT_FLOAT_EQ(u->curOffsetX, 0.25f);
    EXPECT_LT(u->passTime, 0.1f);
    EXPECT_NEAR(m->GetTextureOffset("_MainTex").x, 0.25f + 0.5f * (u->passTime - engine::Time::DeltaTime()), eps);
}

// The offset is a product of absolute game time and speed, not a sum of frame steps, so no start
// time is taken off.
TEST_F(ArtEffectsTest, UVMoveScrollsTheMainTextureWithGameTime) {
    auto* o = Drawn("Unlit/Texture");
    auto* u = o->AddComponent<Art_UVMove>();
    u->scrollSpeedY = 0.5f;
    h.RunFrames(60);
    EXPECT_NEAR(Mat(o)->MainTextureOffset().y, engine::Time::GameTime() * 0.5, 1e-4);
}

// A wait of 0.05 s is three frames, so the tint is well on its way down after 20 frames and back
// up after 140. The colour on the material may end up to 0.11 from 1, while m_alpha itself must be
// back at 1 apart from rounding.
TEST_F(ArtEffectsTest, ShadercontrolFadesTintDownAndBackUp) {
    auto* o = Drawn("Particles/Alpha Blended");
    auto* s = o->AddComponent<Art_Shadercontrol>();
    s->m_waitsecond = 0.05f;
    h.RunFrames(20);
    EXPECT_LT(Mat(o)->GetColor("_TintColor").a, 0.9f);
    h.RunFrames(120);
    EXPECT_NEAR(Mat(o)->GetColor("_TintColor").a, 1.f, 0.11f);
    EXPECT_GE(s->m_alpha, 1.f - 1e-4f);
}

TEST_F(ArtEffectsTest, TransformControlSwaysAlongItsAxes) {
    auto* o = SceneObject::Create("Lantern");
    auto* t = o->AddComponent<Art_TransformControl>();
    // An axis is off when either its _duration, which scales the step, or its _rate, which divides
    // the time, is 0. One axis is switched off each way, and x and z must then stay at 0.
    t->left_right._duration = 0;  // off
    t->front_back._rate = 0;      // off
    t->up_down._duration = 0.5f;
    t->up_down._rate = 2;
    double expectY = 0;
    for (int i = 0; i < 30; ++i) {
        h.RunFrames(1);
        // Each frame adds a step to the position, at most 0.5 * 0.1 = 0.05, so the expected height
        // has to be summed over the same frames and cannot be computed from the end time alone.
        expectY += std::cos(engine::Time::GameTime() / 2 * 2 * std::numbers::pi) * 0.5 * 0.1;
    }
    EXPECT_NEAR(o->GetTransform()->Position().y, expectY, 1e-3);
    EXPECT_FLOAT_EQ(o->GetTransform()->Position().x, 0);
    EXPECT_FLOAT_EQ(o->GetTransform()->Position().z, 0);
}

// From the origin the camera at (0, 10, 10) would pull the forward direction up to about (0, 0.71,
// 0.71). With y limited, the target keeps the sign's own height of 0 and becomes (0, 0, 10), so
// forward is (0, 0, 1). The spaces around the axis name must not matter.
TEST_F(ArtEffectsTest, LookCameraKeepsItsOwnCoordinateOnTheLimitAxis) {
    auto* cam = SceneObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>();
    cam->GetTransform()->SetPosition({0, 10, 10});
    auto* o = SceneObject::Create("Sign");
    o->AddComponent<Art_LookCamera>()->limitAxis = " y ";
    h.RunFrames(1);
    const engine::Vector3 f = o->GetTransform()->Forward();
    EXPECT_NEAR(f.y, 0, 1e-4) << "stays upright";
    EXPECT_NEAR(f.z, 1, 1e-4);
}

// rotateSpeed is in degrees per frame, not per second: 10 frames of 2 degrees give 20. lockAxis 1
// picks the y axis.
TEST_F(ArtEffectsTest, RotateSelfTurnsAfterTheFrame) {
    auto* o = SceneObject::Create("Fan");
    auto* r = o->AddComponent<Art_RotateSelf>();
    r->rotateSpeed = 2;
    r->lockAxis = 1;
    h.RunFrames(10);
    EXPECT_NEAR(o->GetTransform()->EulerAngles().y, 20, 1e-3);
}

TEST_F(ArtEffectsTest, SquareEffectSpawnPlacesCopiesInItsRangeAndRemovesThem) {
    auto* spawner = SceneObject::Create("Motes");
    spawner->GetTransform()->SetPosition({10, 0, 0});
    auto* mote = SceneObject::Create("Mote");
    mote->GetTransform()->SetParent(spawner->GetTransform(), false);
    // The pattern object is inactive, yet the copies made from it must be active, as checked
    // below.
    mote->SetActive(false);
    auto* s = spawner->AddComponent<Art_SquareEffectSpawn>();
    s->effect = mote;
    // Read as x, y, width, height, with the rectangle's y laid along world z: x runs from -2 to 2
    // and z from -1 to 1.
    s->range = {-2, -1, 4, 2};
    s->maxCount = 4;
    s->scale = 0.5f;
    s->minTime = 0.1f;
    s->maxTime = 0.2f;
    h.RunFrames(1);
    EXPECT_TRUE(h.log.Contains("Art_SquareEffectSpawn maxCount:4"));
    ASSERT_EQ(s->effectList.size(), 4u);
    ASSERT_EQ(s->points.size(), 4u);
    // Points are in the spawner's own space. This one is the far corner, x -2 + 4 = 2 and z -1 + 2
    // = 1; the spawner's x of 10 only shows in the world positions, which lie between 8 and 12.
    EXPECT_EQ(s->points[2], (engine::Vector3{2, 0, 1}));
    std::vector<engine::Vector3> before;
    for (auto& c : s->effectList) before.push_back(c->GetTransform()->Position());
    // Half a second is longer than maxTime, so copies have had time to change place. The places
    // are picked by the component, so only some movement is asked for, not movement of each copy.
    h.RunFrames(30);
    int moved = 0;
    for (size_t i = 0; i < s->effectList.size(); ++i) {
        SceneObject* c = s->effectList[i].Get();
        ASSERT_TRUE(c->ActiveSelf());
        const engine::Vector3 p = c->GetTransform()->Position();
        EXPECT_GE(p.x, 8.f);
        EXPECT_LE(p.x, 12.f);
        EXPECT_GE(p.z, -1.f);
        EXPECT_LE(p.z, 1.f);
        EXPECT_FLOAT_EQ(c->GetTransform()->LocalScale().x, 0.5f);
        if (!(p == before[i])) ++moved;
    }
    EXPECT_GT(moved, 0);
    // The list is copied first because the component that owns it goes away with the spawner. A
    // Ref tests false once its object is gone, which is how the removal of the copies is seen.
    std::vector<engine::Ref<SceneObject>> copies = s->effectList;
    SceneObject::Destroy(spawner);
    h.RunFrames(1);
    for (auto& c : copies) EXPECT_FALSE(c);
}

TEST_F(ArtEffectsTest, SquareEffectSpawnWithoutEffectOnlyLogs) {
    auto* s = SceneObject::Create("Motes")->AddComponent<Art_SquareEffectSpawn>();
    h.RunFrames(2);
    EXPECT_TRUE(h.log.Contains("Art_SquareEffectSpawn maxCount:10"));
    EXPECT_TRUE(s->effectList.empty());
}

// 70 frames are more than one second of real frame time, enough for an average to be published.
// With the time scale at 0 a counter based on game time would not advance.
TEST_F(ArtEffectsTest, FramesPerSecondAveragesRealFrameTimeEvenWhenGameTimeStops) {
    auto* f = SceneObject::Create("Fps")->AddComponent<FramesPerSecond>();
    engine::Time::SetTimeScale(0);
    h.RunFrames(70);
    // The time scale is static, so it is put back for the tests that follow.
    engine::Time::SetTimeScale(1);
    EXPECT_EQ(f->fps, "60");
}

// Values are read from an instantiated copy, so they must survive both the parsing of the template
// and the copying. The cases cover a nested struct, plain numbers and a rectangle written as an
// array, whose third entry, 8, is the width.
TEST_F(ArtEffectsTest, TemplateFieldsReachTheComponents) {
    h.AddTemplate("Effect/Test", R"({"name":"Test","components":[
        {"type":"orvane.indiegame.Art_TransformControl","up_down":{"_duration":0.3,"_rate":4}},
        {"type":"orvane.indiegame.Art_WaterBaseUVControl","xOffsetSpeed":0.02,"NormalMap_ytilingSpeed":0.7},
        {"type":"orvane.indiegame.Art_SquareEffectSpawn","range":[-4,-4,8,8],"maxCount":3}]})");
    auto* tpl = h.engine.LoadTemplate("Effect/Test");
    ASSERT_NE(tpl, nullptr);
    auto* copy = SceneObject::Instantiate(tpl);
    auto* t = copy->GetComponent<Art_TransformControl>();
    ASSERT_NE(t, nullptr);
    EXPECT_FLOAT_EQ(t->up_down._duration, 0.3f);
    EXPECT_FLOAT_EQ(t->up_down._rate, 4);
    auto* w = copy->GetComponent<Art_WaterBaseUVControl>();
    ASSERT_NE(w, nullptr);
    EXPECT_FLOAT_EQ(w->xOffsetSpeed, 0.02f);
    EXPECT_FLOAT_EQ(w->NormalMap_ytilingSpeed, 0.7f);
    auto* s = copy->GetComponent<Art_SquareEffectSpawn>();
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->range.width, 8);
    EXPECT_EQ(s->maxCount, 3);
}

TEST_F(ArtEffectsTest, LightDelayStartsDarkAndPlaysWhenItsTimeComes) {
    auto* o = SceneObject::Create("Flash");
    auto* light = o->AddComponent<engine::Light>();
    light->intensity = 3;
    auto* anim = o->AddComponent<engine::Animation>();
    engine::AnimationClip clip;
    clip.name = "Flash";
    // Ten seconds is longer than the test, so IsPlaying cannot turn false because the clip ran
    // out.
    clip.SetLength(10);
    anim->AddClip(clip);
    anim->clip = "Flash";
    auto* d = o->AddComponent<Art_LightDelay>();
    d->Delay = 0.5f;
    d->Looping = true;
    d->Duration = 1;
    h.RunFrames(1);
    EXPECT_EQ(light->intensity, 0.f);
    EXPECT_FALSE(anim->IsPlaying());
    h.RunFrames(20);  // 0.35 s
    EXPECT_FALSE(anim->IsPlaying());
    h.RunFrames(15);  // past 0.5 s
    EXPECT_TRUE(anim->IsPlaying());
    EXPECT_FLOAT_EQ(d->Delay, 1.5f) << "looping: the next time is a Duration later";
    // The next time is already set to 0.5 + 1 = 1.5 s. By frame 106, about 1.77 s, it has come;
    // without Looping the component then stores -1 instead of adding Duration again.
    d->Looping = false;
    h.RunFrames(70);
    EXPECT_FLOAT_EQ(d->Delay, -1.f) << "once more, then never";
}

// Only the z distance to the player counts. At z 5 the door is beyond its distance of 3 and stays
// still; at z 2 it turns 3 degrees a frame, 30 in 10 frames, although the player is 10 away in x.
TEST_F(ArtEffectsTest, RotateSelfNTurnsWhileThePlayerIsNearAlongZ) {
    auto* girl = SceneObject::Create("Girl");
    PlayerAssetManager::Instance()->SetLocalPlayerObj(girl);
    auto* door = SceneObject::Create("Door");
    auto* r = door->AddComponent<Art_RotateSelf_n>();
    r->speed = 3;
    r->distance = 3;
    girl->GetTransform()->SetPosition({10, 0, 5});  // 5 along z: too far
    h.RunFrames(10);
    EXPECT_NEAR(door->GetTransform()->EulerAngles().y, 0, 1e-3);
    girl->GetTransform()->SetPosition({10, 0, 2});  // x does not count
    h.RunFrames(10);
    EXPECT_NEAR(door->GetTransform()->EulerAngles().y, 30, 1e-2);
    // Without the stop, 110 turning frames would give 330 degrees. The angle is tested after a
    // turn, so it may pass 180 by up to one step, to about 183, which the bound of 184 allows.
    h.RunFrames(100);  // stops once past 180
    const float y = door->GetTransform()->EulerAngles().y;
    EXPECT_GT(y, 180);
    EXPECT_LT(y, 184);
}

}  // namespace
