/*
 * Checks how a player object is put together from two templates, a base node and a character
 * model, and how the local player then gets its components. SetUp registers the component types
 * and templates with the harness before any player is made, and the tests read the results from
 * the transform tree, the components and the harness log. The fake components number their Awake
 * calls from one shared counter, so the order of creation can be compared across types.
 */
#include "assets/PlayerAssetManager.h"

#include "assets/AssetLoader.h"
#include "assets/AssetsTestSupport.h"

#include "framework/CustomerUpdateMono.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

#include <gtest/gtest.h>

using orvane::indiegame::PlayerAssetManager;
using testing_support::AssetsHarness;

namespace {

// Stand-ins for the character classes, registered under the names the game uses.
struct FakeAnimationController : engine::Component {};
struct FakeBehaviour : engine::Component {
    void Awake() override { order = ++counter; }
    int order = 0;
    // Not reset between tests, so compare two order values with each other and not with fixed
    // numbers.
    static inline int counter = 0;
};
struct FakePawn : engine::Component {
    // Draws from the other fake's counter on purpose: with a counter each, both could read 1 and
    // the order would be lost.
    void Awake() override { order = ++FakeBehaviour::counter; }
    int order = 0;
};

class PlayerAssetManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& r = engine::TypeRegistry::Instance();
        r.Register<FakeAnimationController>(PlayerAssetManager::kAnimationControllerType);
        r.Register<FakePawn>("tests.FakePawn");
        r.Register<FakeBehaviour>("tests.FakeBehaviour");
        // Both templates have non-zero positions, so the checks for zero fail if a template's own
        // placement is kept.
        h.AddTemplate("BaseNode", R"({"name": "BaseNode", "position": [3, 0, 3]})");
        h.AddTemplate("Player/Girl", R"({"name": "Girl", "position": [1, 1, 1], "scale": [2, 2, 2],
                                         "children": [{"name": "Bip001 L Toe0"}]})");
        players = PlayerAssetManager::Instance();
    }
    AssetsHarness h;
    PlayerAssetManager* players = nullptr;
};

TEST_F(PlayerAssetManagerTest, APlayerIsTheBaseNodeWithTheModelAtLocalZeroOnOneLayer) {
    engine::SceneObject* p = players->CreatePlayer("Girl", 12);
    EXPECT_EQ(p->Name(), "Girl");
    ASSERT_EQ(p->GetTransform()->ChildCount(), 1);
    engine::Transform* model = p->GetTransform()->GetChild(0);
    EXPECT_EQ(model->LocalPosition(), engine::Vector3(0, 0, 0));
    // The template's scale is 2, so 1 shows that it was reset and not inherited.
    EXPECT_EQ(model->LocalScale(), engine::Vector3(1, 1, 1));
    EXPECT_EQ(p->Layer(), 12);
    // The toe is two levels below the player, which shows that the layer reaches the whole tree.
    EXPECT_EQ(p->GetTransform()->Find("Girl/Bip001 L Toe0")->Owner()->Layer(), 12);
}

TEST_F(PlayerAssetManagerTest, TheLocalPlayerGetsItsComponentsInOrderAndSurvivesSceneLoads) {
    h.AddScene("Level-1-1", R"({"name": "Level-1-1", "roots": []})");
    // The unknown name sits in the middle so that the test also proves creation carries on after
    // it.
    engine::SceneObject* p = players->CreateLocalPlayer("Girl", {"tests.FakePawn", "tests.Unknown", "tests.FakeBehaviour"});
    EXPECT_EQ(players->LocalPlayerObj(), p);
    EXPECT_EQ(p->Layer(), PlayerAssetManager::kLocalPlayerLayer);
    EXPECT_EQ(p->GetTransform()->Position(), engine::Vector3(0, 0, 0));
    ASSERT_NE(p->GetComponent<FakeAnimationController>(), nullptr);
    ASSERT_NE(p->GetComponent<FakePawn>(), nullptr);
    EXPECT_LT(p->GetComponent<FakePawn>()->order, p->GetComponent<FakeBehaviour>()->order);
    EXPECT_TRUE(h.log.Contains("tests.Unknown"));

    EXPECT_EQ(players->GetLocalPlayer<FakeBehaviour>(), p->GetComponent<FakeBehaviour>());
    // A raw pointer cannot tell whether its object still exists, so a Ref is tested after the
    // load.
    engine::Ref<engine::SceneObject> kept(p);
    players->Owner()->DontDestroyOnLoad();
    engine::SceneManager::LoadScene("Level-1-1");
    h.RunFrames(1);
    EXPECT_TRUE(kept);
}

TEST_F(PlayerAssetManagerTest, MissingTemplatesAreLoggedAndAnEmptyBaseNodeStandsIn) {
    engine::SceneObject* p = players->CreatePlayer("Boy", 9);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Name(), "Boy");
    EXPECT_EQ(p->GetTransform()->ChildCount(), 0);
    EXPECT_TRUE(h.log.Contains("warning: Not Find Resource \"Player/Boy\" In orvane.indiegame.PlayerAssetManager."));

    // The first CreatePlayer already used this template, so the cache must be emptied too or the
    // erased one could still be served.
    h.content.templates.erase("BaseNode");
    engine::Resources::ClearCache();
    engine::SceneObject* q = players->CreatePlayer("Girl", 9);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->GetTransform()->ChildCount(), 1);
    EXPECT_TRUE(h.log.Contains("warning: Not Find Resource \"BaseNode\" In orvane.indiegame.PlayerAssetManager."));
}

}  // namespace
