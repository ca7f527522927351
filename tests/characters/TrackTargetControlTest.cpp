// Moving along a curve whose end follows a target.
#include "CharactersHarness.h"

#include "characters/TrackTargetControl.h"

#include "engine/core/Transform.h"

#include <gtest/gtest.h>

using namespace orvane::indiegame;

namespace {

// The mover carries the component and the target stands 10 units along x. Tests hand over a list
// of points, whose last entry is replaced by the target's position.
class TrackTargetControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        target = engine::SceneObject::Create("Target")->GetTransform();
        target->SetPosition({10, 0, 0});
        mover = engine::SceneObject::Create("Mover");
        track = mover->AddComponent<TrackTargetControl>();
    }
    characters_test::CharactersHarness h;
    engine::Transform* target = nullptr;
    engine::SceneObject* mover = nullptr;
    TrackTargetControl* track = nullptr;
};

TEST_F(TrackTargetControlTest, TheEndFollowsTheTargetOnlyWhenItMovesMoreThanOneHundredth) {
    // A duration of 100 s keeps the mover far from arriving during the two frames this test runs.
    track->MoveByTime(target, 100, {{0, 0, 0}, {5, 0, 0}, {0, 0, 0}}, nullptr);
    EXPECT_EQ(track->paths.back(), engine::Vector3(10, 0, 0)) << "the last point is the target";
    EXPECT_EQ(track->lastIdx, 2);
    const float length = track->totalDistance;

    // A shift of 0.005 is under the threshold, so neither the end point nor the length may change.
    target->SetPosition({10.005f, 0, 0});
    h.RunFrames(1);
    EXPECT_EQ(track->paths.back(), engine::Vector3(10, 0, 0));
    EXPECT_FLOAT_EQ(track->totalDistance, length);

    // Now 0.02 away from the stored end at 10, which is over the threshold; the length has to be
    // worked out again too.
    target->SetPosition({10.02f, 0, 0});
    h.RunFrames(1);
    EXPECT_EQ(track->paths.back(), engine::Vector3(10.02f, 0, 0));
    EXPECT_GT(track->totalDistance, length);
}

TEST_F(TrackTargetControlTest, BySpeedItArrivesCallsBackAndGoes) {
    int done = 0;
    track->MoveBySpeed(target, 20, {{0, 0, 0}, {0, 0, 0}}, [&] { ++done; });  // a straight 10 units
    // At 20 units a second the 10 units take 0.5 s, so 0.25 s is half way and the next 0.3 s runs
    // past the arrival.
    h.Seconds(0.25f);
    EXPECT_NEAR(mover->GetTransform()->Position().x, 5, 0.2);
    h.Seconds(0.3f);
    EXPECT_EQ(done, 1);
    // The component removes itself on arrival, so track must not be read from here on.
    EXPECT_EQ(mover->GetComponent<TrackTargetControl>(), nullptr);
    EXPECT_NEAR(mover->GetTransform()->Position().x, 10, 1e-3);
}

TEST_F(TrackTargetControlTest, APausedTrackStandsStill) {
    track->MoveByTime(target, 1, {{0, 0, 0}, {0, 0, 0}}, nullptr);
    // Set before a frame has run, so progress must still be exactly zero after twice the travel
    // time.
    track->isPaused = true;
    h.Seconds(2);
    EXPECT_EQ(mover->GetTransform()->Position(), engine::Vector3(0, 0, 0));
    EXPECT_FLOAT_EQ(track->percent, 0);
}

}  // namespace
