// Footprints at the walk and run clip events, chosen per level; the splash
// in water; the ground shadow of chapter 4.
#include "CharactersHarness.h"

#include "characters/FootEffect.h"
#include "characters/FootEffectControl.h"

#include "game/FlowPort.h"

#include "engine/animation/Animation.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

using namespace orvane::indiegame;

namespace {

class FootEffectControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The templates hold a name and no FootEffect, so a print is found by AllNamed only if the
        // code under test has put that component on its copy.
        for (const char* fx : {"S01_FogSpread", "S01_FogSpread_R1.5", "S02_FogSpread", "S02_FogSpread_R1.5"})
            h.AddTemplate(std::string("Effect/") + fx, std::string(R"({"name":")") + fx + "\"}");
        h.AddTemplate("ShadowGround", R"({"name":"ShadowGround"})");
    }
    // The girl's model at (0, 0.5, 0) facing +z, with the footsteps started.
    FootEffectControl* Start(const std::string& level) {
        // Set before the component is added, because the footprints are chosen from the level name
        // when the component starts. The frame run below gives it the chance to start.
        RuntimeGlobalValue::CurrentLevelName = level;
        // Every call builds another girl and points model at her. Earlier ones stay in the scene,
        // so a test that counts prints should call this once.
        model = engine::SceneObject::Instantiate(h.engine.LoadTemplate("Player/Girl"));
        model->GetTransform()->SetPosition({0, 0.5f, 0});
        FootEffectControl* feet = model->AddComponent<FootEffectControl>();
        h.RunFrames(1);
        return feet;
    }
    static std::vector<engine::SceneObject*> AllNamed(const std::string& name) {
        std::vector<engine::SceneObject*> out;
        for (FootEffect* fx : engine::SceneObject::FindObjectsOfType<FootEffect>())
            if (fx->Owner()->Name() == name) out.push_back(fx->Owner());
        return out;
    }

    characters_test::CharactersHarness h;
    engine::SceneObject* model = nullptr;
};

TEST_F(FootEffectControlTest, TheLevelChoosesTheFootprints) {
    struct Case {
        const char* level;
        const char* walk;
        const char* run;
        float duration;
    } cases[] = {
        {"Level-1-4", "S01_FogSpread", "S01_FogSpread_R1.5", 0.5f},
        {"Level-2-1", "S02_FogSpread", "S02_FogSpread_R1.5", 1},
        {"Level-3-2", "", "", 0},
        {"Level-6-1", "", "", 0},
        {"", "S02_FogSpread", "S02_FogSpread_R1.5", 1},
    };
    // Chapter 1 uses the S01 prints for 0.5 s and chapter 2 the S02 prints for 1 s. The levels of
    // chapters 3 and 6 have none, and an empty level name falls back to the S02 set.
    for (const Case& c : cases) {
        FootEffectControl* feet = Start(c.level);
        EXPECT_EQ(feet->footEffect_walk, c.walk) << c.level;
        EXPECT_EQ(feet->footEffect_run, c.run) << c.level;
        EXPECT_FLOAT_EQ(feet->effectDuration, c.duration) << c.level;
        EXPECT_NE(feet->footBone_L.Get(), nullptr);
        EXPECT_NE(feet->footBone_R.Get(), nullptr);
    }
}

TEST_F(FootEffectControlTest, StartAddsTheFourStepEventsOnce) {
    Start("Level-1-1");
    // The events are stored on the clip and not on the component, so a second component finds them
    // already there. Adding them again would give four per clip and two prints for every step.
    model->AddComponent<FootEffectControl>();  // a second level start on the same model
    h.RunFrames(1);
    auto* anim = model->GetComponent<engine::Animation>();
    const auto& go = anim->GetClip("Go")->Events();
    ASSERT_EQ(go.size(), 2u);
    // The string is the name of the toe bone that makes the print, the same argument that other
    // tests send by hand through SendMessage.
    EXPECT_EQ(go[0], (engine::AnimationEvent{0.1524f, "OnWalkEffect", "Bip001 R Toe0"}));
    EXPECT_EQ(go[1], (engine::AnimationEvent{0.7176f, "OnWalkEffect", "Bip001 L Toe0"}));
    const auto& run = anim->GetClip("Run")->Events();
    ASSERT_EQ(run.size(), 2u);
    EXPECT_EQ(run[0], (engine::AnimationEvent{0.048f, "OnRunEffect", "Bip001 R Toe0"}));
    EXPECT_EQ(run[1], (engine::AnimationEvent{0.464f, "OnRunEffect", "Bip001 L Toe0"}));
}

