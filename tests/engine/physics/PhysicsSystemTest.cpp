// Trigger and contact notices of the physics system.
#include "PhysicsFixture.h"

#include "engine/core/Time.h"

namespace physics_test {
namespace {

using Events = std::vector<std::string>;

// An event reads listener, sign, other: "Item<A" means Item heard A enter, and ">" marks an exit.
// Each overlap is told to both sides, the trigger's first. Take() hands over what has gathered
// since the last call, so each check covers just the steps in between.
TEST_F(PhysicsTest, TwoUnitsInOneTriggerGiveTwoEntersAndTwoExits) {
    Box("Item", {0, 0, 0}, {2, 2, 2}, true);
    SphereCollider* a = Unit("A", {5, 0, 0});
    SphereCollider* b = Unit("B", {-5, 0, 0});
    // Steps once with both units well outside, so the later enters come from the moves and not
    // from the starting places.
    Step();
    EXPECT_TRUE(Take().empty());

    a->GetTransform()->SetPosition({0.5f, 0, 0});
    Step();
    EXPECT_EQ(Take(), (Events{"Item<A", "A<Item"}));
    b->GetTransform()->SetPosition({-0.5f, 0, 0});
    Step();
    EXPECT_EQ(Take(), (Events{"Item<B", "B<Item"}));
    Step(10);  // staying inside repeats nothing
    EXPECT_TRUE(Take().empty());

    a->GetTransform()->SetPosition({5, 0, 0});
    b->GetTransform()->SetPosition({-5, 0, 0});
    Step();
    // Both units leave in the same step, and the exits are still expected pair by pair, A before
    // B.
    EXPECT_EQ(Take(), (Events{"Item>A", "A>Item", "Item>B", "B>Item"}));
    // Pairs that have ended must be dropped from the system's records, not merely fall silent.
    EXPECT_EQ(physics.PairCount(), 0);
}

// The unit jumps from the left zone (x -4 to -2) into the right one (x 2 to 4) within a single
// step, so one step holds both an exit and an enter. Listeners may rely on the old zone being
// closed before the new one opens.
TEST_F(PhysicsTest, ExitsOfAStepComeBeforeItsEnters) {
    Box("Left", {-3, 0, 0}, {2, 2, 2}, true);
    Box("Right", {3, 0, 0}, {2, 2, 2}, true);
    SphereCollider* u = Unit("U", {-3, 0, 0});
    Step();
    // Throws away the enter into Left, which is not under test here.
    Take();
    u->GetTransform()->SetPosition({3, 0, 0});
    Step();
    EXPECT_EQ(Take(), (Events{"Left>U", "U>Left", "Right<U", "U<Right"}));
}

// The three boxes overlap, but none has a body that moves it. The zero pair count shows that such
// pairs are not even recorded, so scenery costs nothing per step here.
TEST_F(PhysicsTest, StaticPairsNeverNotify) {
    Box("Floor", {0, 0, 0}, {10, 1, 10});
    Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    Box("Crate", {0, 0.5f, 0}, {1, 1, 1});
    Step(10);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(physics.PairCount(), 0);
}

TEST_F(PhysicsTest, NoticesFollowTheShapesNotTheirBoundingBoxes) {
    // A box turned 45 degrees: its bounding box reaches the unit, the box does not.
    BoxCollider* item = Box("Item", {0, 0, 0}, {2, 2, 2}, true);
    item->GetTransform()->SetEulerAngles({0, 45, 0});
    SphereCollider* u = Unit("U", {1.1f, 0, 1.1f}, 0.2f);
    // Guards the test's own setup: the bounds reach 1.41 along x and z and so hold the unit's
    // centre at 1.1. The turned face is only 1 from the centre along the diagonal, while the unit
    // stands at 1.56, a gap of 0.56 against its radius of 0.2.
    ASSERT_TRUE(item->WorldBounds().Contains(u->GetTransform()->Position()));
    Step(5);
    EXPECT_TRUE(Take().empty());
    // Now 0.99 along the diagonal, just within the face at 1.
    u->GetTransform()->SetPosition({0.7f, 0, 0.7f});
    Step();
    EXPECT_EQ(Take(), (Events{"Item<U", "U<Item"}));
}

// Frames still run at time scale 0, but overlaps are not looked at. The unit goes in, out and in
// again during the pause, and just one enter follows once time runs, because only the place at the
// next real step counts.
TEST_F(PhysicsTest, NothingIsNoticedWhileTimeStands) {
    Box("Item", {0, 0, 0}, {2, 2, 2}, true);
    SphereCollider* u = Unit("U", {5, 0, 0});
    Step();
    Time::SetTimeScale(0);
    u->GetTransform()->SetPosition({0, 0, 0});
    Step(30);
    EXPECT_TRUE(Take().empty());
    u->GetTransform()->SetPosition({5, 0, 0});
    Step(30);
    u->GetTransform()->SetPosition({0, 0, 0});  // back inside when time runs again
    Time::SetTimeScale(1);
    Step();
    EXPECT_EQ(Take(), (Events{"Item<U", "U<Item"}));
}

// A collider that goes away while inside sends its exit at once, and only once.
TEST_F(PhysicsTest, ColliderLeavingWhileInsideSendsItsExit) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture anything; all they
        // need comes in through the argument.
        void (*leave)(SphereCollider*);
        Events expected;  // the unit's own object hears it unless it is being destroyed
    };
    const Case cases[] = {
        {"disabled", [](SphereCollider* c) { c->SetEnabled(false); }, {"Item>U", "U>Item"}},
        {"deactivated", [](SphereCollider* c) { c->Owner()->SetActive(false); }, {"Item>U", "U>Item"}},
        {"destroyed now", [](SphereCollider* c) { SceneObject::DestroyImmediate(c->Owner()); }, {"Item>U"}},
        {"collider destroyed", [](SphereCollider* c) { SceneObject::DestroyImmediate(c); }, {"Item>U", "U>Item"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoxCollider* item = Box("Item", {0, 0, 0}, {2, 2, 2}, true);
        SphereCollider* u = Unit("U", {0, 0, 0});
        Step();
        ASSERT_EQ(Take(), (Events{"Item<U", "U<Item"}));
        // After this call u may point to a destroyed collider, so the rest of the loop must not
        // use it.
        c.leave(u);
        // Taken before any Step, which proves that the exit is sent from within the call that
        // removes the collider.
        EXPECT_EQ(Take(), c.expected);
        // Further steps must not find the lost pair and send its exit a second time.
        Step(5);
        EXPECT_TRUE(Take().empty());
        // The cases share one scene, so both objects have to go before the next round makes new
        // ones at the same spot. U is looked up by name because one case has already destroyed it.
        // The last Take() discards the exits this clearing causes.
        SceneObject::DestroyImmediate(item->Owner());
        if (SceneObject* o = SceneObject::Find("U")) SceneObject::DestroyImmediate(o);
        Step();
        Take();
    }
}

// Destroy only marks the object, which then goes during the next step. The item is being destroyed
// and hears nothing, so the unit's side alone is listed, and later steps add no repeat.
TEST_F(PhysicsTest, DeferredDestroyOfTheTriggerSendsTheUnitItsExit) {
    BoxCollider* item = Box("Item", {0, 0, 0}, {2, 2, 2}, true);
    Unit("U", {0, 0, 0});
    Step();
    Take();
    SceneObject::Destroy(item->Owner());
    Step(1);
    EXPECT_EQ(Take(), (Events{"U>Item"}));
    Step(5);
    EXPECT_TRUE(Take().empty());
}

// Switching the object off ends the pair, and its exits are discarded by the second Take().
// Switching it on in the same place therefore counts as a new enter, not as staying inside.
TEST_F(PhysicsTest, ReenablingInsideEntersAgain) {
    Box("Item", {0, 0, 0}, {2, 2, 2}, true);
    SphereCollider* u = Unit("U", {0, 0, 0});
    Step();
    Take();
    u->Owner()->SetActive(false);
    Take();
    u->Owner()->SetActive(true);
    Step();
    EXPECT_EQ(Take(), (Events{"Item<U", "U<Item"}));
}

// "+" marks the start of a contact and "-" its end. The wall is 1 thick, so its face is at x =
// 0.5; a unit of radius 0.5 at x = 0.9 reaches to 0.4.
TEST_F(PhysicsTest, ContactNoticesCarryPointAndNormal) {
    BoxCollider* wall = Box("Wall", {0, 0, 0}, {1, 2, 4});
    SphereCollider* u = Unit("U", {3, 0, 0}, 0.5f);
    Step();
    u->GetTransform()->SetPosition({0.9f, 0, 0});  // 0.1 into the wall's +x face
    Step();
    EXPECT_EQ(Take(), (Events{"Wall+U", "U+Wall"}));
    auto& seenByUnit = u->Owner()->GetComponent<NoticeLog>()->contacts;
    ASSERT_EQ(seenByUnit.size(), 1u);
    EXPECT_NEAR(seenByUnit[0].normal.x, 1.f, 1e-3f);  // pushes the unit out along +x
    EXPECT_NEAR(seenByUnit[0].point.x, 0.5f, 0.02f);
    // Both sides get the same contact with the normal turned round, each pointing from the other
    // collider towards the listener: +x for the unit, -x for the wall.
    auto& seenByWall = wall->Owner()->GetComponent<NoticeLog>()->contacts;
    ASSERT_EQ(seenByWall.size(), 1u);
    EXPECT_NEAR(seenByWall[0].normal.x, -1.f, 1e-3f);

    u->GetTransform()->SetPosition({3, 0, 0});
    Step();
    EXPECT_EQ(Take(), (Events{"Wall-U", "U-Wall"}));
}

TEST_F(PhysicsTest, SwitchingTheTriggerFlagSwitchesTheNoticeKind) {
    BoxCollider* wall = Box("Wall", {0, 0, 0}, {2, 2, 2}, true);
    Unit("U", {0.5f, 0, 0});
    Step();
    EXPECT_EQ(Take(), (Events{"Wall<U", "U<Wall"}));
    // The field is written directly with no call to tell the system, so the next step has to
    // notice the change itself.
    wall->isTrigger = false;
    Step();
    // The old pair ends as a trigger and starts anew as a contact, exits first as in any step.
    // Listeners thus see a matched exit for each enter, even though nothing moved.
    EXPECT_EQ(Take(), (Events{"Wall>U", "U>Wall", "Wall+U", "U+Wall"}));
}

TEST_F(PhysicsTest, IgnoredLayerPairsAreSilent) {
    BoxCollider* item = Box("Item", {0, 0, 0}, {2, 2, 2}, true);
    item->Owner()->SetLayer(8);
    SphereCollider* u = Unit("U", {0, 0, 0});
    u->Owner()->SetLayer(10);
    Physics::IgnoreLayerCollision(8, 10);
    // Asked with the layers swapped: the setting belongs to the pair, whatever the order.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(10, 8));
    Step(5);
    EXPECT_TRUE(Take().empty());
    Physics::IgnoreLayerCollision(8, 10, false);
    // The two have overlapped all along, so lifting the ban is enough for an enter at the next
    // step.
    Step();
    EXPECT_EQ(Take(), (Events{"Item<U", "U<Item"}));
    // Moving to another layer keeps the pair (every layer pairs by default).
    u->Owner()->SetLayer(9);
    Step(5);
    EXPECT_TRUE(Take().empty());
}

// The part has no Rigidbody of its own and so belongs to the one on its parent. Both shapes sit at
// the origin and overlap, and without this rule an object made of several colliders would keep
// notifying itself.
TEST_F(PhysicsTest, CollidersOfOneBodyDoNotPair) {
    SceneObject* unit = Make("Unit", {0, 0, 0});
    unit->AddComponent<Rigidbody>();
    unit->AddComponent<BoxCollider>()->isTrigger = true;
    SceneObject* part = Make("Part", {0, 0, 0});
    part->GetTransform()->SetParent(unit->GetTransform());
    part->AddComponent<SphereCollider>();
    Step(5);
    EXPECT_TRUE(Take().empty());
}

// A collider moves while a Rigidbody or CharacterController sits on its
// object or an ancestor; that can change after the collider is registered.
TEST_F(PhysicsTest, MovingFollowsBodiesAddedRemovedAndReparented) {
    struct Case {
        const char* name;
        void (*setup)(SceneObject* holder, SceneObject* part);
        void (*change)(SceneObject* holder, SceneObject* part);
        // Whether the part counts as inside the zone before and after the change. It stands in the
        // zone throughout; without a body it is static like the zone, and static pairs send
        // nothing.
        bool insideBefore, insideAfter;
    };
    auto under = [](SceneObject* holder, SceneObject* part) { part->GetTransform()->SetParent(holder->GetTransform()); };
    // Parenting must keep the part's world position: the holder stands at x = 10, and a part
    // carried along with it would leave the zone.
    auto bodyUnder = [](SceneObject* holder, SceneObject* part) {
        holder->AddComponent<Rigidbody>();
        part->GetTransform()->SetParent(holder->GetTransform());
    };
    const Case cases[] = {
        {"rigidbody added to the parent", under, [](SceneObject* h, SceneObject*) { h->AddComponent<Rigidbody>(); },
         false, true},
        {"controller added to the parent", under,
         [](SceneObject* h, SceneObject*) { h->AddComponent<CharacterController>(); }, false, true},
        {"rigidbody destroyed", bodyUnder,
         [](SceneObject* h, SceneObject*) { SceneObject::DestroyImmediate(h->GetComponent<Rigidbody>()); }, true, false},
        {"rigidbody destroyed at the end of the frame", bodyUnder,
         [](SceneObject* h, SceneObject*) { SceneObject::Destroy(h->GetComponent<Rigidbody>()); }, true, false},
        {"moved under a body", [](SceneObject* h, SceneObject*) { h->AddComponent<Rigidbody>(); },
         [](SceneObject* h, SceneObject* p) { p->GetTransform()->SetParent(h->GetTransform()); }, false, true},
        {"moved away from its body", bodyUnder,
         [](SceneObject*, SceneObject* p) { p->GetTransform()->SetParent(nullptr); }, true, false},
        {"its parent moved under a body",
         [](SceneObject* h, SceneObject* p) {
             h->AddComponent<Rigidbody>();
             // Puts an extra level between holder and part. The change then moves only Mid, so the
             // part's own parent link stays the same and the new body has to be found further up.
             p->GetTransform()->SetParent(SceneObject::Create("Mid")->GetTransform());
         },
         [](SceneObject* h, SceneObject* p) { p->GetTransform()->Parent()->SetParent(h->GetTransform()); }, false, true},
    };
    const Events enter = {"Zone<Part", "Part<Zone"}, exit = {"Zone>Part", "Part>Zone"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoxCollider* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
        SceneObject* holder = Make("Holder", {10, 0, 0});  // its own controller stays clear of the zone
        SceneObject* part = Make("Part", {0, 0, 0});
        part->AddComponent<SphereCollider>()->radius = 0.25f;
        c.setup(holder, part);
        Step();
        EXPECT_EQ(Take(), c.insideBefore ? enter : Events{});
        c.change(holder, part);
        Step();
        // No change means no events; otherwise gaining a body gives an enter and losing it an
        // exit, though the part has not moved.
        EXPECT_EQ(Take(), c.insideBefore == c.insideAfter ? Events{} : c.insideAfter ? enter : exit);
        // Clears the shared scene for the next case. Part and Mid are looked up by name, since
        // they may have gone with the holder or have been left outside it.
        SceneObject::DestroyImmediate(zone->Owner());
        SceneObject::DestroyImmediate(holder);
        if (SceneObject* o = SceneObject::Find("Part")) SceneObject::DestroyImmediate(o);
        if (SceneObject* o = SceneObject::Find("Mid")) SceneObject::DestroyImmediate(o);
        Step();
        Take();
    }
}

TEST_F(PhysicsTest, MeshTriggers) {
    // A closed tetrahedron: as a convex trigger it holds a unit inside it;
    // as a hollow mesh only its surface is noticed.
    std::vector<Vector3> v = {{-2, -1, -2}, {2, -1, -2}, {0, -1, 2}, {0, 3, 0}};
    std::vector<int> t = {0, 1, 2, 0, 3, 1, 1, 3, 2, 2, 3, 0};
    SceneObject* water = Make("Water", {0, 0, 0});
    auto* mesh = water->AddComponent<MeshCollider>();
    mesh->SetMesh(v, t);
    mesh->isTrigger = true;
    SphereCollider* u = Unit("U", {0, 0, 0}, 0.1f);
    Step();
    EXPECT_TRUE(Take().empty()) << "inside a hollow mesh, away from its faces";
    // Puts the unit's centre on the base, where a hollow mesh does notice it.
    u->GetTransform()->SetPosition({0, -1, 0});
    Step();
    EXPECT_EQ(Take(), (Events{"Water<U", "U<Water"}));
    u->GetTransform()->SetPosition({0, 0, 0});
    // The flag and the move reach the system in the same step. The unit goes from touching the
    // surface to being inside the solid, so the pair lives on and neither an exit nor an enter is
    // due.
    mesh->convex = true;
    Step();
    EXPECT_TRUE(Take().empty()) << "still inside: no new enter";
    u->GetTransform()->SetPosition({0, 10, 0});
    Step();
    EXPECT_EQ(Take(), (Events{"Water>U", "U>Water"}));
}

TEST_F(PhysicsTest, ControllerTakesPartInTriggersAndContacts) {
    Box("Floor", {0, -0.5f, 0}, {20, 1, 20}, false, false);
    Box("Zone", {0, 1, 2}, {2, 2, 1}, true);
    Box("Crate", {0, 1, 6}, {2, 2, 2});
    SceneObject* girl = Make("Girl", {0, 0, 0});
    auto* cc = girl->AddComponent<CharacterController>();
    cc->center = {0, 1, 0};
    cc->radius = 0.3f;
    // SimpleMove works a frame at a time, so each call is paired with a single frame. Zero speed
    // keeps her in place while she meets the floor.
    for (int i = 0; i < 5; ++i) {
        cc->SimpleMove({});
        h.RunFrames(1);
    }
    // The floor was made with a false last argument and does not report its own side, so only hers
    // is listed.
    EXPECT_EQ(Take(), (Events{"Girl+Floor"})) << "standing on the floor touches it";
    // Walks her through the zone (z 1.5 to 2.5) and on to the crate, whose face at z = 5 stops her
    // at about 4.7, given her radius of 0.3. The floor contact lasts throughout and so does not
    // turn up in the list again.
    for (int i = 0; i < 120; ++i) {
        cc->SimpleMove({0, 0, 3});
        h.RunFrames(1);
    }
    EXPECT_EQ(Take(), (Events{"Zone<Girl", "Girl<Zone", "Zone>Girl", "Girl>Zone", "Crate+Girl", "Girl+Crate"}));
    // Ten frames are enough to part from the crate but far too few to get back to the zone, so
    // just the one pair ends.
    for (int i = 0; i < 10; ++i) {
        cc->SimpleMove({0, 0, -3});
        h.RunFrames(1);
    }
    EXPECT_EQ(Take(), (Events{"Crate-Girl", "Girl-Crate"}));
}

}  // namespace
}  // namespace physics_test
