// Walkthrough steering: the joystick axis for a wanted heading in each
// control mode (checked through the game's own MoveParam), following a
// navigation-mesh path round a wall with a simulated girl, and the goal
// tolerance.
#include "walkthrough/Steering.h"

#include "characters/MoveParam.h"
#include "engine/navigation/NavigationFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using orvane::indiegame::MoveParam;
using namespace orvane::indiegame::walk;
using Mode = MoveParam::EControlMode;

// Sets MoveParam's static mode and start pitch for the enclosing block. The destructor writes mode
// 0 and pitch 0, not the values found before, so a scope nested in another one resets the state
// instead of restoring it.
struct ModeScope {
    ModeScope(Mode m, float startPitch) {
        MoveParam::Mode = m;
        MoveParam::StartPicth = startPitch;
    }
    // Runs on an early return from a failed ASSERT too, so the next test doesn't inherit this
    // one's mode.
    ~ModeScope() {
        MoveParam::Mode = static_cast<Mode>(0);
        MoveParam::StartPicth = 0;
    }
};

// std::fmod keeps the sign of its first argument, so a negative yaw needs the extra turn: -90
// becomes 270, while 450 becomes 90.
float Wrap(float yaw) {
    yaw = std::fmod(yaw, 360.f);
    return yaw < 0 ? yaw + 360 : yaw;
}

TEST(SteeringJoystick, OverlookGivesTheNearestFortyFiveDegreeFacing) {
    struct Case {
        float startPitch, yaw, facing;
    };
    // The off-grid yaws lie on either side of the midpoints between two facings. Yaw 20 is 20 from
    // 0 and 25 from 45, so it gives 0; yaw 25 gives 45. Yaw 340 checks the wrap, being 20 short of
    // 360. The last four rows repeat this with "up" turned to 90.
    const Case cases[] = {
        {0, 0, 0},     {0, 90, 90},   {0, 135, 135}, {0, 270, 270}, {0, 20, 0},    {0, 25, 45},
        {0, 200, 180}, {0, 340, 0},   {90, 90, 90},  {90, 0, 0},    {90, 250, 270}, {90, 110, 90},
    };
    for (const Case& c : cases) {
        ModeScope scope(Mode::OverLook, c.startPitch);
        SCOPED_TRACE(testing::Message() << "start " << c.startPitch << ", yaw " << c.yaw);
        const engine::Vector2 axis = JoystickForYaw(c.yaw, 1);
        EXPECT_NEAR(axis.Magnitude(), 1, 1e-5f);
        // Wrapped because the comparison is numeric: a facing given as -90 has to match an
        // expected 270.
        EXPECT_NEAR(Wrap(FacingOfJoystick(axis)), c.facing, 1e-3f);
    }
    ModeScope scope(Mode::OverLook, 90);
    const engine::Vector2 up = JoystickForYaw(90, 1);
    EXPECT_NEAR(up.x, 0, 1e-5f) << "with 'up' facing +x (yaw 90), heading +x is a push up";
    EXPECT_NEAR(up.y, 1, 1e-5f);
    // The second argument sets how far the stick is pushed, whatever the heading.
    EXPECT_NEAR(JoystickForYaw(90, kWalkMagnitude).Magnitude(), kWalkMagnitude, 1e-5f);
}

TEST(SteeringJoystick, SideViewUsesOnlyTheHorizontalAxis) {
    // The expected facings below don't vary with the start pitch: in this mode it must not change
    // which way she faces.
    for (float startPitch : {0.f, 30.f, -45.f}) {
        ModeScope scope(Mode::Horizontal, startPitch);
        // Every yaw here is less than 90 degrees from +z, 280 being 80 short of a full turn. The
        // next loop holds headings within 80 degrees of 180.
        for (float yaw : {0.f, 10.f, 80.f, 280.f, 350.f}) {
            const engine::Vector2 axis = JoystickForYaw(yaw, 1);
            EXPECT_EQ(axis.y, 0) << yaw;
            EXPECT_EQ(FacingOfJoystick(axis), 0) << "heading +z: she faces 0, start " << startPitch << " yaw " << yaw;
        }
        for (float yaw : {180.f, 100.f, 260.f}) {
            const engine::Vector2 axis = JoystickForYaw(yaw, 1);
            EXPECT_EQ(axis.y, 0) << yaw;
            EXPECT_EQ(FacingOfJoystick(axis), 180) << "heading -z, start " << startPitch << " yaw " << yaw;
        }
    }
    ModeScope scope(Mode::Horizontal, 0);
    EXPECT_GT(JoystickForYaw(0, 1).x, 0) << "with 'up' at 0, +z is a push right";
}

