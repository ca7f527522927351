/*
 * Tests the general Helper functions: searching and attaching scene objects, geometry on points
 * and angles, random choice, ids and the class name prefix. Tests that need objects use the
 * fixture, whose harness provides the engine and whose Make builds small trees; the pure
 * calculations run without one. Many cases pin down behaviour that is easy to change by accident,
 * such as search order, which transform values survive a new parent, and results at the edges of a
 * range. Vectors are compared with a small tolerance because transforms and projections round.
 */
#include "framework/Helper.h"
#include "framework/GlobalDefine_C.h"

#include "engine/core/SceneObject.h"
#include "support/EngineHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

using engine::Quaternion;
using engine::SceneObject;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;
using pellum::common::Helper;

namespace {

struct Marker : engine::Component {};

void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class HelperTest : public ::testing::Test {
protected:
    // Passing false to SetParent keeps the local values instead of the world pose, so a new child
    // starts with its default local transform under the parent.
    SceneObject* Make(const std::string& name, SceneObject* parent = nullptr) {
        SceneObject* o = SceneObject::Create(name);
        if (parent) o->GetTransform()->SetParent(parent->GetTransform(), false);
        return o;
    }
    testing_support::EngineHarness h;
};

}  // namespace

TEST_F(HelperTest, FindChildByNameSearchesDepthFirstFromTheObjectItself) {
    SceneObject* root = Make("Bone");
    SceneObject* a = Make("A", root);
    SceneObject* deep = Make("Toe", Make("Leg", a));
    // This second Toe sits directly under the root, nearer than the first. A breadth-first search
    // would return it, so the test tells the two orders apart.
    Make("Toe", root);
    Make("Bone", a);
    EXPECT_EQ(Helper::FindChildByName(root->GetTransform(), "Bone"), root->GetTransform())
        << "its own name wins over a descendant's";
    EXPECT_EQ(Helper::FindChildByName(root->GetTransform(), "Toe"), deep->GetTransform())
        << "pre-order: the first child's subtree before the second child";
    // Deactivates Leg, the parent of the deeper Toe, which must still be found before the active
    // one.
    deep->GetTransform()->Parent()->Owner()->SetActive(false);
    EXPECT_EQ(Helper::FindChildByName(root->GetTransform(), "Toe"), deep->GetTransform()) << "inactive ones count";
    EXPECT_EQ(Helper::FindChildByName(root->GetTransform(), "toe"), nullptr) << "case-sensitive";
    EXPECT_EQ(Helper::FindChildByName(nullptr, "Toe"), nullptr);
}

TEST_F(HelperTest, FixedToResetsOnlyWhatItIsAskedTo) {
    struct Case { bool pos, rot, scale; };
    // Each combination starts from fresh objects, because a reset left over from an earlier case
    // would hide a flag that does nothing.
    for (Case c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, true}, Case{false, false, false}}) {
        SceneObject* parent = Make("P");
        parent->GetTransform()->SetPosition({10, 0, 0});
        Transform* chl = Make("C")->GetTransform();
        chl->SetPosition({1, 2, 3});
        chl->SetEulerAngles({0, 90, 0});
        chl->SetLocalScale({2, 2, 2});
        Helper::FixedTo(chl, parent->GetTransform(), c.pos, c.rot, c.scale);
        EXPECT_EQ(chl->Parent(), parent->GetTransform());
        // Without a position reset the child keeps its world place: world x 1 under a parent at x
        // 10 becomes local x -9. With the reset it sits on the parent.
        ExpectNear(chl->LocalPosition(), c.pos ? Vector3::Zero() : Vector3{-9, 2, 3});
        EXPECT_EQ(Quaternion::Angle(chl->LocalRotation(), Quaternion::Identity()) < 0.01f, c.rot);
        ExpectNear(chl->LocalScale(), c.scale ? Vector3::One() : Vector3{2, 2, 2});
    }
}

