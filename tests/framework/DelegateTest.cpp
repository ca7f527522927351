/*
 * Pins down how the callable wrapper compares, calls and handles a missing target. A delegate can
 * hold an object with a method, a free function or any other callable, and its equality is what
 * lets a subscriber be removed later. Bound methods and free functions compare by what they refer
 * to, while lambdas compare by the delegate they were first wrapped in.
 */
#include "framework/Delegate.h"

#include "engine/core/SceneObject.h"
#include "support/EngineHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using pellum::common::Delegate;

namespace {

// Twice is const and returns a value, so binding it covers both const methods and results passed
// back to the caller.
struct Listener {
    std::vector<std::string> calls;
    void OnA() { calls.push_back("A"); }
    void OnB() { calls.push_back("B"); }
    int Twice(int v) const { return v * 2; }
};

// Free functions have no object to record into, so the count is global and a test must reset it
// before relying on it.
int g_freeCalls = 0;
void FreeA() { ++g_freeCalls; }
void FreeB() {}

struct Counter : engine::Component {
    int hits = 0;
    void Hit() { ++hits; }
};

}  // namespace

TEST(Delegate, SameObjectAndMethodBuiltTwiceCompareEqual) {
    Listener a, b;
    using D = Delegate<void()>;
    EXPECT_EQ(D(&a, &Listener::OnA), D(&a, &Listener::OnA));
    EXPECT_FALSE(D(&a, &Listener::OnA) == D(&a, &Listener::OnB)) << "another method of the same object";
    EXPECT_FALSE(D(&a, &Listener::OnA) == D(&b, &Listener::OnA)) << "the same method of another object";
    EXPECT_EQ(D(&FreeA), D(&FreeA));
    EXPECT_FALSE(D(&FreeA) == D(&FreeB));
    // Delegates of different kinds may be compared with each other and are simply unequal.
    EXPECT_FALSE(D(&FreeA) == D(&a, &Listener::OnA));
}

TEST(Delegate, LambdaIdentityIsTheDelegateValue) {
    int n = 0;
    auto body = [&n] { ++n; };
    Delegate<void()> first(body);
    // Copying keeps the identity given at construction. Wrapping the same lambda again makes a new
    // one, so code that wants to unsubscribe a lambda must keep the delegate or a copy.
    Delegate<void()> copy = first;
    EXPECT_EQ(first, copy);
    EXPECT_FALSE(first == Delegate<void()>(body)) << "a second delegate from the same lambda is a new handler";
    copy();
    EXPECT_EQ(n, 1);
}

TEST(Delegate, CallsForwardArgumentsAndReturnValues) {
    Listener l;
    Delegate<int(int)> twice(&l, &Listener::Twice);
    EXPECT_EQ(twice(21), 42);
    g_freeCalls = 0;
    Delegate<void()> f(&FreeA);
    f();
    EXPECT_EQ(g_freeCalls, 1);
}

TEST(Delegate, EmptyDelegatesDoNothing) {
    Delegate<void()> none;
    // Wrapping an empty std::function gives an empty delegate, not a full one that would throw
    // when called.
    Delegate<void()> fromEmptyFunction(std::function<void()>{});
    EXPECT_FALSE(none);
    EXPECT_FALSE(fromEmptyFunction);
    none();  // no call, no crash
    Delegate<int(int)> noValue;
    // With a return type other than void, an empty delegate still has to return something, and for
    // int that is 0.
    EXPECT_EQ(noValue(3), 0);
    EXPECT_EQ(none, Delegate<void()>());
}

// A delegate bound to a component notices when that component is destroyed, so subscribers that
// die without unsubscribing are skipped. The hit count stays at 1 after the second call.
TEST(Delegate, DestroyedComponentTargetIsNotCalled) {
    testing_support::EngineHarness h;
    auto* c = engine::SceneObject::Create("Target")->AddComponent<Counter>();
    Delegate<void()> d(c, &Counter::Hit);
    d();
    EXPECT_EQ(c->hits, 1);
    engine::SceneObject::DestroyImmediate(c->Owner());
    d();  // memory still held until the frame ends, but the call must not happen
    EXPECT_EQ(c->hits, 1);
}
