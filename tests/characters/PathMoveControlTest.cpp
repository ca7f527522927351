// The patrol: walk out to the last way point and back, waiting at each.
#include "CharactersHarness.h"

#include "characters/PathMoveControl.h"

#include "game/IIParam_Move.h"

#include "engine/core/Transform.h"

#include <gtest/gtest.h>

using namespace orvane::indiegame;

namespace {

// Runs a PathMoveControl through simulated frames and checks where its object stands and for how
// long. The fixture registers an Enemy template, MakePatrol instantiates it and adds the patrol,
// and Move starts the walk. Watch then samples the position once per frame and condenses it into a
// list of stops, which ExpectStops compares with the wanted order and waits. The other tests read
// the playing clip, the stored way points, the log or the position directly.
inline const char* kEnemy = R"({"name":"Enemy","components":[
  {"type":"engine.Animation","playAutomatically":false,"clips":[{"name":"Go","length":1,"wrapMode":2},{"name":"Standby","length":1,"wrapMode":2}]},
  {"type":"orvane.indiegame.AnimationController"}]})";

struct Stop {
    int point;
    float seconds;
};

class PathMoveControlTest : public ::testing::Test {
protected:
    void SetUp() override { h.AddTemplate("Enemy", kEnemy); }

    PathMoveControl* MakePatrol() {
        engine::SceneObject* enemy = engine::SceneObject::Instantiate(h.engine.LoadTemplate("Enemy"));
        return enemy->AddComponent<PathMoveControl>();
    }
    // Runs `seconds` and lists the stays at way points after the start one:
    // which point, and how long the object stood there.
    std::vector<Stop> Watch(PathMoveControl* patrol, const std::vector<engine::Vector3>& points, float seconds) {
        std::vector<Stop> stops;
        // The point of the previous frame: -2 before the first sample, -1 between points. As a
        // sample is never -2, the first frame always opens a new run and records nothing.
        int at = -2, frames = 0;
        for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
            h.RunFrames(1);
            int now = -1;
            for (size_t i = 0; i < points.size(); ++i)
                if (engine::Vector3::Distance(patrol->GetTransform()->Position(), points[i]) < 1e-3f) now = int(i);
            if (now == at) {
                ++frames;
                continue;
            }
            // A stay is recorded only when the object leaves it, so 120 frames at a point become 2
            // s, and a stay still running at the end is not listed.
            if (at >= 0) stops.push_back({at, frames / 60.f});
            at = now;
            frames = 1;
        }
        if (!stops.empty() && stops.front().point == 0) stops.erase(stops.begin());  // the start
        return stops;
    }
    static void ExpectStops(const std::vector<Stop>& got, const std::vector<Stop>& want) {
        // The loop below indexes got up to want.size(), so a short list has to end the helper
        // here. Further stops are accepted, as the patrol keeps going.
        ASSERT_GE(got.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(got[i].point, want[i].point) << "stop " << i;
            // A stay also covers the turn towards the next point (at most 0.05 s here).
            EXPECT_NEAR(got[i].seconds, want[i].seconds + 0.04f, 0.06f) << "stop " << i;
        }
    }

    characters_test::CharactersHarness h;
};

TEST_F(PathMoveControlTest, ThreePointsArePatrolledOutAndBackWithTheirOwnWaits) {
    PathMoveControl* patrol = MakePatrol();
    std::vector<engine::Vector3> points{{0, 0, 0}, {6, 0, 0}, {6, 0, 6}};
    patrol->animController = patrol->GetComponent<AnimationController>();
    patrol->Move(points, {"1", "2", "3"});
    ASSERT_EQ(patrol->standTimes, (std::vector<float>{1, 2, 3}));
    // 6 units at 6 units per second: one second per leg.
    std::vector<Stop> stops = Watch(patrol, points, 16);
    // Five legs of 1 s and waits of 2 + 3 + 2 + 1 + 2 = 10 s make 15 s, so in 16 s the last stay
    // has ended and is recorded.
    ExpectStops(stops, {{1, 2}, {2, 3}, {1, 2}, {0, 1}, {1, 2}});
}

TEST_F(PathMoveControlTest, TwoPointsWithOneParamWaitNothingOutThereAndFiveAtHome) {
    PathMoveControl* patrol = MakePatrol();
    std::vector<engine::Vector3> points{{0, 0, 0}, {0, 0, 6}};
    patrol->Move(points, {"5"});
    // Two legs and 5 s at home take about 7 s, so the stay at home ends well within the 10 s
    // watched.
    std::vector<Stop> stops = Watch(patrol, points, 10);
    ExpectStops(stops, {{1, 0}, {0, 5}});
}

TEST_F(PathMoveControlTest, WalksGoAndWaitsStandingBy) {
    PathMoveControl* patrol = MakePatrol();
    patrol->animController = patrol->GetComponent<AnimationController>();
    patrol->Move({{0, 0, 0}, {6, 0, 0}}, {"0", "2"});
    h.Seconds(0.5f);
    EXPECT_TRUE(patrol->animController->IsPlayting("Go"));
    // At 2 s in all, the one-second leg is over and the object is about halfway through its 2 s
    // wait.
    h.Seconds(1.5f);
    EXPECT_TRUE(patrol->animController->IsPlayting("Standby"));
}

TEST_F(PathMoveControlTest, ItemDataIsTakenFromLocalToWorldSpace) {
    PathMoveControl* patrol = MakePatrol();
    patrol->GetTransform()->SetPosition({10, 0, 0});
    pellum::levelmaker::IIParam_Move m;
    m.points = {{0, 0, 0}, {0, 0, 3}};
    patrol->Move(m);
    EXPECT_EQ(patrol->wayPoints, (std::vector<engine::Vector3>{{10, 0, 0}, {10, 0, 3}}));
    EXPECT_EQ(patrol->standTimes, (std::vector<float>{0, 0}));
    EXPECT_NE(patrol->animController.Get(), nullptr);
}

TEST_F(PathMoveControlTest, TooFewPointsOrABadWaitMoveNothing) {
    PathMoveControl* patrol = MakePatrol();
    patrol->Move({{0, 0, 0}}, {"1"});
    // One bad entry rejects the whole list, although the "1" before it is a number.
    patrol->Move({{0, 0, 0}, {3, 0, 0}}, {"1", "two"});
    h.Seconds(1);
    EXPECT_EQ(patrol->GetTransform()->Position(), engine::Vector3(0, 0, 0));
    EXPECT_TRUE(h.log.Contains("error: PathMoveControl: way point parameter is not a number: \"two\""));
}

TEST_F(PathMoveControlTest, RemovingThePatrolStopsItWhereItIs) {
    PathMoveControl* patrol = MakePatrol();
    engine::Transform* t = patrol->GetTransform();
    patrol->Move({{0, 0, 0}, {6, 0, 0}}, {});
    h.Seconds(0.5f);
    // Only the component is destroyed, not its object, so the transform in t can still be read
    // afterwards.
    engine::SceneObject::Destroy(patrol);
    h.RunFrames(1);
    engine::Vector3 p = t->Position();
    h.Seconds(1);
    EXPECT_EQ(t->Position(), p);
}

}  // namespace