TEST_F(HelperTest, InstantiatePlacesTheCopyLocallyUnderAParent) {
    SceneObject* src = Make("Src");
    src->GetTransform()->SetLocalScale({3, 3, 3});
    SceneObject* parent = Make("Parent");
    parent->GetTransform()->SetPosition({0, 5, 0});
    EXPECT_EQ(Helper::Instantiate(nullptr, parent->GetTransform()), nullptr);

    // The short form keeps the source's own scale of 3 and puts the copy at the parent's origin.
    SceneObject* kept = Helper::Instantiate(src, parent->GetTransform());
    EXPECT_EQ(kept->GetTransform()->Parent(), parent->GetTransform());
    ExpectNear(kept->GetTransform()->LocalPosition(), Vector3::Zero());
    ExpectNear(kept->GetTransform()->LocalScale(), {3, 3, 3});

    SceneObject* placed = Helper::Instantiate(src, {1, 0, 0}, Quaternion::Euler(0, 90, 0), {2, 2, 2}, parent->GetTransform());
    ExpectNear(placed->GetTransform()->LocalPosition(), {1, 0, 0});
    // The given position is local to the parent: (1, 0, 0) under a parent at (0, 5, 0) is (1, 5,
    // 0) in the world.
    ExpectNear(placed->GetTransform()->Position(), {1, 5, 0});
    ExpectNear(placed->GetTransform()->LocalScale(), {2, 2, 2});

    // With no parent the same position argument is the world position.
    SceneObject* loose = Helper::Instantiate(src, {4, 0, 0}, Quaternion::Identity(), Vector3::Zero());
    EXPECT_EQ(loose->GetTransform()->Parent(), nullptr);
    ExpectNear(loose->GetTransform()->Position(), {4, 0, 0});
}

TEST_F(HelperTest, AttachObjectKeepsTheCopysScaleAndTakesTheParentsLayer) {
    SceneObject* templ = Make("Model");
    // The template stands away from the origin so that a copy which kept its position would be
    // noticed; the attached copy must be at local zero.
    templ->GetTransform()->SetPosition({7, 7, 7});
    templ->GetTransform()->SetLocalScale({0.5f, 0.5f, 0.5f});
    Make("Part", templ);
    SceneObject* parent = Make("Holder");
    parent->SetLayer(9);
    parent->GetTransform()->SetLocalScale({2, 2, 2});
    EXPECT_EQ(Helper::AttachObject(templ, nullptr, true), nullptr);

    SceneObject* copy = Helper::AttachObject(templ, parent, true);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetTransform()->Parent(), parent->GetTransform());
    ExpectNear(copy->GetTransform()->LocalPosition(), Vector3::Zero());
    // The local scale stays 0.5 even though the holder is scaled by 2, so the copy appears at
    // world scale 1.
    ExpectNear(copy->GetTransform()->LocalScale(), {0.5f, 0.5f, 0.5f});
    EXPECT_EQ(copy->Layer(), 9);
    // The layer is passed down to the copy's children too, not only set on its top object.
    EXPECT_EQ(copy->GetTransform()->GetChild(0)->Owner()->Layer(), 9);
    // With false the copy stays on layer 0 like its template, although the holder is on layer 9.
    EXPECT_EQ(Helper::AttachObject(templ, parent, false)->Layer(), 0);
}

// The flag switches between two different searches, not just between skipping and including
// inactive objects. With false the whole tree of active objects is searched; with true only the
// object, its first child, that one's first child and so on are looked at.
TEST_F(HelperTest, GetComponentInChildrenWithInactiveFollowsFirstChildrenOnly) {
    SceneObject* root = Make("Root");
    EXPECT_EQ(Helper::GetComponentInChildren<Marker>(nullptr, true), nullptr);
    EXPECT_EQ(Helper::GetComponentInChildren<Marker>(root, true), nullptr) << "no children, no marker";
    SceneObject* first = Make("First", root);
    SceneObject* second = Make("Second", root);
    Marker* onSecond = second->AddComponent<Marker>();
    EXPECT_EQ(Helper::GetComponentInChildren<Marker>(root, false), onSecond) << "the engine's search of active objects";
    EXPECT_EQ(Helper::GetComponentInChildren<Marker>(root, true), nullptr) << "only the chain of first children";
    SceneObject* grand = Make("Grand", first);
    // The marker is placed on an inactive object at the end of the first-child chain, which the
    // true search reaches and prefers to nothing on Second.
    grand->SetActive(false);
    Marker* deep = grand->AddComponent<Marker>();
    EXPECT_EQ(Helper::GetComponentInChildren<Marker>(root, true), deep);
    Marker* own = root->AddComponent<Marker>();
    // The object itself is checked before its children, so its own marker hides the deeper one.
    EXPECT_EQ(Helper::GetComponentInChildren<Marker>(root, true), own);
}

