/*
 * Tests two ways of having one instance per class: a component that is found in the scene or
 * created on first read, and a plain object made on first use. The component kind depends on the
 * type registry for its names and on the scene for its lifetime, so the tests place, destroy and
 * quit objects and then read Instance again. Its state is kept per class and outlives the fixture,
 * which therefore resets it after each test.
 */
#include "framework/MBSingleton.h"
#include "framework/Singleton.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "support/EngineHarness.h"

#include <gtest/gtest.h>

using engine::SceneObject;
using pellum::common::MBSingleton;
using pellum::common::Singleton;

namespace tests_fw {

struct Manager : MBSingleton<Manager> {};
struct OtherManager : MBSingleton<OtherManager> {};
// Left out of the registration in SetUp on purpose, so that the error path can be tested.
struct Unlisted : MBSingleton<Unlisted> {};

struct Settings : Singleton<Settings> {
    int value = 0;
};

}  // namespace tests_fw

namespace {

using tests_fw::Manager;
using tests_fw::OtherManager;

class MBSingletonTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& r = engine::TypeRegistry::Instance();
        r.Register<Manager>("tests.framework.Manager");
        r.Register<OtherManager>("tests.framework.OtherManager");
    }
    // Without the reset, a Manager that has seen the application quit would go on returning null
    // in the tests that follow.
    void TearDown() override { pellum::common::ResetComponentSingletonsForTests(); }

    // Passing true counts inactive objects as well, so an extra instance cannot hide from the
    // check.
    template <class T>
    static size_t Count() { return SceneObject::FindObjectsOfType<T>(true).size(); }

    testing_support::EngineHarness h;
};

}  // namespace

TEST_F(MBSingletonTest, FirstReadCreatesOneNamedObjectAndLaterReadsReturnIt) {
    Manager* first = Manager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Owner()->Name(), "Singleton of tests.framework.Manager");
    EXPECT_EQ(Manager::Instance(), first);
    h.RunFrames(1);
    EXPECT_EQ(Manager::Instance(), first);
    EXPECT_EQ(Count<Manager>(), 1u);
}

TEST_F(MBSingletonTest, AnActiveInstanceInTheSceneIsUsedAndASecondOneIsIgnored) {
    SceneObject* hidden = SceneObject::Create("Hidden");
    hidden->SetActive(false);
    hidden->AddComponent<Manager>();  // inactive: not awake, not found
    // The first active instance is taken over, although the hidden one was created earlier and
    // another active one follows.
    Manager* placed = SceneObject::Create("Placed")->AddComponent<Manager>();
    Manager* second = SceneObject::Create("Second")->AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance(), placed);
    EXPECT_TRUE(second->IsAlive()) << "a second instance is not destroyed";
    EXPECT_EQ(Count<Manager>(), 3u) << "no object was created";
}

TEST_F(MBSingletonTest, DestroyedInstanceIsReplacedOnTheNextRead) {
    Manager* first = Manager::Instance();
    const int firstId = first->GetInstanceID();
    SceneObject::Destroy(first->Owner());
    // Destruction is carried out by the running engine, so a frame passes before the next read.
    h.RunFrames(1);
    Manager* next = Manager::Instance();
    ASSERT_NE(next, nullptr);
    // Ids, not addresses: the new one may live where the old one did.
    EXPECT_NE(next->GetInstanceID(), firstId);
    EXPECT_EQ(Count<Manager>(), 1u);
}

TEST_F(MBSingletonTest, AfterQuitTheQuitClassIsEmptyWhileAnotherIsStillCreated) {
    Manager* live = Manager::Instance();
    ASSERT_NE(live, nullptr);
    // Quitting marks only classes that have a live instance at that moment, which here is Manager.
    // OtherManager is first read afterwards and so is still created.
    h.engine.SendApplicationQuit();
    EXPECT_TRUE(Manager::IsQuit());
    EXPECT_EQ(Manager::Instance(), nullptr) << "even though its object still exists";
    EXPECT_TRUE(live->IsAlive());
    OtherManager* other = OtherManager::Instance();
    ASSERT_NE(other, nullptr) << "a class with no live instance at quit time is created on demand";
    EXPECT_EQ(other->Owner()->Name(), "Singleton of tests.framework.OtherManager");
    EXPECT_FALSE(OtherManager::IsQuit());
}

TEST_F(MBSingletonTest, UnregisteredClassIsReportedButStillServed) {
    EXPECT_NE(tests_fw::Unlisted::Instance(), nullptr);
    // The name in the message is the C++ one with a dot, since there is no registered name to use.
    EXPECT_TRUE(h.log.Contains("error: MBSingleton: tests_fw.Unlisted is not in the type registry"));
}

TEST(Singleton, MadeOnceOnFirstUse) {
    tests_fw::Settings& s = tests_fw::Settings::Instance();
    s.value = 5;
    EXPECT_EQ(&tests_fw::Settings::Instance(), &s);
    EXPECT_EQ(tests_fw::Settings::Instance().value, 5);
}
