// The body switch: her soul flies to one of the named bodies, the view
// looks out from there with only the A button on screen, the overlay tints
// the view and the invisible enemies fade in; the next release brings her
// back. Whatever goes wrong, she gets her control back.
#include "controls/enemies/EnemiesHarness.h"
#include "support/FileText.h"

#include "controls/enemies/Enemy_Invisible_Control.h"
#include "controls/puzzles/Body_Control.h"
#include "controls/puzzles/BodySwitch_Control.h"
#include "controls/puzzles/PuzzleControlTypes.h"

#include "effects/EffectsTypes.h"
#include "characters/camera/CameraTypes.h"
#include "characters/camera/FollowCamera_Overlook.h"
#include "framework/Helper.h"
#include "framework/UIEventType.h"
#include "game/RuntimeGlobalValue_C.h"

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>

namespace {

using namespace enemies_test;
using pellum::common::UIEventType;

// Reads a template from the game's real content, so the tests also notice when a child or
// component the code looks up by name is gone. QR_CONTENT names the content folder; without it,
// "content" is taken relative to the working directory.
std::string Shipped(const std::string& path) {
    const char* content = std::getenv("QR_CONTENT");
    return testing_support::Slurp(std::string(content ? content : "content") + "/Resources/" + path + ".json");
}

class BodySwitchTest : public ::testing::Test {
protected:
    // Types and templates go in before the girl, and so do the UI handler and the log listener, so
    // events raised while she is created are seen too.
    void SetUp() override {
        RegisterEffectsTypes();
        RegisterCameraTypes();
        RegisterPuzzleControlTypes();
        for (const char* t : {"Interact/Body", "Interact/Body2", "Interact/BodySwitch", "Effect/S04_Soul",
                              "Effect/S04_ProbeEffect", "Main3DCamera"})
            h.AddTemplate(t, Shipped(t));
        auto& s = GameSetting::Instance();
        // At 1000 units a second a flight of 6 units takes 0.006 s, less than a frame. The waits
        // in the tests are therefore made up of the fixed delays, not of travel.
        s.cameraMoveSpeed = 1000;  // flights take a frame or two
        s.playerTurnSpeed = 3600;
        s.floatAJumpTime = 0.8f;
        s.floatAJumpInterval = 0.4f;
        // With a fade of 1 s, a check half a second into a fade still finds it running and one
        // after 1.2 s finds it done.
        s.invisibleEnemyFadeTime = 1;
        onUi = [this](const int& id, const std::any& p) {
            // The pointer form of any_cast gives null for a payload that is not a bool, so such an
            // event leaves both flags as they are. The id picks the flag to set.
            if (auto* b = std::any_cast<bool>(&p)) (id == UIEventType::Hide_A_Button ? aHidden : aOnly) = *b;
        };
        UIManager::Event.Subscribe(UIEventType::Hide_A_Button, onUi);
        UIManager::Event.Subscribe(UIEventType::Show_A_Only, onUi);
        logId = engine::EventTrace::AddListener([this](std::string_view kind, std::string_view detail) {
            if (kind == "log") logs.push_back(std::string(detail));
        });
        pb = h.Girl({0, 0, 0});
    }
    // Handler and listener capture `this`, so both are taken off before the fixture goes.
    void TearDown() override {
        UIManager::Event.Unsubscribe(UIEventType::Hide_A_Button, onUi);
        UIManager::Event.Unsubscribe(UIEventType::Show_A_Only, onUi);
        engine::EventTrace::RemoveListener(logId);
    }

