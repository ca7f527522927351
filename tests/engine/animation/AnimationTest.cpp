/*
 * Drives the Animation component frame by frame on a two-object model and checks the pose it
 * writes, the weights and times of its states, and the events it sends. Most tests add clips that
 * move the child along x, start them with a play or fade call, step frames through the harness and
 * read the child's local position. The last test gets its component from a template instead and
 * checks that copies do not share clips. The material hooks are shared by the whole process, so
 * the test that installs them also clears them.
 */
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/animation/MaterialAccess.h"
#include "engine/core/SceneObject.h"
#include "support/EngineHarness.h"

#include <gtest/gtest.h>

#include <map>

using namespace engine;
using testing_support::EngineHarness;

namespace {

// Records the events the model receives.
struct Listener : Component {
    std::vector<std::string> heard;
    void Awake() override {
        // The notice carries its argument as a std::string inside std::any; any_cast throws if
        // another type arrives. Strings are kept in arrival order, which the event test compares.
        OnNotice("OnWalkEffect", [this](const std::any& a) { heard.push_back(std::any_cast<std::string>(a)); });
    }
};

// Moves the child named "Body" in a straight line along x. With fromX equal to toX the clip holds
// one value, so a blended x shows the weights directly.
AnimationClip MoveClip(const std::string& name, float fromX, float toX, float length, WrapMode mode) {
    AnimationClip c(name);
    c.wrapMode = mode;
    c.SetCurve("Body", "localPosition.x", AnimationCurve::Linear(0, fromX, length, toX));
    return c;
}

class AnimationFixture : public ::testing::Test {
protected:
    void SetUp() override {
        model = SceneObject::Create("Girl");
        body = SceneObject::Create("Body");
        // The clips address their target by the path "Body", which is resolved below the object
        // that holds the Animation, so the child has to be parented to it.
        body->GetTransform()->SetParent(model->GetTransform(), false);
        listener = model->AddComponent<Listener>();
        anim = model->AddComponent<Animation>();
    }
    float BodyX() const { return body->GetTransform()->LocalPosition().x; }
    // The harness steps 60 frames per second. Adding 0.5 rounds to the nearest frame, so a product
    // that lands just under a whole number does not lose a frame in the cast.
    void Seconds(float s) { h.RunFrames(static_cast<int>(s * 60 + 0.5f)); }

    // Being a member, the harness is constructed before SetUp creates any object. The fixture does
    // not delete the objects behind the pointers below.
    EngineHarness h;
    SceneObject* model = nullptr;
    SceneObject* body = nullptr;
    Listener* listener = nullptr;
    Animation* anim = nullptr;
};

}  // namespace

TEST_F(AnimationFixture, CrossFadeMovesWeightsLinearlyOverTheFadeTimeAndStopsTheFadedClip) {
    anim->AddClip(MoveClip("Stand", 0, 0, 1, WrapMode::Loop));
    anim->AddClip(MoveClip("Run", 2, 2, 1, WrapMode::Loop));
    ASSERT_TRUE(anim->Play("Stand"));
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(BodyX(), 0.f);

    anim->CrossFade("Run", 0.5f);
    // A quarter second is half of the 0.5 second fade, so both weights stand at 0.5 and x is 0.5 *
    // 0 + 0.5 * 2 = 1.
    Seconds(0.25f);
    EXPECT_NEAR(anim->GetState("Stand")->weight, 0.5f, 1e-4);
    EXPECT_NEAR(anim->GetState("Run")->weight, 0.5f, 1e-4);
    EXPECT_NEAR(BodyX(), 1.f, 1e-3);  // halfway between the two poses

    Seconds(0.25f);
    EXPECT_FALSE(anim->IsPlaying("Stand"));
    EXPECT_TRUE(anim->IsPlaying("Run"));
    EXPECT_FLOAT_EQ(anim->GetState("Run")->weight, 1.f);
    EXPECT_NEAR(BodyX(), 2.f, 1e-5);
    // The fade-in started the new clip from its beginning.
    EXPECT_NEAR(anim->GetState("Run")->time, 0.5, 1e-4);
}

