/*
 * Checks the transform hierarchy: what a change of parent does to world and local values, how
 * siblings are ordered and found by path, and how LookAt turns an object.
 */
#include "engine/core/SceneObject.h"
#include "support/EngineHarness.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::EngineHarness;

namespace {
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}
}  // namespace

// p yaws 90, which takes x to -z, and doubles sizes. So c's world offset of +5 on z is -2.5 on p's
// x axis. d keeps its local (1, 0, 0) instead, which becomes (0, 0, -2) from p.
TEST(Transform, ParentingKeepsWorldPlacementOrLocalValues) {
    EngineHarness h;
    Transform* p = SceneObject::Create("p")->GetTransform();
    p->SetPosition({10, 0, 0});
    p->SetEulerAngles({0, 90, 0});
    p->SetLocalScale({2, 2, 2});
    Transform* c = SceneObject::Create("c")->GetTransform();
    c->SetPosition({10, 0, 5});
    c->SetParent(p, true);
    ExpectNear(c->Position(), {10, 0, 5});
    ExpectNear(c->LocalPosition(), {-2.5f, 0, 0});
    ExpectNear(c->LossyScale(), {1, 1, 1});
    Transform* d = SceneObject::Create("d")->GetTransform();
    d->SetLocalPosition({1, 0, 0});
    d->SetParent(p, false);
    ExpectNear(d->Position(), {10, 0, -2});
    ExpectNear(d->Forward(), {1, 0, 0});
    ExpectNear(p->InverseTransformPoint(p->TransformPoint({1, 2, 3})), {1, 2, 3});
    c->SetParent(nullptr, true);
    ExpectNear(c->Position(), {10, 0, 5});
}

TEST(Transform, ChildOrderSiblingIndexAndFindByPath) {
    EngineHarness h;
    Transform* p = SceneObject::Create("p")->GetTransform();
    for (const char* n : {"a", "b", "c"}) SceneObject::Create(n)->GetTransform()->SetParent(p, false);
    // The order a, b, c becomes c, a, b, so b moves from index 1 to 2.
    p->GetChild(2)->SetAsFirstSibling();
    EXPECT_EQ(p->GetChild(0)->Owner()->Name(), "c");
    EXPECT_EQ(p->Find("b")->GetSiblingIndex(), 2);
    SceneObject::Create("x")->GetTransform()->SetParent(p->Find("a"), false);
    EXPECT_EQ(p->Find("a/x")->Owner()->Name(), "x");
    EXPECT_EQ(p->Find("a/y"), nullptr);
}

TEST(Transform, RefusesToBecomeItsOwnDescendant) {
    EngineHarness h;
    Transform* p = SceneObject::Create("p")->GetTransform();
    Transform* c = SceneObject::Create("c")->GetTransform();
    c->SetParent(p);
    // Carried out, this would close a loop of parents with no root, so it is refused and logged.
    p->SetParent(c);
    EXPECT_EQ(p->Parent(), nullptr);
    EXPECT_TRUE(h.log.Contains("error: Transform.SetParent"));
}

TEST(Transform, LookAtTurnsForwardToTheTarget) {
    EngineHarness h;
    Transform* t = SceneObject::Create("t")->GetTransform();
    t->SetPosition({1, 0, 1});
    t->LookAt(Vector3(1, 0, 5));
    ExpectNear(t->Forward(), {0, 0, 1});
    t->LookAt(Vector3(-3, 0, 1));
    ExpectNear(t->Forward(), {-1, 0, 0});
    // Facing -x is reported as 270, not -90.
    EXPECT_NEAR(t->EulerAngles().y, 270.f, 1e-3f);
}