TEST_F(HelperTest, ToWorldPointsTransformsEachPointInOrder) {
    Transform* t = Make("Path")->GetTransform();
    t->SetPosition({1, 0, 0});
    t->SetLocalScale({2, 2, 2});
    std::vector<Vector3> pts{{0, 0, 0}, {1, 1, 1}};
    auto world = Helper::ToWorldPoints(t, pts);
    ASSERT_EQ(world.size(), 2u);
    ExpectNear(world[0], {1, 0, 0});
    // Scale is applied before position: (1, 1, 1) times 2, moved by 1 in x, gives (3, 2, 2).
    ExpectNear(world[1], {3, 2, 2});
    // The fourth component is ignored, so a w of 9 gives the same point as the plain vector.
    std::vector<Vector4> pts4{{1, 1, 1, 9}};
    ExpectNear(Helper::ToWorldPoints(t, pts4).at(0), {3, 2, 2});
    EXPECT_TRUE(Helper::ToWorldPoints(t, static_cast<const std::vector<Vector3>*>(nullptr)).empty());
}

TEST(HelperGeometry, ProjectionOnALine) {
    Vector3 s{0, 0, 0}, e{2, 0, 0};
    ExpectNear(Helper::GetOnlinePos(s, e, {1, 3, 0}), {1, 0, 0});
    ExpectNear(Helper::GetOnlinePos(s, e, {-1, 0, 4}), {-1, 0, 0});  // the line, not the segment
    // The foot of the perpendicular is (1, 0, 0), so the distance is the length of (0, 3, 4),
    // which is 5.
    EXPECT_NEAR(Helper::GetProjectDis(s, e, {1, 3, 4}), 5.f, 1e-5f);
    // The last argument is a distance from the first point, not a fraction: 2.5 along a line of
    // length 10 stops at z = 2.5.
    ExpectNear(Helper::GetBetweenPoint(s, {0, 0, 10}, 2.5f), {0, 0, 2.5f});
}

// Only the position along the line counts, so a point 3 units to the side of the middle is still
// between. On this segment of length 1 an overshoot of 0.09 passes at either end and 0.1 does not.
TEST(HelperGeometry, IsBetweenTwoToleratesASmallOvershoot) {
    Vector3 s{0, 0, 0}, e{1, 0, 0};
    struct Case { Vector3 pos; bool between; };
    for (Case c : {Case{{0, 0, 0}, true}, Case{{0.5f, 3, 0}, true}, Case{{1.09f, 0, 0}, true},
                   Case{{1.1f, 0, 0}, false}, Case{{-0.09f, 0, 2}, true}, Case{{-0.1f, 0, 0}, false}})
        EXPECT_EQ(Helper::IsBetweenTwo(s, e, c.pos), c.between) << "x=" << c.pos.x;
}

TEST(HelperGeometry, VectorAngleIsNegativeForACounterClockwiseTurn) {
    EXPECT_NEAR(Helper::GetVectorAngle({1, 0}, {0, 1}), -90.f, 1e-3f);
    EXPECT_NEAR(Helper::GetVectorAngle({0, 1}, {1, 0}), 90.f, 1e-3f);
    // Opposite vectors could be given either sign; the result is fixed as plus 180.
    EXPECT_NEAR(Helper::GetVectorAngle({1, 0}, {-1, 0}), 180.f, 1e-3f);
}

