/*
 * Plays small JSON stories through the timeline and checks what their actions do to models,
 * animation, sound, camera and the talk screen. A test hands an action list to Play, steps time
 * with Frames or Seconds, then inspects the live objects at moments chosen to fall inside or just
 * past an action's startTime plus duration. Model copies are reached through the timeline's
 * runtimeObjDict, so a test must run at least a frame before looking one up. The later tests cover
 * cancelling, muted sound, broken references and overlapping talk lines.
 */
#include "StoryTestKit.h"

#include "storymaker/SMAnimationCtr.h"
#include "storymaker/SMCameraCtr.h"
#include "storymaker/SMTimeLine.h"

#include "ui/UI_Talk.h"

#include "engine/animation/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"

using namespace pellum::storymaker;

namespace {

class Executors : public story_test::StoryTest {
protected:
    // Finds the story's own copy of a model by the id that ObjId makes from its name. It gives
    // null when the dictionary has no entry, so callers that use the result directly rely on the
    // SABorn having already run.
    engine::SceneObject* Copy(SMTimeLine* t, const char* obj) {
        auto it = t->runtimeObjDict.find(ObjId(obj));
        return it == t->runtimeObjDict.end() ? nullptr : it->second.Get();
    }
};

// The 5 s talk line outlasts the 3 s model, which separates two events: at about 3.1 s the copy is
// only inactive, and at about 5.3 s, with the story over, it is gone. Holding it in a Ref lets the
// test ask about it after destruction.
TEST_F(Executors, ABornModelShowsForItsDurationAndGoesWithTheStory) {
    SMTimeLine* t = Play(R"({"actionList":[
        {"type":"SABorn","obj":"Fig/Walker","duration":3,"pos":[2,0,5],"euler":[0,90,0],"anim":"Idle"},
        {"type":"SATalk","text":"#Chapter","duration":5}]})");
    Frames(1);
    engine::Ref<engine::SceneObject> copy = Copy(t, "Fig/Walker");
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->ActiveSelf());
    EXPECT_FLOAT_EQ(copy->GetTransform()->Position().z, 5);
    EXPECT_NEAR(copy->GetTransform()->EulerAngles().y, 90, 0.01);
    EXPECT_EQ(copy->GetComponent<SMAnimationCtr>()->defaultAnim, "Idle");
    EXPECT_TRUE(copy->GetComponent<engine::Animation>()->IsPlaying("Idle"));
    Seconds(3.1f);
    // Must still be alive here, since the next line reads through it.
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->ActiveSelf()) << "hidden after 3 s";
    Seconds(2.2f);
    EXPECT_FALSE(copy) << "destroyed when the story ends";
}

TEST_F(Executors, ACopyBornWithDontDestroyStaysInTheLevelScene) {
    // Made before the story only to have an object whose scene the copy's can be compared with.
    engine::SceneObject* level = engine::SceneObject::Create("LevelThing");
    SMTimeLine* t = Play(R"({"actionList":[{"type":"SABorn","obj":"Fig/Walker","duration":1,"dontDestroy":true}]})");
    Frames(1);
    engine::Ref<engine::SceneObject> copy = Copy(t, "Fig/Walker");
    ASSERT_TRUE(copy);
    // Past the 1 s duration, which is also the end of the whole story: neither may hide or destroy
    // the copy.
    Seconds(1.5f);
    EXPECT_TRUE(copy);
    EXPECT_TRUE(copy->ActiveSelf());
    EXPECT_EQ(copy->GetScene(), level->GetScene()) << "in the level's scene, not under the kept story object";
    EXPECT_EQ(copy->GetTransform()->Parent(), nullptr);
    EXPECT_EQ(SMCameraCtr::Instance(), nullptr);
}

// Walk covers 1 s to 3 s, so the check at 1.2 s falls inside it and the one after 3.2 s and ten
// more frames falls past it. The model is born for 4 s, so it is still there to return to Idle.
TEST_F(Executors, ALoopingAnimationPlaysUntilItsEndThenTheBornClipReturns) {
    SMTimeLine* t = Play(R"({"actionList":[
        {"type":"SABorn","obj":"Fig/Walker","duration":4,"anim":"Idle"},
        {"type":"SAAnimation","obj":"Fig/Walker","anim":"Walk","loopType":"Restart","startTime":1,"duration":2}]})");
    Seconds(1.2f);
    auto* anim = Copy(t, "Fig/Walker")->GetComponent<engine::Animation>();
    EXPECT_TRUE(anim->IsPlaying("Walk"));
    EXPECT_EQ(anim->GetState("Walk")->wrapMode, engine::WrapMode::Loop);
    Seconds(2.f);
    Frames(10);
    EXPECT_FALSE(anim->IsPlaying("Walk"));
    EXPECT_TRUE(anim->IsPlaying("Idle"));
}