// A Vector2 on the floor holds world z in its y, so yaw 0 is +y and yaw 90 is +x. The round trip
// is compared without Wrap, so YawOf has to give 270 and not -90.
TEST(SteeringJoystick, YawsAndDirectionsAgreeWithThePawnsFacing) {
    EXPECT_NEAR(DirectionOfYaw(0).y, 1, 1e-5f);
    EXPECT_NEAR(DirectionOfYaw(90).x, 1, 1e-5f);
    EXPECT_NEAR(DirectionOfYaw(180).y, -1, 1e-5f);
    for (float yaw : {0.f, 20.f, 135.f, 270.f, 333.f}) EXPECT_NEAR(YawOf(DirectionOfYaw(yaw)), yaw, 1e-3f);
}

TEST(SteeringGoal, ArrivesWithinTheToleranceOnly) {
    ModeScope scope(Mode::OverLook, 0);
    const engine::Vector2 goal(4, 4);
    EXPECT_TRUE(SteerAlong({4.2f, 4.2f}, {}, goal, 0.3f, true).arrived);    // 0.28 away
    EXPECT_FALSE(SteerAlong({4.25f, 4.25f}, {}, goal, 0.3f, true).arrived); // 0.35 away
    // The same point as in the line above, now inside the wider tolerance.
    EXPECT_TRUE(SteerAlong({4.25f, 4.25f}, {}, goal, 0.5f, true).arrived);
    SteerResult r = SteerAlong({4.25f, 4.25f}, {}, goal, 0.3f, true);
    // From (4.25, 4.25) the goal lies towards -x and -z, which is yaw 225, itself one of the eight
    // facings, so no rounding enters.
    EXPECT_NEAR(Wrap(FacingOfJoystick(r.axis)), 225, 1e-3f) << "back towards the goal";
    EXPECT_EQ(SteerAlong({4.2f, 4.2f}, {}, goal, 0.3f, true).axis, engine::Vector2()) << "the stick let go";

    // Overrides the overlook scope for the rest of the test. The first point below is 7 units off
    // in x but 0.2 in z and arrives; the second has the right x but is 0.4 off in z and does not.
    ModeScope side(Mode::Horizontal, 0);
    EXPECT_TRUE(SteerAlong({-3, 3.8f}, {}, goal, 0.3f, true).arrived) << "side view: only z counts";
    EXPECT_FALSE(SteerAlong({4, 3.6f}, {}, goal, 0.3f, true).arrived);
}

TEST(SteeringGoal, ReachedCornersAreSkipped) {
    ModeScope scope(Mode::OverLook, 0);
    const std::vector<engine::Vector3> corners{{0, 0, 0}, {0.05f, 0, 0.05f}, {2, 0, 0}, {2, 0, 5}};
    // The first corner is the position itself and the second is about 0.07 away; both count as
    // reached, so (2, 0) is the next one to head for.
    EXPECT_EQ(NextCorner({0, 0}, corners, {2, 5}), engine::Vector2(2, 0));
    EXPECT_EQ(NextCorner({2, 0.05f}, {{2, 0, 0}, {2, 0, 5}}, {2, 5}), engine::Vector2(2, 5));
    EXPECT_EQ(NextCorner({1, 1}, {}, {2, 5}), engine::Vector2(2, 5)) << "no path: straight at the goal";
}