    // d1 holds the ids and d2 the optional view point. simpleData3 is emptied explicitly, so no
    // default of the harness gets into the item.
    template <class C>
    C* Add(InteractItemType type, engine::Vector3 pos, std::string d1, std::string d2 = {}) {
        EnemiesHarness::Data d;
        d.simpleData = std::move(d1);
        d.simpleData2 = std::move(d2);
        d.simpleData3 = {};
        return h.AddEnemy<C>(type, pos, 0, d);
    }
    // A switch just ahead of her (she stands in its volume).
    BodySwitch_Control* Switch(std::string ids, std::string view = {}) {
        // Bodies are added before the switch in the tests that need them. The three frames let her
        // enter the volume; without that a release would not start the sequence.
        auto* s = Add<BodySwitch_Control>(InteractItemType::BodySwitch, {0, 0, 0.8f}, std::move(ids), std::move(view));
        h.RunFrames(3);
        return s;
    }
    // Down and up in one go with no frame between. The same gesture starts the sequence and, while
    // she watches, ends it.
    void Release() {
        pb->OnButtonDown();
        pb->OnButtonUp();
    }
    // Counts trace lines that contain the text. Most callers pass a leading space, as in "
    // watching", to match the action word and not part of an item's name.
    int Count(const std::string& what) const {
        int n = 0;
        for (const auto& l : h.itemTrace)
            if (l.find(what) != std::string::npos) ++n;
        return n;
    }
    // Searches everything logged since SetUp, so a match may come from any earlier step of the
    // same test.
    bool Logged(const std::string& text) const {
        for (const auto& l : logs)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    // Null when the current camera is not an overlook camera or has no input yet. Comparing the
    // result with her transform or with camTarget tells who holds the view.
    engine::Transform* CameraTarget() {
        auto* cam = dynamic_cast<FollowCamera_Overlook*>(pellum::common::RuntimeGlobalValue_C::FollowCamera.Get());
        return cam && cam->inputParam ? cam->inputParam->lookAtTarget.Get() : nullptr;
    }
    engine::Transform* Overlay() {
        auto* obj = pellum::common::RuntimeGlobalValue_C::FollowCameraObj.Get();
        return obj ? pellum::common::Helper::FindChildByName(obj->GetTransform(), "Camera_Effect02") : nullptr;
    }
    // Needs an existing overlay, as Overlay() is used without a null check. The `true` includes
    // inactive objects in the search.
    float OverlayAlpha() {
        auto* r = Overlay()->Owner()->GetComponentInChildren<engine::Renderer>(true);
        return r->GetMaterial()->GetFloat("_Alpha");
    }
    // Strength of the invisible enemy's fade: 0 is faded out, 1 fully faded in. MeshOn is a
    // separate state, since the renderer is on during both fades and goes off at the end of the
    // fade out.
    static float Fresnel(Enemy_Invisible_Control* e) {
        auto* body = pellum::common::Helper::FindChildByName(e->GetTransform(), "Xiaoguai_jichu");
        return body->Owner()->GetComponent<engine::Renderer>()->GetMaterial()->GetFloat("_Fresnel_Mul");
    }
    static bool MeshOn(Enemy_Invisible_Control* e) {
        auto* body = pellum::common::Helper::FindChildByName(e->GetTransform(), "Xiaoguai_jichu");
        return body->Owner()->GetComponent<engine::Renderer>()->Enabled();
    }

    EnemiesHarness h;
    PlayerBehaviour* pb = nullptr;
    // The two flags start at hidden and not alone, so a false aHidden or a true aOnly proves that
    // an event arrived.
    bool aHidden = true;
    bool aOnly = false;
    // Kept as a member because Unsubscribe has to be given the same handler as Subscribe.
    pellum::common::SingleEvent<int>::EventHandler onUi;
    std::vector<std::string> logs;
    int logId = 0;
};

// Five bodies stand in the level and four of them match: b1, b2 and two called b3. Over seconds 0
// to 59 the choice must reach all four places but yield three ids, and "other" must not come up.
TEST_F(BodySwitchTest, TheSameWholeSecondPicksTheSameBodyAndOnlyNamedBodiesArePicked) {
    for (auto [id, x] : std::vector<std::pair<const char*, float>>{{"b1", 5}, {"b2", 7}, {"b3", 9}, {"other", 11}})
        Add<Body_Control>(InteractItemType::Body, {x, 0, 0}, id);
    Add<Body2_Control>(InteractItemType::Body2, {13, 0, 0}, "b3");  // the second kind counts too
    BodySwitch_Control* s = Switch("b1,b2,b3");
    puzzles::SwitchQueue candidates = s->GetSwitchControls(s->switchIds, {InteractItemType::Body, InteractItemType::Body2});
    ASSERT_EQ(candidates.size(), 4u) << "b1, b2 and both b3, in level order";
    std::map<std::string, int> picked;
    // Told apart by x, since the two b3 bodies share an id: 5, 7, 9 and 13.
    std::set<float> places;
    for (int second = 0; second < 60; ++second) {
        puzzles::SwitchTarget a = BodySwitch_Control::ChooseBody(candidates, second);
        puzzles::SwitchTarget b = BodySwitch_Control::ChooseBody(candidates, second);
        ASSERT_TRUE(a.Get());
        EXPECT_EQ(a.Get(), b.Get()) << "second " << second;
        ++picked[a.Get()->Id()];
        places.insert(a.Get()->Transform()->Position().x);
    }
    EXPECT_EQ(picked.count("other"), 0u);
    EXPECT_EQ(picked.size(), 3u) << "over a minute every named body comes up";
    EXPECT_EQ(places.size(), 4u);
    // With no candidates the target is empty, which is the case of a switch that names no body.
    EXPECT_FALSE(BodySwitch_Control::ChooseBody({}, 3).Get());
}

TEST(BodySwitchOverlay, FollowsTheScreensAspect) {
    // The scale is the aspect divided by 16:9, so 2 gives 2 / 1.778 = 1.125 and 4:3 gives 0.75.
    struct Case {
        float aspect, scale;
    } cases[] = {{16.f / 9.f, 1.f}, {2.f, 1.125f}, {4.f / 3.f, 0.75f}};
    for (const Case& c : cases) EXPECT_NEAR(BodySwitch_Control::OverlayScaleX(c.aspect), c.scale, 1e-4f) << c.aspect;
}

// The full sequence on one clock. From the release: the soul leaves at 1.8 s, it has arrived by
// 2.0 s, the overlay and the enemy's fade have begun by 4.2 s after the 2 s probe, and she is
// watching by 5.4 s. A second release then runs the way back.
TEST_F(BodySwitchTest, SheLooksOutFromTheBodyAndComesBack) {
    Add<Body_Control>(InteractItemType::Body, {6, 0, 2}, "b1");
    auto* ghost = h.AddEnemy<Enemy_Invisible_Control>(InteractItemType::Enemy_Invisible, {-6, 0, 6}, 180);
    ASSERT_TRUE(ghost);
    BodySwitch_Control* s = Switch("b1");
    ASSERT_TRUE(s);
    ASSERT_FALSE(aHidden) << "inside the switch the A button is offered";
    ASSERT_FALSE(MeshOn(ghost));

    Release();
    // No frame has run since the release, so control and buttons must change inside it.
    EXPECT_FALSE(pb->enableControl);
    EXPECT_TRUE(aOnly);
    EXPECT_TRUE(aHidden) << "nothing on screen during the flight";
    EXPECT_EQ(Count("BodySwitch#"), 1);
    h.Seconds(0.3f);
    Release();  // a release mid-flight is not a second start
    EXPECT_EQ(Count(" switch"), 1);
    EXPECT_EQ(Count(" soul Body#"), 1);
    ASSERT_TRUE(s->camTarget);
    EXPECT_EQ(CameraTarget(), s->camTarget->GetTransform()) << "the camera travels with the soul";
    h.Seconds(1.7f);  // 1.8 s after the release, plus the flight
    EXPECT_NEAR(s->camTarget->GetTransform()->Position().x, 6, 0.01f);
    EXPECT_FALSE(s->inWatching) << "the probe grows for 2 s first";
    h.Seconds(2.2f);
    ASSERT_TRUE(Overlay());
    EXPECT_TRUE(Overlay()->Owner()->ActiveSelf());
    EXPECT_NEAR(Overlay()->LocalScale().x, BodySwitch_Control::OverlayScaleX(engine::Camera::Main()->Aspect()), 1e-4f);
    EXPECT_TRUE(MeshOn(ghost)) << "the invisible enemy starts to fade in";
    // By now the fade of 1 s is complete as well, so alpha and Fresnel can be checked at their end
    // values.
    h.Seconds(1.2f);
    EXPECT_TRUE(s->inWatching);
    EXPECT_EQ(Count(" watching"), 1);
    EXPECT_FALSE(aHidden) << "the A button alone";
    EXPECT_TRUE(aOnly);
    EXPECT_FALSE(pb->enableControl);
    EXPECT_NEAR(OverlayAlpha(), 0.5f, 0.02f);
    EXPECT_NEAR(Fresnel(ghost), 1, 0.02f);
    EXPECT_EQ(engine::Time::TimeScale(), 1.f) << "the game runs on while she watches";

    Release();
    EXPECT_EQ(Count(" return"), 1);
    EXPECT_FALSE(s->inWatching);
    // The way back and the fade out overlap: after 0.5 s she already has camera and control while
    // the enemy is still visible. After 1.2 s the fade is over, and mesh and overlay are off.
    h.Seconds(0.5f);
    EXPECT_EQ(CameraTarget(), pb->GetTransform()) << "the camera is hers again";
    EXPECT_TRUE(pb->enableControl);
    EXPECT_FALSE(aOnly);
    EXPECT_FALSE(aHidden) << "still at the switch";
    EXPECT_FALSE(s->camTarget);
    EXPECT_EQ(Count(" resume"), 1);
    EXPECT_TRUE(MeshOn(ghost)) << "the fade out takes invisibleEnemyFadeTime";
    h.Seconds(0.7f);
    EXPECT_FALSE(MeshOn(ghost));
    EXPECT_NEAR(Fresnel(ghost), 0, 0.02f);
    EXPECT_FALSE(Overlay()->Owner()->ActiveSelf());
}

// From the body at (4, 0, 0) to (10, 0, 5) is the root of 36 + 25, about 7.8 units, or 3.9 s at 2
// units a second. The last wait of 4 s just covers it, so a slower move or a longer delay before
// it fails here.
TEST_F(BodySwitchTest, TheViewSettlesAtTheGivenPoint) {
    Add<Body2_Control>(InteractItemType::Body2, {4, 0, 0}, "b");
    BodySwitch_Control* s = Switch("b", "10,0,5");
    ASSERT_TRUE(s->ViewPoint());
    Release();
    h.Seconds(2.0f + 2.1f);  // flight, probe
    h.Seconds(4.f);          // 2 units a second over about 7.8 units
    ASSERT_TRUE(s->camTarget);
    EXPECT_TRUE(s->inWatching);
    const engine::Vector3 p = s->camTarget->GetTransform()->Position();
    EXPECT_NEAR(p.x, 10, 0.01f);
    EXPECT_NEAR(p.y, 0, 0.01f);
    EXPECT_NEAR(p.z, 5, 0.01f);
}

TEST_F(BodySwitchTest, BadDataKeepsHerInControl) {
    // A switch naming no body of the level: logged, she keeps her control.
    Add<Body_Control>(InteractItemType::Body, {4, 0, 0}, "b");
    BodySwitch_Control* s = Switch("nobody");
    Release();
    h.Seconds(0.2f);
    EXPECT_TRUE(Logged("error: BodySwitch#"));
    EXPECT_TRUE(Logged("names no body")) << "the field and the item";
    EXPECT_TRUE(pb->enableControl);
    EXPECT_FALSE(aOnly);
    EXPECT_FALSE(aHidden);
    EXPECT_FALSE(s->camTarget);
    // The sequence ends through its usual resume step even though no flight took place.
    EXPECT_EQ(Count(" resume"), 1);

    // A view point of two numbers: logged, the view stays at the body.
    s->End();
    // No frame runs between adding the item and the checks, so a malformed view point must be
    // found and logged without one. The named body "b" exists, which leaves the view point as the
    // one bad value.
    auto* s2 = Add<BodySwitch_Control>(InteractItemType::BodySwitch, {0, 0, -0.8f}, "b", "1,2");
    EXPECT_FALSE(s2->ViewPoint());
    EXPECT_TRUE(Logged("simpleData2 \"1,2\""));
}

TEST_F(BodySwitchTest, SheLeavingBeforeTheProbeStillBringsTheViewBack) {
    Add<Body_Control>(InteractItemType::Body, {6, 0, 0}, "b");
    BodySwitch_Control* s = Switch("b");
    Release();
    h.Seconds(0.5f);
    // At 0.5 s the soul has not yet left, as that happens at 1.8 s. The sequence must still finish
    // on its own, without a probe and without a second release.
    s->TriggerOut(pb);  // gone from the switch (say a story moved her)
    h.Seconds(2.0f);
    EXPECT_EQ(Count(" watching"), 0) << "no probe, no settling";
    EXPECT_TRUE(pb->enableControl);
    EXPECT_FALSE(aOnly);
    EXPECT_EQ(CameraTarget(), pb->GetTransform());
    EXPECT_FALSE(s->InSequence());
}

// The parameter is the number of seconds between the release and her being caught.
class BodySwitchCaughtTest : public BodySwitchTest, public ::testing::WithParamInterface<float> {};

TEST_P(BodySwitchCaughtTest, CaughtWhileHerSoulIsOutTheViewComesBackToHer) {
    Add<Body_Control>(InteractItemType::Body, {5, 0, 0}, "b");
    auto* ghost = h.AddEnemy<Enemy_Invisible_Control>(InteractItemType::Enemy_Invisible, {-6, 0, 6}, 180);
    BodySwitch_Control* s = Switch("b");
    Release();
    h.Seconds(GetParam());
    // Makes sure the catch really falls inside the sequence; otherwise the checks below would pass
    // without testing anything.
    ASSERT_TRUE(s->InSequence());
    pb->SwicthTo(PlayerState::Dead);
    h.Seconds(1.0f);
    EXPECT_FALSE(s->InSequence());
    EXPECT_FALSE(s->inWatching);
    EXPECT_EQ(CameraTarget(), pb->GetTransform());
    // The sequence does resume, as the count below shows, but resuming must not give control back
    // to a dead player.
    EXPECT_FALSE(pb->enableControl) << "dead is final";
    // Leaves time for the fade out of 1 s. When she is caught at 1.0 s nothing had faded in yet,
    // and the same end state must hold.
    h.Seconds(1.0f);
    EXPECT_FALSE(Overlay()->Owner()->ActiveSelf());
    EXPECT_FALSE(MeshOn(ghost));
    EXPECT_EQ(Count(" resume"), 1);
}

// In the flight out; while watching.
INSTANTIATE_TEST_SUITE_P(Moments, BodySwitchCaughtTest, ::testing::Values(1.0f, 5.0f));

TEST_F(BodySwitchTest, AProbeEffectThatNeverComesDoesNotHoldTheViewBack) {
    // Without its template the effect cannot be created, so the sequence has to go on by its own
    // time limit, kProbeWait, and log a warning.
    h.content.templates.erase("Effect/S04_ProbeEffect");
    Add<Body_Control>(InteractItemType::Body, {4, 0, 0}, "b");
    BodySwitch_Control* s = Switch("b");
    Release();
    h.Seconds(2.0f + BodySwitch_Control::kProbeWait + 0.3f);
    EXPECT_TRUE(s->inWatching);
    EXPECT_TRUE(Logged("warning: BodySwitch#"));
    EXPECT_TRUE(Logged("S04_ProbeEffect"));
    Release();
    h.Seconds(0.5f);
    EXPECT_TRUE(pb->enableControl);
}

TEST_F(BodySwitchTest, ALateFadeOutDoesNotTakeAwayANewOverlay) {
    // The id matches no body, which does not matter here: ShowEnemy is called directly and no
    // sequence runs.
    BodySwitch_Control* s = Switch("none");
    s->ShowEnemy(true);
    h.Seconds(0.2f);
    s->ShowEnemy(false);
    h.Seconds(0.2f);
    s->ShowEnemy(true);
    // On at 0 s, off at 0.2 s, on again at 0.4 s, checked at 1.9 s. The fade out begun at 0.2 s
    // would have ended by 1.2 s and switched the overlay off if its end step were still alive.
    h.Seconds(1.5f);  // past the end of the fade out that was cut short
    EXPECT_TRUE(Overlay()->Owner()->ActiveSelf());
    EXPECT_NEAR(OverlayAlpha(), 0.5f, 0.01f);
}

TEST_F(BodySwitchTest, RecycledWhileWatchingLeavesNothingBehind) {
    Add<Body_Control>(InteractItemType::Body, {3, 0, 0}, "b");
    BodySwitch_Control* s = Switch("b");
    Release();
    h.Seconds(5.f);
    ASSERT_TRUE(s->inWatching);
    s->End();
    // Checked with no frame in between: End cleans up at once and takes the overlay away without
    // the fade of a normal return.
    EXPECT_FALSE(s->inWatching);
    EXPECT_FALSE(s->camTarget);
    EXPECT_TRUE(pb->enableControl);
    EXPECT_FALSE(aOnly);
    EXPECT_FALSE(Overlay()->Owner()->ActiveSelf());
    h.Seconds(3.f);  // nothing of the old sequence fires late
    // End gives control back by itself and not through the resume step, so the trace must stay
    // without one even after 3 s.
    EXPECT_EQ(Count(" resume"), 0);
}

}  // namespace