TEST_F(AnimationFixture, ClampForeverHoldsTheLastFrameAndOnceStopsAtTheEnd) {
    anim->AddClip(MoveClip("Open", 0, 1, 0.5f, WrapMode::ClampForever));
    anim->AddClip(MoveClip("Push", 0, 3, 0.5f, WrapMode::Once));

    anim->Play("Open");
    Seconds(0.25f);
    EXPECT_NEAR(BodyX(), 0.5f, 1e-4);
    Seconds(2.f);
    EXPECT_TRUE(anim->IsPlaying("Open"));
    // The state's time runs on past the clip's 0.5 seconds, to about 2.25, while the pose stays
    // clamped to the last key.
    EXPECT_GT(anim->GetState("Open")->time, 2.0);
    EXPECT_FLOAT_EQ(BodyX(), 1.f);

    // "Open" never ends by itself, so it has to be stopped for the IsPlaying() without a name to
    // turn false once "Push" is over.
    anim->Play("Push", PlayMode::StopAll);
    Seconds(0.6f);
    EXPECT_FALSE(anim->IsPlaying());
    EXPECT_FLOAT_EQ(BodyX(), 3.f);  // the pose stays where the clip ended
    // Reaching the end of a Once clip rewinds the state to 0 without writing the pose at 0.
    EXPECT_EQ(anim->GetState("Push")->time, 0.0);
}

TEST_F(AnimationFixture, EventsAddedAtRunTimeFireOncePerPassDuringTheAnimationStep) {
    anim->AddClip(MoveClip("Go", 0, 1, 0.5f, WrapMode::Loop));
    EXPECT_TRUE(anim->AddEvent("Go", {0.1f, "OnWalkEffect", "Bip001 R Toe0"}));
    EXPECT_TRUE(anim->AddEvent("Go", {0.35f, "OnWalkEffect", "Bip001 L Toe0"}));
    // An equal event is refused, as is one for a clip name that was never added. Without the first
    // rule the list below would hold the left foot twice per lap.
    EXPECT_FALSE(anim->AddEvent("Go", {0.35f, "OnWalkEffect", "Bip001 L Toe0"}));
    EXPECT_FALSE(anim->AddEvent("Missing", {0.1f, "OnWalkEffect", ""}));

    anim->Play("Go");
    Seconds(1.f);  // two laps
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"Bip001 R Toe0", "Bip001 L Toe0", "Bip001 R Toe0",
                                                          "Bip001 L Toe0"}));
    // Paused by the time scale: no time passes, nothing fires.
    listener->heard.clear();
    // The time scale is static, so it is set back to 1 before the next part needs time to pass.
    Time::SetTimeScale(0);
    Seconds(1.f);
    EXPECT_TRUE(listener->heard.empty());
    Time::SetTimeScale(1);
    // A handler that stops the animation does not break the step.
    anim->Stop();
    // The handler calls back into the component while it is still sending events. "Go" loops, so
    // only this stop can explain that nothing plays a second later.
    listener->OnNotice("OnWalkEffect", [this](const std::any&) { anim->Stop(); });
    anim->Play("Go");
    Seconds(1.f);
    EXPECT_FALSE(anim->IsPlaying());
}

TEST_F(AnimationFixture, SampleWritesThePoseOnceWithoutTimeOrEvents) {
    anim->AddClip(MoveClip("Switch", 0, 4, 1, WrapMode::Once));
    // An event at time 0 would fire as soon as playback passed the start, which makes the empty
    // list at the end meaningful.
    anim->AddEvent("Switch", {0.f, "OnWalkEffect", "x"});
    AnimationState* s = anim->GetState("Switch");
    // Sample works from the weight, time and enabled flag set by hand, with no Play call. Three
    // quarters of the way from 0 to 4 gives x = 3.
    s->weight = 1;
    s->SetNormalizedTime(0.75f);
    s->enabled = true;
    anim->Sample();
    // An enabled state would advance in the frames that follow, so it is switched off to show that
    // the written pose holds.
    s->enabled = false;
    EXPECT_FLOAT_EQ(BodyX(), 3.f);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(BodyX(), 3.f);  // nothing plays, the pose holds
    EXPECT_TRUE(listener->heard.empty());
}