TEST_F(Executors, AMoveJumpsToTheFirstPointAndRunsStraightThroughTheOthers) {
    SMTimeLine* t = Play(R"({"actionList":[
        {"type":"SABorn","obj":"Fig/Walker","duration":3,"pos":[9,9,9]},
        {"type":"SAMove","obj":"Fig/Walker","anim":"Walk","duration":2,"points":[[0,0,0],[4,0,0],[4,0,4]]}]})");
    Frames(2);
    engine::Transform* tr = Copy(t, "Fig/Walker")->GetTransform();
    // The move runs at 4 units a second (8 units in 2 s), so the few frames gone by allow a small
    // distance; the born position would give x = 9.
    EXPECT_LT(tr->Position().x, 0.2f) << "at the first point, not at the born position";
    Seconds(1.f);
    // Half of the 8-unit path: the corner, where the straight legs meet.
    EXPECT_NEAR(tr->Position().x, 4, 0.2);
    // A path that rounded the corner or cut across it would have z above 0 here.
    EXPECT_NEAR(tr->Position().z, 0, 0.2);
    Seconds(1.2f);
    // At about 2.2 s the move is over but the 3 s model is not, so the copy must rest exactly on
    // the last point, hence the tighter tolerance.
    EXPECT_NEAR(tr->Position().x, 4, 1e-3);
    EXPECT_NEAR(tr->Position().z, 4, 1e-3);
}

// Every action lasts 10 s and the story is destroyed after 1 s, so nothing can have ended by its
// own duration.
TEST_F(Executors, CancellingAStoryStopsWhatItsActionsStarted) {
    SMTimeLine* t = Play(R"({"actionList":[
        {"type":"SABorn","obj":"Fig/Walker","duration":10},
        {"type":"SABorn","obj":"Fx/Spark","duration":10},
        {"type":"SAMove","obj":"Fig/Walker","duration":10,"points":[[0,0,0],[10,0,0]]},
        {"type":"SAParticle","obj":"Fx/Spark","duration":10},
        {"type":"SAAudio","clip":"Audio/effect/anjian","loopType":"Restart","duration":10},
        {"type":"SACameraMove","cameraType":"Zoom","size":2,"duration":10},
        {"type":"SATalk","text":"#Chapter","duration":10}]})");
    Seconds(1.f);
    engine::Ref<engine::SceneObject> walker = Copy(t, "Fig/Walker");
    engine::Ref<engine::SceneObject> spark = Copy(t, "Fx/Spark");
    ASSERT_TRUE(walker && spark);
    EXPECT_TRUE(spark->GetComponent<engine::ParticleSystem>()->IsPlaying());
    auto* source = t->Owner()->GetComponent<engine::AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->loop);
    EXPECT_FLOAT_EQ(source->pitch, 1);
    ASSERT_NE(SMCameraCtr::Camera(), nullptr);
    // The zoom towards size 2 is still under way after 1 s of 10, so only a drop below 4 is asked
    // for, not a final value.
    EXPECT_LT(SMCameraCtr::Camera()->orthographicSize, 4);
    EXPECT_TRUE(Manager()->IsShowing("UI_Talk"));

    // Destroy, unlike DestroyImmediate, takes effect later, so a frame must run before the checks.
    // The timeline pointer must not be used after this.
    engine::SceneObject::Destroy(t);
    Frames(1);
    EXPECT_FALSE(walker) << "copies go with the story";
    EXPECT_FALSE(spark);
    EXPECT_EQ(SMCameraCtr::Instance(), nullptr) << "and so does the story camera";
    EXPECT_FALSE(Manager()->IsShowing("UI_Talk")) << "a line still showing closes";
    // One more frame with everything gone, so that an update left behind by an action would get
    // its chance to run.
    Frames(1);
}

TEST_F(Executors, StorySoundIsSilentWhileSoundIsOff) {
    // Set before Play, so the setting is already in place when the audio action starts.
    orvane::indiegame::SaveDataHelper::SetBool("SoundOff", true);
    SMTimeLine* t = Play(R"({"actionList":[{"type":"SAAudio","clip":"Audio/effect/anjian","duration":2},
        {"type":"SABorn","obj":"Fig/Walker","duration":3}]})");
    Frames(1);
    auto* source = t->Owner()->GetComponent<engine::AudioSource>();
    ASSERT_NE(source, nullptr);
    // Muting shows as pitch 0 on a source that still exists, where the cancelling test, with sound
    // on, sees pitch 1.
    EXPECT_FLOAT_EQ(source->pitch, 0);
    EXPECT_FALSE(source->loop);
    Seconds(2.1f);
    // The 3 s model keeps the story running at 2.1 s, so the missing source is the action's own
    // cleanup and the owner can still be asked.
    EXPECT_EQ(t->Owner()->GetComponent<engine::AudioSource>(), nullptr) << "the source goes when the action ends";
}