// A girl reduced to a point that faces as MoveParam says and moves at run
// speed, on the navigation fixture's floor with a wall along x = 0 that
// has a 3-unit gap round z = 0.
class SteeringWalk : public nav_test::NavigationTest {
protected:
    // The track holds the position after each step and leaves out the start, so its size equals
    // frames.
    struct Result {
        bool arrived = false;
        int frames = 0;
        std::vector<engine::Vector2> track;
    };
    // Needs a level loaded first, as the path is searched anew from the current point in every
    // frame. Gives up after maxFrames, by default 30 seconds at 60 frames a second, with arrived
    // still false.
    Result Walk(engine::Vector2 from, engine::Vector2 goal, int maxFrames = 60 * 30) {
        Result res;
        engine::Vector2 p = from;
        // About 0.067 units, well below the 0.3 tolerance, so a step cannot jump over the goal.
        const float step = 4.f / 60;  // run speed, a frame
        for (; res.frames < maxFrames; ++res.frames) {
            engine::NavMeshPath path = Path({p.x, 0, p.y}, {goal.x, 0, goal.y});
            SteerResult r = SteerAlong(p, path.corners, goal, 0.3f, true);
            if (r.arrived) {
                res.arrived = true;
                break;
            }
            if (SideView()) {
                EXPECT_EQ(r.axis.y, 0);
            }
            // Moves along the facing MoveParam derives from the stick, not along the wanted
            // heading, so the rounding to 45 degrees shows in the track.
            p = p + DirectionOfYaw(FacingOfJoystick(r.axis)) * step;
            res.track.push_back(p);
        }
        return res;
    }
    // Where the track crosses x = 0 (z of each crossing).
    static std::vector<float> Crossings(const std::vector<engine::Vector2>& track) {
        std::vector<float> zs;
        // Compares neighbouring points, so a track of fewer than two points has no crossing. A
        // point at x = 0 counts as the positive side, and the z stored is that of the point just
        // after the change.
        for (size_t i = 1; i < track.size(); ++i)
            if ((track[i - 1].x < 0) != (track[i].x < 0)) zs.push_back(track[i].y);
        return zs;
    }
};

TEST_F(SteeringWalk, OverlookFollowsTheCornersThroughTheGap) {
    LoadLevel(3);
    ModeScope scope(Mode::OverLook, 90);
    Result r = Walk({-5, 6}, {5, 6});
    ASSERT_TRUE(r.arrived) << "after " << r.frames << " frames";
    std::vector<float> zs = Crossings(r.track);
    // Has to be an ASSERT, because zs[0] is read next.
    ASSERT_EQ(zs.size(), 1u) << "one pass through the wall line";
    // The gap is 3 units wide round z = 0, so it reaches 1.5 to each side.
    EXPECT_LT(std::fabs(zs[0]), 1.5f) << "through the gap, not through the wall";
    // Straight through the wall would be 10 units; by the gap's edge (0, 1.3)
    // about 2 x 6.9.
    EXPECT_GT(r.frames, 60 * 12.f / 4) << "round, not through";
    // 13.8 units at 4 a second take 207 frames; with a fifth added the limit is about 248.
    EXPECT_LT(r.frames, 60 * 13.8f / 4 * 1.2f) << "no wandering";
}

TEST_F(SteeringWalk, OverlookArrivesOnALegTwentyDegreesOffTheGrid) {
    LoadLevel(0);
    ModeScope scope(Mode::OverLook, 0);
    const float a = 20.f * 3.14159265f / 180;
    // Yaw is measured from +z, so x takes the sine and z the cosine. The goal comes out near
    // (-0.21, 5.16).
    const engine::Vector2 from(-5, -8), goal(-5 + 14 * std::sin(a), -8 + 14 * std::cos(a));
    Result r = Walk(from, goal);
    ASSERT_TRUE(r.arrived);
    // The facings zigzag between 0 and 45 degrees; the way is longer than
    // the straight 14 units but not by much.
    EXPECT_LT(r.frames, 60 * 14 / 4 * 1.15f);
    float farthest = 0;
    for (engine::Vector2 p : r.track) {
        const engine::Vector2 d = p - from;
        // The distance from the straight line: d projected on (cos a, -sin a), which is
        // perpendicular to the heading (sin a, cos a). A point on the line gives 0.
        farthest = std::max(farthest, std::fabs(d.x * std::cos(a) - d.y * std::sin(a)));
    }
    EXPECT_LT(farthest, 0.5f) << "she keeps close to the straight line";
}

TEST_F(SteeringWalk, SideViewWalksAlongZOnly) {
    LoadLevel(0);
    ModeScope scope(Mode::Horizontal, 0);
    Result r = Walk({-2, -6}, {3, 6});
    ASSERT_TRUE(r.arrived);
    // The goal's x of 3 is ignored, since the facings are 0 and 180 only; the tolerance covers the
    // rounding in the direction's sine.
    for (engine::Vector2 p : r.track) EXPECT_NEAR(p.x, -2, 1e-4f);
    EXPECT_NEAR(r.track.back().y, 6, 0.3f);
}

}  // namespace