TEST_F(AnimationFixture, HigherLayersTakeTheirWeightFirstAndQueuedFadesWaitForTheOthers) {
    anim->AddClip(MoveClip("Base", 0, 0, 1, WrapMode::Loop));
    anim->AddClip(MoveClip("Top", 4, 4, 1, WrapMode::Once));
    anim->GetState("Top")->layer = 1;
    anim->Play("Base");
    // A fade time of 0 sets the weight at once. The top layer takes 0.25 and leaves 0.75 for the
    // base: 0.25 * 4 + 0.75 * 0 = 1.
    anim->Blend("Top", 0.25f, 0.f);
    h.RunFrames(1);
    EXPECT_NEAR(BodyX(), 1.f, 1e-4);  // 0.25 of the top layer, the rest from the base

    anim->Stop();
    anim->AddClip(MoveClip("PushEnd", 0, 1, 0.5f, WrapMode::Once));
    anim->AddClip(MoveClip("Stand", 5, 5, 1, WrapMode::Loop));
    anim->Play("PushEnd");
    anim->CrossFadeQueued("Stand", 0.f);
    // "PushEnd" lasts 0.5 seconds, so at 0.25 the queued clip must still wait. By 0.75 it has
    // ended, and "Stand" has taken over with full weight.
    Seconds(0.25f);
    EXPECT_TRUE(anim->IsPlaying("PushEnd"));
    EXPECT_FALSE(anim->IsPlaying("Stand"));
    Seconds(0.5f);
    EXPECT_TRUE(anim->IsPlaying("Stand"));
    EXPECT_FLOAT_EQ(BodyX(), 5.f);
}

TEST_F(AnimationFixture, AdditiveClipsAddTheirChangeOnTopOfThePose) {
    anim->AddClip(MoveClip("Stand", 1, 1, 1, WrapMode::Loop));
    anim->AddClip(MoveClip("Breathe", 0, 2, 1, WrapMode::Loop));
    anim->GetState("Breathe")->blendMode = AnimationBlendMode::Additive;
    anim->GetState("Breathe")->layer = 1;
    anim->Play("Stand");
    // "Stand" sits in another layer and keeps playing. At half a second "Breathe" has moved by 1,
    // which is added to Stand's 1 for x = 2; an ordinary blend at full weight on the higher layer
    // would show only 1.
    anim->Play("Breathe");
    Seconds(0.5f);
    EXPECT_NEAR(BodyX(), 2.f, 1e-3);
}

TEST_F(AnimationFixture, RotationsBlendAsRotationsAcrossTheWrap) {
    AnimationClip a("A"), b("B");
    // The two angles are 20 degrees apart across 0. Averaging the plain numbers would give (350 +
    // 10) / 2 = 180, the opposite direction.
    a.SetCurve("Body", "localEulerAngles.y", AnimationCurve::Linear(0, 350, 1, 350));
    b.SetCurve("Body", "localEulerAngles.y", AnimationCurve::Linear(0, 10, 1, 10));
    a.wrapMode = b.wrapMode = WrapMode::Loop;
    anim->AddClip(a);
    anim->AddClip(b);
    anim->Play("A");
    anim->Blend("B", 1.f, 0.f);
    // Both clips now weigh 1 in the same layer, so each contributes half of the rotation.
    anim->GetState("A")->weight = 1;
    anim->Sample();
    float y = body->GetTransform()->LocalEulerAngles().y;
    // The result can read as just above 0 or just below 360, so both sides are accepted.
    EXPECT_TRUE(y < 0.1f || y > 359.9f) << y;  // through 0, not through 180
}

