// A character's model swap and cloning.
#include "CharactersHarness.h"

#include "characters/FootEffect.h"

#include "engine/animation/Animation.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

using namespace orvane::indiegame;

namespace {

// The player comes from the harness and starts with a model child named "Girl". The "Boy" template
// is what ChangeModel loads under the "Player/" prefix.
class UnitBehaviourTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Position and scale differ from the neutral values on purpose of the check: a swapped-in
        // model must end at local zero and scale one, which an untouched template would fail.
        h.AddTemplate("Player/Boy", R"({"name":"Boy","position":[1,2,3],"scale":[2,2,2],
            "components":[{"type":"engine.Animation","clips":[{"name":"Idel","length":1}]}],"children":[{"name":"Hand"}]})");
        h.AddStartPoint({0, 0, 0}, 0, "1");
        pb = h.CreatePlayer();
        h.RunFrames(2);
    }
    characters_test::CharactersHarness h;
    PlayerBehaviour* pb = nullptr;
};

TEST_F(UnitBehaviourTest, ChangingTheModelReplacesItAndRebindsTheAnimations) {
    // A Ref turns false once its object is destroyed, so it can be tested after the swap, where a
    // raw pointer would dangle.
    engine::Ref<engine::SceneObject> girl(pb->GetTransform()->Find("Girl")->Owner());
    pb->ChangeModel("Boy");
    EXPECT_FALSE(girl) << "the old model goes at once";
    engine::Transform* boy = pb->GetTransform()->Find("Boy");
    ASSERT_NE(boy, nullptr);
    EXPECT_EQ(boy->LocalPosition(), engine::Vector3(0, 0, 0));
    EXPECT_EQ(boy->LocalScale(), engine::Vector3(1, 1, 1));
    // Checked on a nested child, so the layer has to reach the model's descendants and not just
    // its root.
    EXPECT_EQ(boy->Find("Hand")->Owner()->Layer(), 9) << "the player's layer";
    EXPECT_EQ(pb->AnimStats->_animation.Get(), boy->Owner()->GetComponent<engine::Animation>());
}

TEST_F(UnitBehaviourTest, AMissingModelLeavesHerWithoutOne) {
    pb->ChangeModel("Nobody");
    EXPECT_TRUE(h.log.Contains("warning: Not Find Resource \"Player/Nobody\""));
    EXPECT_EQ(pb->AnimStats->_animation.Get(), nullptr);
    // Nothing is asserted here: the test passes if the call returns although there is no animation
    // to play.
    pb->AnimStats->CrossAnimation("Idel", engine::WrapMode::Loop, 0, 0, 1);  // guarded
}

TEST_F(UnitBehaviourTest, CloneAddsTheNamedClassAndReturnsItOnlyWhenItIsABehaviour) {
    BaseBehaviour* enemy = pb->Clone("orvane.indiegame.EnemyBehaviour");
    ASSERT_NE(enemy, nullptr);
    EXPECT_NE(dynamic_cast<EnemyBehaviour*>(enemy), nullptr);
    // The new behaviour needs an ID of its own, or the two could not be told apart.
    EXPECT_NE(enemy->ID(), pb->ID());
    // FootEffect is not a BaseBehaviour, so the result is null even though the component was
    // added. A null result does not mean that nothing changed.
    EXPECT_EQ(pb->Clone("orvane.indiegame.FootEffect"), nullptr);
    EXPECT_NE(pb->GetComponent<FootEffect>(), nullptr) << "the added component stays";
}

}  // namespace