TEST_F(FootEffectControlTest, AWalkingPrintLiesAheadOfTheToeARunningOneBehindItOnTheGround) {
    Start("Level-1-1");
    model->SendMessage("OnWalkEffect", std::string("Bip001 L Toe0"));
    model->SendMessage("OnRunEffect", std::string("Bip001 R Toe0"));
    h.RunFrames(2);
    std::vector<engine::SceneObject*> walk = AllNamed("S01_FogSpread");
    std::vector<engine::SceneObject*> run = AllNamed("S01_FogSpread_R1.5");
    ASSERT_EQ(walk.size(), 1u);
    ASSERT_EQ(run.size(), 1u);
    // Toes at local (-+0.1, 0.05, 0.1) of a model at height 0.5 facing +z.
    EXPECT_NEAR(engine::Vector3::Distance(walk[0]->GetTransform()->Position(), {-0.1f, 0, 0.15f}), 0, 1e-4);
    // Both toes are at z 0.1 and height 0.55. The walking print lies 0.05 further on, at z 0.15,
    // the running one 0.1 further back, at z 0, and both drop to height 0.
    EXPECT_NEAR(engine::Vector3::Distance(run[0]->GetTransform()->Position(), {0.1f, 0, 0.0f}), 0, 1e-4);

    engine::Ref<engine::SceneObject> print(walk[0]);
    h.Seconds(0.6f);
    // Accepts a print that was destroyed as well as one that was only switched off, so the test
    // does not depend on how prints are recycled.
    EXPECT_FALSE(print && print->ActiveInHierarchy()) << "a print lives effectDuration seconds";
}

TEST_F(FootEffectControlTest, WalkingTheGoClipLeavesTwoPrintsPerCycle) {
    Start("Level-2-1");  // prints live 1 s
    model->GetComponent<engine::Animation>()->Play("Go");
    // These 6 frames end before the first event at 0.1524 s, so a print here would have come too
    // early.
    h.Seconds(0.1f);
    EXPECT_TRUE(AllNamed("S02_FogSpread").empty());
    // 0.68 s rounds to 41 frames, so 47 frames or about 0.78 s have passed. That is beyond the
    // second event but short of the loop at 0.8 s, and the first print, about 0.63 s old, is still
    // alive.
    h.Seconds(0.68f);  // past both events at 0.1524 s and 0.7176 s
    EXPECT_EQ(AllNamed("S02_FogSpread").size(), 2u);
}

TEST_F(FootEffectControlTest, InWaterEveryStepSplashesEvenWhereThereAreNoPrints) {
    FootEffectControl* feet = Start("Level-3-1");
    feet->inWater = true;
    model->SendMessage("OnWalkEffect", std::string("Bip001 L Toe0"));
    model->SendMessage("OnRunEffect", std::string("Bip001 R Toe0"));
    h.RunFrames(2);
    EXPECT_TRUE(engine::SceneObject::FindObjectsOfType<FootEffect>().empty());
    // The harness has no audio clips, so each request for the splash leaves a line about a null
    // clip in the log. Counting those lines counts the requests.
    int splashes = 0;
    for (const std::string& line : h.log.Lines())
        if (line.find("audioclip is null :effect/caishui") != std::string::npos) ++splashes;
    EXPECT_EQ(splashes, 2) << "the splash is asked for once per step";
}

// The level has prints and the girl stands in water, so either effect would show up here if
// disableEffect did not override both.
TEST_F(FootEffectControlTest, DisabledEffectsMakeNeitherPrintsNorSplashes) {
    FootEffectControl* feet = Start("Level-1-1");
    feet->inWater = true;
    feet->disableEffect = true;
    model->SendMessage("OnWalkEffect", std::string("Bip001 L Toe0"));
    h.RunFrames(2);
    EXPECT_TRUE(engine::SceneObject::FindObjectsOfType<FootEffect>().empty());
    EXPECT_FALSE(h.log.Contains("caishui"));
}

TEST_F(FootEffectControlTest, ChapterFourAfterItsFirstLevelCarriesAFixedGroundShadow) {
    // A stand-in for the game flow that only holds the template.
    struct ShadowFlow : IFlowPort {
        engine::Ref<engine::SceneObject> shadow;
        // The interface demands this method, but these tests request no state, so it does nothing.
        void RequestState(GameState, std::shared_ptr<GameParam>) override {}
        engine::SceneObject* ShadowGroundTemplate() override { return shadow.Get(); }
    } flow;
    flow.shadow = h.engine.LoadTemplate("ShadowGround");
    FlowPort::Install(&flow);

    // The flow is already installed and offers a template, so the null here comes from the level
    // and not from a missing shadow.
    EXPECT_EQ(Start("Level-4-1")->shadowGround.Get(), nullptr);
    FootEffectControl* feet = Start("Level-4-2");
    ASSERT_NE(feet->shadowGround.Get(), nullptr);
    engine::Transform* shadow = feet->shadowGround->GetTransform();
    EXPECT_EQ(shadow->Parent(), model->GetTransform());
    model->GetTransform()->SetEulerAngles({0, 170, 0});
    // The shadow is a child of the model and turns with it, so its rotation has to be corrected in
    // a frame. After that its world yaw is 45 again, although the model faces 170.
    h.RunFrames(1);
    EXPECT_NEAR(engine::Quaternion::Angle(shadow->Rotation(), engine::Quaternion::Euler(0, 45, 0)), 0, 0.01f);
    // The flow is a local variable, so the port must let go of it before the test returns.
    FlowPort::Remove(&flow);
}

}  // namespace