TEST_F(AnimationFixture, MaterialCurvesGoThroughTheInstalledHooks) {
    std::map<std::string, float> floats{{"Body/_Alpha", 1.f}};
    MaterialPropertyHooks hooks;
    // Returning false tells the component that the material lacks the property. The map is keyed
    // by object and property, as in "Body/_Alpha".
    hooks.getFloat = [&](SceneObject& o, const std::string& p, float& out) {
        auto it = floats.find(o.Name() + "/" + p);
        if (it == floats.end()) return false;
        out = it->second;
        return true;
    };
    // Indexing the map creates a missing entry, so a stray write to "_Missing" would show up in
    // the count below.
    hooks.setFloat = [&](SceneObject& o, const std::string& p, float v) { floats[o.Name() + "/" + p] = v; };
    SetMaterialPropertyHooks(hooks);
    AnimationClip fade("Fade");
    fade.SetCurve("Body", "material._Alpha", AnimationCurve::Linear(0, 1, 1, 0));
    fade.SetCurve("Body", "material._Missing", AnimationCurve::Linear(0, 1, 1, 0));
    anim->AddClip(fade);
    anim->Play("Fade");
    Seconds(0.5f);
    EXPECT_NEAR(floats["Body/_Alpha"], 0.5f, 1e-3);
    EXPECT_EQ(floats.count("Body/_Missing"), 0u);  // a property the material lacks is left alone
    // The hooks hold references to the local map, so they must be gone before it is destroyed.
    SetMaterialPropertyHooks({});
}

TEST(AnimationTemplate, ClipsComeFromTheTemplateAndEachCopyKeepsItsOwnEvents) {
    EngineHarness h;
    // The type has to be registered before the template is loaded, because the JSON names it as
    // "engine.Animation".
    RegisterAnimationTypes();
    h.AddTemplate("Player/Girl", R"({"name": "Girl", "children": [{"name": "Body"}],
        "components": [{"type": "engine.Animation", "clip": "Stand", "playAutomatically": true,
          "clips": [{"name": "Stand", "wrapMode": 2,
                     "curves": [{"path": "Body", "property": "localPosition", "keys": [[0, 0, 1, 0], [1, 0, 1, 0]]}]},
                    {"name": "Go", "length": 0.8667, "wrapMode": 2, "curves": []}]}]})");
    SceneObject* source = h.engine.LoadTemplate("Player/Girl");
    ASSERT_NE(source, nullptr);
    SceneObject* a = SceneObject::Instantiate(source);
    SceneObject* b = SceneObject::Instantiate(source);
    auto* animA = a->GetComponent<Animation>();
    ASSERT_NE(animA, nullptr);
    EXPECT_TRUE(animA->IsPlaying("Stand"));  // played on enable
    // "Go" has no curves, so its length can only come from the "length" entry.
    EXPECT_FLOAT_EQ(animA->GetState("Go")->Length(), 0.8667f);
    // The event goes into one copy's clip. It must not appear in the other copy or in the template
    // object, or every later copy would inherit it.
    animA->AddEvent("Go", {0.1524f, "OnWalkEffect", "Bip001 R Toe0"});
    EXPECT_EQ(b->GetComponent<Animation>()->GetClip("Go")->Events().size(), 0u);
    EXPECT_EQ(source->GetComponent<Animation>()->GetClip("Go")->Events().size(), 0u);
    h.RunFrames(2);
    EXPECT_FLOAT_EQ(a->GetTransform()->Find("Body")->LocalPosition().y, 1.f);
    // gtest evaluates the streamed message only on failure, so front() is not reached while the
    // list is empty.
    EXPECT_TRUE(h.log.Lines().empty()) << h.log.Lines().front();
}