TEST_F(Executors, TheCameraFollowsABornTargetOrStandsAtAPoint) {
    SMTimeLine* t = Play(R"({"actionList":[
        {"type":"SABorn","obj":"Fig/Walker","duration":4,"pos":[3,0,7]},
        {"type":"SACameraFocus","obj":"Fig/Walker","duration":1},
        {"type":"SACameraFocus","cameraType":"Postion","pos":[-5,3,2],"startTime":2,"duration":1}]})");
    Frames(3);
    SMCameraCtr* cam = SMCameraCtr::Instance();
    ASSERT_NE(cam, nullptr);
    EXPECT_NEAR(cam->GetTransform()->Position().x, 3, 1e-4);
    EXPECT_NEAR(cam->GetTransform()->Position().y, 0, 1e-4) << "the rig stays at height 0";
    EXPECT_NEAR(cam->GetTransform()->Position().z, 7, 1e-4);
    // Now just past 2 s, inside the second focus (2 s to 3 s). The first ended at 1 s, so no
    // follow target may remain, and the point's height of 3 is dropped for 0.
    Seconds(2.f);
    EXPECT_EQ(cam->followTarget.Get(), nullptr);
    EXPECT_NEAR(cam->GetTransform()->Position().x, -5, 1e-4);
    EXPECT_NEAR(cam->GetTransform()->Position().y, 0, 1e-4);
    EXPECT_NEAR(cam->GetTransform()->Position().z, 2, 1e-4);
    (void)t;
}

TEST_F(Executors, AFocusOnAModelNeverBornLogsAndTheCameraStays) {
    Play(R"({"actionList":[{"type":"SACameraFocus","obj":"Fig/Walker","duration":1}]})");
    Frames(3);
    EXPECT_TRUE(Logged("SACameraFocus target not find!"));
    ASSERT_NE(SMCameraCtr::Instance(), nullptr);
    // The rig exists even without a target and stays at the origin.
    EXPECT_EQ(SMCameraCtr::Instance()->GetTransform()->Position(), engine::Vector3());
}

// Each action fails in its own way, and the number in each message is the action's position in the
// list, counted from 0.
TEST_F(Executors, BrokenReferencesAreLoggedAndTheStoryStillCompletes) {
    int done = 0;
    Play(R"({"actionList":[
        {"type":"SABorn","obj":"Fig/Nowhere","duration":1},
        {"type":"SABorn","obj":"Fig/Walker","anim":"Fly","duration":1},
        {"type":"SAMove","obj":"Fig/Ghost","duration":1,"points":[[0,0,0],[1,0,0]]},
        {"type":"SAParticle","obj":"Fig/Walker","startTime":0.5,"duration":1},
        {"type":"SAAudio","clip":"Audio/story/none","duration":1},
        {"type":"SATalk","text":"#No_Such_Line","duration":1}]})",
         [&] { ++done; });
    // The particle action ends last, at 0.5 + 1 = 1.5 s, so by 2 s the completion callback must
    // have run, and exactly once.
    Seconds(2.f);
    EXPECT_EQ(done, 1);
    for (const char* line : {"Story Test: action 0 (SABorn): no model \"Fig/Nowhere\"; skipped",
                             "Story Test: action 1 (SABorn): model \"Fig/Walker\" has no clip \"Fly\"; skipped",
                             "Story Test: action 2 (SAMove): no copy of \"Fig/Ghost\"",
                             "Story Test: action 3 (SAParticle): model \"Fig/Walker\" has no particle system",
                             "Story Test: action 4 (SAAudio): no sound \"Audio/story/none\"",
                             "Story Test: action 5 (SATalk): no text \"#No_Such_Line\""})
        EXPECT_TRUE(Logged(line)) << line;
    EXPECT_FALSE(Manager()->IsShowing("UI_Talk"));
}

// The list order is the reverse of the play order: #Chapter runs from 0 to 1 s and #Nascent from 1
// s to 3 s. Both use the same talk screen, so the checks at 0.5, 1.1 and 3.1 s see the first line,
// the handover and the close.
TEST_F(Executors, ATalkLineShowsItsTextAndALineEndingLeavesTheNextOne) {
    Play(R"({"actionList":[
        {"type":"SATalk","text":"#Nascent","startTime":1,"duration":2},
        {"type":"SATalk","text":"#Chapter","duration":1}]})");
    Seconds(0.5f);
    auto* talk = Manager()->GetUI<orvane::indiegame::UI_Talk>();
    ASSERT_NE(talk, nullptr);
    EXPECT_EQ(talk->content->Text(), orvane::indiegame::UI_Localization::GetLocalText("#Chapter"));
    Seconds(0.6f);
    EXPECT_TRUE(talk->IsShowing()) << "the first line's end does not close the second";
    EXPECT_EQ(talk->content->Text(), orvane::indiegame::UI_Localization::GetLocalText("#Nascent"));
    Seconds(2.f);
    EXPECT_FALSE(talk->IsShowing());
}

}  // namespace