TEST(HelperGeometry, ClampAngleWrapsIntoPlusMinus360ThenClamps) {
    struct Case { float angle, min, max, want; };
    // Whole turns are removed first: 1110 - 3 * 360 = 30 and -1000 + 2 * 360 = -280. Exactly 360
    // is kept and not turned into 0, and 100 needs no wrapping but is clamped to 90.
    for (Case c : {Case{370, -400, 400, 10}, Case{-370, -400, 400, -10}, Case{1110, -400, 400, 30},
                   Case{360, -400, 400, 360}, Case{100, 0, 90, 90}, Case{-1000, -300, 300, -280},
                   Case{1e9f, -400, 400, std::fmod(1e9f, 360.f)}})
        EXPECT_NEAR(Helper::ClampAngle(c.angle, c.min, c.max), c.want, 1e-3f) << c.angle;
    // Inputs that cannot be wrapped still end inside the range: NaN gives the minimum and positive
    // infinity the maximum.
    EXPECT_EQ(Helper::ClampAngle(std::nanf(""), -5, 5), -5);
    EXPECT_EQ(Helper::ClampAngle(INFINITY, -5, 5), 5);
}

TEST(HelperData, RandomListIsAPermutationFixedBySeed) {
    std::vector<int> base(20);
    std::iota(base.begin(), base.end(), 0);
    auto a = base, b = base, c = base;
    Helper::RandomList(a, 42);
    Helper::RandomList(b, 42);
    Helper::RandomList(c, 43);
    // The order depends on the seed alone, so two equal lists shuffled with 42 must match element
    // by element.
    EXPECT_EQ(a, b);
    EXPECT_NE(a, base);
    EXPECT_TRUE(std::is_permutation(a.begin(), a.end(), base.begin()));
    EXPECT_TRUE(std::is_permutation(c.begin(), c.end(), base.begin()));
    // An empty list and a single element have nothing to swap, and both must come through
    // unharmed.
    std::vector<int> none, one{7};
    Helper::RandomList(none, 1);
    Helper::RandomList(one, 1);
    EXPECT_EQ(one, std::vector<int>{7});
}

TEST(HelperData, ProbabilityIndexWalksTheEntries) {
    testing_support::EngineHarness h;
    EXPECT_EQ(Helper::GetProbabilityIndex({0, 0, 0}), 2) << "all zero: the last index";
    EXPECT_TRUE(h.log.Contains("info: random Point:0"));
    EXPECT_EQ(Helper::GetProbabilityIndex({}), -1);
    // The draw is random, so it is repeated. An entry with weight 0 must not be picked while
    // another has weight, whether it stands before or after that one.
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(Helper::GetProbabilityIndex({0, 1, 0}), 1);
        EXPECT_EQ(Helper::GetProbabilityIndex({2, 0}), 0);
    }
    std::vector<int> seen(3);
    // An index of -1 would become a huge size_t, and at() would throw instead of writing outside
    // the vector. With equal weights, 200 draws practically cannot miss an index.
    for (int i = 0; i < 200; ++i) ++seen.at(static_cast<size_t>(Helper::GetProbabilityIndex({1, 1, 1})));
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[2], 0);
}

TEST(HelperData, GeneratedIdsDiffer) {
    EXPECT_NE(Helper::GenerateId(), Helper::GenerateId());
}

TEST(HelperNames, ClassNamePrefixFollowsGlobalDefine) {
    EXPECT_EQ(pellum::common::Helper::NameSpace(), "pellum.common.");
    pellum::common::GlobalDefine_C::NameSpace = "orvane.indiegame.";
    EXPECT_EQ(pellum::common::Helper::NameSpace(), "orvane.indiegame.");
    // The prefix is a static that Helper reads on each call, so it is put back for the other tests
    // in the process.
    pellum::common::GlobalDefine_C::NameSpace = "pellum.common.";
}
