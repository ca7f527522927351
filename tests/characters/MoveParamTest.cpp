// The joystick's axis as a facing, a speed factor and a walk/run choice.
#include "characters/MoveParam.h"

#include <gtest/gtest.h>

using orvane::indiegame::MoveParam;
using Mode = MoveParam::EControlMode;

namespace {

class MoveParamTest : public ::testing::Test {
protected:
    ~MoveParamTest() override {
        MoveParam::Mode = static_cast<Mode>(0);
        MoveParam::StartPicth = 0;
    }
    static float PitchOf(Mode mode, float startPitch, engine::Vector2 axis) {
        MoveParam::Mode = mode;
        MoveParam::StartPicth = startPitch;
        MoveParam p;
        p.SetParam(axis);
        return p.Pitch();
    }
};

TEST_F(MoveParamTest, OverLookSnapsTheFacingToEightDirectionsAroundItsStartPitch) {
    struct Case {
        engine::Vector2 axis;
        float pitch;
    } cases[] = {
        {{0, 1}, 90},       {{1, 0}, 180},      {{-1, 0}, 0},      {{0, -1}, -90},
        {{0.7f, 0.7f}, 135}, {{-0.7f, 0.7f}, 45}, {{0.7f, -0.7f}, 225},
        // 20 degrees right of up rounds back to up; 30 degrees rounds on to up-right.
        {{0.342f, 0.94f}, 90}, {{0.5f, 0.866f}, 135},
        // Slightly left of straight down: -90 - 10 rounds to -90.
        {{-0.17f, -0.985f}, -90},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(PitchOf(Mode::OverLook, 90, c.axis), c.pitch, 1e-3) << c.axis.x << "," << c.axis.y;
}

TEST_F(MoveParamTest, ARemainderOfExactlyHalfASnapRoundsTowardZero) {
    // Up with a start pitch of 22.5 is r = 22.5 exactly; with -22.5, r = -22.5.
    EXPECT_FLOAT_EQ(PitchOf(Mode::OverLook, 22.5f, {0, 1}), 0);
    EXPECT_FLOAT_EQ(PitchOf(Mode::OverLook, -22.5f, {0, 1}), 0);
    EXPECT_FLOAT_EQ(PitchOf(Mode::OverLook, 23, {0, 1}), 45);
    EXPECT_FLOAT_EQ(PitchOf(Mode::OverLook, -23, {0, 1}), -45);
}

TEST_F(MoveParamTest, HorizontalFacesOnlyLeftOrRight) {
    struct Case {
        engine::Vector2 axis;
        float pitch;
    } cases[] = {
        {{1, 0}, 0}, {{0.3f, -0.9f}, 0}, {{-1, 0}, 180}, {{-0.1f, 0.9f}, 180},
        // x exactly 0 is the negative side: up gives r = 0 (kept), down r = -180.
        {{0, 1}, 0}, {{0, -1}, 180},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(PitchOf(Mode::Horizontal, 0, c.axis), c.pitch) << c.axis.x << "," << c.axis.y;
}

TEST_F(MoveParamTest, WithoutAValidModeTheAngleIsNotSnapped) {
    EXPECT_NEAR(PitchOf(static_cast<Mode>(0), 10, {0.5f, 0.866f}), 40, 1e-2);
}

TEST_F(MoveParamTest, RunsFromAMagnitudeOfExactlyPointFourInOverLook) {
    MoveParam::Mode = Mode::OverLook;
    struct Case {
        engine::Vector2 axis;
        MoveParam::EMoveType type;
    } cases[] = {
        {{0.3f, 0.2f}, MoveParam::EMoveType::Walk},  // about 0.36
        {{0.3f, 0.3f}, MoveParam::EMoveType::Run},   // about 0.42
        {{0.4f, 0}, MoveParam::EMoveType::Run},      // exactly the threshold
        {{0, -0.4f}, MoveParam::EMoveType::Run},
        {{0, 0.399f}, MoveParam::EMoveType::Walk},
    };
    for (const Case& c : cases) {
        MoveParam p;
        p.SetParam(c.axis);
        EXPECT_FLOAT_EQ(p.SpeedFactor(), c.axis.Magnitude());
        EXPECT_EQ(p.MoveType(), c.type) << c.axis.x << "," << c.axis.y;
    }
}

TEST_F(MoveParamTest, HorizontalAlwaysRuns) {
    MoveParam::Mode = Mode::Horizontal;
    MoveParam p;
    for (engine::Vector2 axis : {engine::Vector2(0.05f, 0), engine::Vector2(0.1f, 0.1f), engine::Vector2(1, 0)}) {
        p.SetParam(axis);
        EXPECT_FLOAT_EQ(p.SpeedFactor(), 1);
        EXPECT_EQ(p.MoveType(), MoveParam::EMoveType::Run);
    }
}

}  // namespace
