// Looking around: relative turns from a ring of angles, each after a wait.
#include "CharactersHarness.h"

#include "characters/StandRotateControl.h"

#include "engine/core/Transform.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace orvane::indiegame;

namespace {

// One enemy is built from an in-memory template holding the two clips the checks name, and
// StandRotateControl is added to it. Tests start the looking around with Rotate, then step
// simulated time and read yaw and the playing clip.
class StandRotateControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.AddTemplate("Enemy", R"({"name":"Enemy","components":[
          {"type":"engine.Animation","playAutomatically":false,"clips":[{"name":"Go","length":1,"wrapMode":2},{"name":"Standby","length":1,"wrapMode":2}]},
          {"type":"orvane.indiegame.AnimationController"}]})");
        GameSetting::Instance().enemyTurnSpeed = 90;  // a quarter turn takes one second
        engine::SceneObject* enemy = engine::SceneObject::Instantiate(h.engine.LoadTemplate("Enemy"));
        look = enemy->AddComponent<StandRotateControl>();
    }
    float Yaw() {
        float y = look->GetTransform()->EulerAngles().y;
        // Adding 360 before fmod brings a negative yaw into the 0 to 360 range: -90 gives 270.
        return std::fmod(y + 360.f, 360.f);
    }
    // Runs to `t` seconds after the start.
    void At(float t) {
        // Seconds takes a duration, so only the part not yet run is passed on. Times must
        // therefore rise from call to call within a test.
        h.Seconds(t - elapsed);
        elapsed = t;
    }

    characters_test::CharactersHarness h;
    StandRotateControl* look = nullptr;
    float elapsed = 0;
};

TEST_F(StandRotateControlTest, TurnsThroughTheRingWaitingTheIntervalBetweenTurns) {
    look->Rotate(2, "90,-90");
    // With a wait of 2 s and turns of 1 s, the turns run from 2 to 3, 5 to 6 and 8 to 9 s. The
    // samples at 2.5, 5.5 and 8.5 s fall half way through, at 45 degrees.
    struct Sample {
        float t, yaw;
        const char* clip;
    } samples[] = {
        {1.9f, 0, "Standby"}, {2.5f, 45, "Go"},    {3.5f, 90, "Standby"}, {4.9f, 90, "Standby"},
        {5.5f, 45, "Go"},     {6.5f, 0, "Standby"}, {8.5f, 45, "Go"},      {9.5f, 90, "Standby"},
    };
    for (const Sample& s : samples) {
        At(s.t);
        EXPECT_NEAR(Yaw(), s.yaw, 2) << "at " << s.t << " s";
        EXPECT_TRUE(look->animController->IsPlayting(s.clip)) << s.clip << " at " << s.t << " s";
    }
    EXPECT_EQ(look->angles, (std::deque<float>{-90, 90})) << "three turns: 90 is next-but-one again";
}

TEST_F(StandRotateControlTest, ANonNumberInTheAnglesSchedulesNothing) {
    look->Rotate(0.5f, "90,left");
    // Six waits of 0.5 s fit in here, so a turn made from the valid 90 would show.
    At(3);
    EXPECT_NEAR(Yaw(), 0, 1e-3);
    EXPECT_TRUE(h.log.Contains("error: StandRotateControl: angle is not a number: \"left\""));
}

TEST_F(StandRotateControlTest, RemovingItEndsTheTurnAndTheLookingAround) {
    // Taken before the component is destroyed: the transform belongs to the enemy, which stays,
    // while look may not be used afterwards.
    engine::Transform* t = look->GetTransform();
    look->Rotate(1, "90");
    At(1.5f);  // half way through the first turn
    engine::SceneObject::Destroy(look);
    h.RunFrames(1);
    const float yaw = t->EulerAngles().y;
    // About 45 degrees is expected; the margin allows for the extra frame.
    EXPECT_GT(yaw, 30);
    EXPECT_LT(yaw, 60);
    h.Seconds(3);
    EXPECT_FLOAT_EQ(t->EulerAngles().y, yaw);
}

}  // namespace
