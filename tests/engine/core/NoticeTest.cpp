/*
 * Checks how named notices travel through the object tree: to one object, up through its
 * ancestors, or down through its descendants. Each listener adds a number made of its id and the
 * payload to a shared list, so one comparison shows both who heard a notice and in which order.
 */
#include "engine/core/SceneObject.h"
#include "support/EngineHarness.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::EngineHarness;

namespace {
struct Ear : Component {
    std::vector<int>* heard = nullptr;
    int id = 0;
    void Awake() override {
        // The handler reads heard and id when a notice arrives, not when it is registered. That
        // matters because Awake runs inside AddComponent, before Make fills in both fields. The
        // payload must be exactly an int or any_cast throws; id 2 with payload 7 records 207.
        OnNotice("OnHearedPlayer", [this](const std::any& a) { heard->push_back(id * 100 + std::any_cast<int>(a)); });
    }
};
struct Deaf : Component {};

class Notices : public ::testing::Test {
protected:
    EngineHarness h;
    std::vector<int> heard;
    SceneObject* Make(const char* name, int id, SceneObject* parent = nullptr) {
        SceneObject* o = SceneObject::Create(name);
        if (parent) o->GetTransform()->SetParent(parent->GetTransform());
        auto* e = o->AddComponent<Ear>();
        e->heard = &heard;
        e->id = id;
        return o;
    }
};
}  // namespace

TEST_F(Notices, SendReachesOnlyTheObjectUpwardsReachesAncestorsBroadcastReachesDescendants) {
    SceneObject* root = Make("root", 1);
    SceneObject* mid = Make("mid", 2, root);
    Make("leaf", 3, mid);
    mid->SendMessage("OnHearedPlayer", 7);
    EXPECT_EQ(heard, (std::vector<int>{207}));
    heard.clear();
    mid->GetTransform()->GetChild(0)->Owner()->SendMessageUpwards("OnHearedPlayer", 7);
    // The sender's own object hears it first, then its parent, then the root; the broadcast below
    // runs the other way.
    EXPECT_EQ(heard, (std::vector<int>{307, 207, 107}));
    heard.clear();
    root->BroadcastMessage("OnHearedPlayer", 7);
    EXPECT_EQ(heard, (std::vector<int>{107, 207, 307}));
}

TEST_F(Notices, WithoutReceiverIgnoredUnlessRequired) {
    SceneObject* o = SceneObject::Create("plain");
    o->AddComponent<Deaf>();
    o->SendMessage("OnHearedPlayer", 1);
    // By default a notice that nobody handles leaves no trace in the log.
    EXPECT_TRUE(h.log.Lines().empty());
    o->SendMessage("OnHearedPlayer", 1, SendOptions::RequireReceiver);
    EXPECT_TRUE(h.log.Contains("error: SendMessage OnHearedPlayer has no receiver!"));
}

TEST_F(Notices, InactiveObjectsHearNothing) {
    SceneObject* o = Make("a", 1);
    o->SetActive(false);
    o->SendMessage("OnHearedPlayer", 1);
    EXPECT_TRUE(heard.empty());
}
