/*
 * Checks that objects can be built from a class name or a registry entry, with the constructor
 * chosen by the arguments passed. The fixture registers small local classes in the shared
 * registry, and the tests then create them through Helper, either by full name, by short name plus
 * a global prefix, or by entry. The routes differ in how they report trouble: creation by full
 * name logs a failing or missing constructor and a wrong base but not an unknown class, while
 * creation by entry logs nothing.
 */
#include "framework/ClassRegistry.h"
#include "framework/GlobalDefine_C.h"
#include "framework/Helper.h"

#include "support/EngineHarness.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using pellum::common::ClassRegistry;
using pellum::common::GlobalDefine_C;
using pellum::common::Helper;

namespace {

struct Action {
    std::string what;
};
// Created objects are handled through this base, so the destructor is virtual to let a delete
// through it reach the derived class.
struct Executor {
    virtual ~Executor() = default;
    virtual std::string Describe() const = 0;
};
// The two constructors leave different texts behind, so Describe reveals which one the registry
// picked.
struct Executor_Move : Executor {
    Executor_Move() : text("idle") {}
    Executor_Move(Action* a, int speed) : text(a->what + "@" + std::to_string(speed)) {}
    std::string Describe() const override { return text; }
    std::string text;
};
// The constructor throws whatever the code, so no instance ever exists and Describe is there only
// to make the class concrete.
struct Executor_Fail : Executor {
    explicit Executor_Fail(int code) { throw std::runtime_error("cannot build executor " + std::to_string(code)); }
    std::string Describe() const override { return {}; }
};
// It shares no base with Executor, which makes it the wrong type to ask for when creating an
// Executor_Move.
struct Unrelated {};

class ClassRegistryTest : public ::testing::Test {
protected:
    // The registry is a singleton while SetUp runs before each test, so registering the same names
    // again has to be accepted. The second template argument declares the base under which a class
    // may be requested, and the Constructor calls list the signatures that can be matched.
    void SetUp() override {
        auto& r = ClassRegistry::Instance();
        r.Register<Executor_Move, Executor>("tests.story.Executor_Move").Constructor<>().Constructor<Action*, int>();
        r.Register<Executor_Fail, Executor>("tests.story.Executor_Fail").Constructor<int>();
        r.Register<Unrelated>("pellum.common.Unrelated").Constructor<>();
    }
    // One test changes this static prefix, and without the reset later tests would look up short
    // names in the wrong namespace.
    void TearDown() override { GlobalDefine_C::NameSpace = "pellum.common."; }
    testing_support::EngineHarness h;
};

}  // namespace

TEST_F(ClassRegistryTest, CreatesByFullNameWithTheMatchingConstructor) {
    Action a{"walk"};
    // The arguments are an Action pointer and an int, which match the second registered
    // constructor: "walk" and 3 become "walk@3".
    auto moving = Helper::CreateObjectByFullName<Executor>("tests.story.Executor_Move", {&a, 3});
    ASSERT_NE(moving, nullptr);
    EXPECT_EQ(moving->Describe(), "walk@3");
    auto idle = Helper::CreateObjectByFullName<Executor>("tests.story.Executor_Move");
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(idle->Describe(), "idle");
    EXPECT_TRUE(h.log.Lines().empty());
}

// An unknown name is an expected outcome for callers that probe for a class, so it yields null and
// no log line, unlike the failures in the next test.
TEST_F(ClassRegistryTest, UnknownClassGivesNothingSilently) {
    EXPECT_EQ(Helper::CreateObjectByFullName<Executor>("tests.story.Executor_None"), nullptr);
    EXPECT_TRUE(h.log.Lines().empty());
}

TEST_F(ClassRegistryTest, CreationFailuresAreLoggedAsTheirText) {
    EXPECT_EQ(Helper::CreateObjectByFullName<Executor>("tests.story.Executor_Fail", {7}), nullptr);
    EXPECT_TRUE(h.log.Contains("error: cannot build executor 7"));
    // A single string matches neither the empty nor the pointer-and-int signature, so nothing is
    // constructed and the log names the type.
    EXPECT_EQ(Helper::CreateObjectByFullName<Executor>("tests.story.Executor_Move", {std::string("x")}), nullptr);
    EXPECT_TRUE(h.log.Contains("error: Constructor on type 'tests.story.Executor_Move' not found."));
}

TEST_F(ClassRegistryTest, AskingForAnUndeclaredBaseIsReported) {
    // Executor_Move was registered with Executor as its base, so a request for it as Unrelated is
    // refused and not cast.
    EXPECT_EQ(Helper::CreateObjectByFullName<Unrelated>("tests.story.Executor_Move"), nullptr);
    EXPECT_TRUE(h.log.Contains("is not registered as a"));
}

TEST_F(ClassRegistryTest, ByNameUsesTheNamespacePrefix) {
    EXPECT_EQ(Helper::NameSpace(), "pellum.common.");
    EXPECT_NE(Helper::CreateObjectByName<Unrelated>("Unrelated"), nullptr);
    // The prefix is joined to the short name as it stands, so it has to end with a dot:
    // "tests.story." plus "Executor_Move" gives the registered name.
    GlobalDefine_C::NameSpace = "tests.story.";
    Action a{"run"};
    auto e = Helper::CreateObjectByName<Executor>("Executor_Move", {&a, 1});
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Describe(), "run@1");
}

TEST_F(ClassRegistryTest, ByTypeIsSilentOnEveryFailure) {
    const auto* fail = ClassRegistry::Instance().Find("tests.story.Executor_Fail");
    ASSERT_NE(fail, nullptr);
    EXPECT_EQ(Helper::CreateObjectByType<Executor>(nullptr), nullptr);
    // The constructor throws here just as in the logging test, but this route swallows the error
    // and leaves the log empty.
    EXPECT_EQ(Helper::CreateObjectByType<Executor>(fail, {1}), nullptr);
    EXPECT_TRUE(h.log.Lines().empty());
    // An entry can also be found by C++ type, and leads to the same class as its registered name.
    const auto* move = ClassRegistry::Instance().Find(typeid(Executor_Move));
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(Helper::CreateObjectByType<Executor>(move)->Describe(), "idle");
}
