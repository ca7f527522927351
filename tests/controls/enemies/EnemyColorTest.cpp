// Colour levels in the save store: the colour shown per level, the level-up
// with its clamp, the enemy gone at level 5, damaged values; and the
// invisible enemy's fades.
#include "EnemiesHarness.h"

#include "framework/Helper.h"
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

namespace {

using namespace enemies_test;

std::shared_ptr<engine::Material> Body(engine::Component* enemy) {
    engine::Transform* t = pellum::common::Helper::FindChildByName(enemy->GetTransform(), "Xiaoguai_jichu");
    return t->Owner()->GetComponent<engine::Renderer>()->GetMaterial();
}

class EnemyColorTest : public ::testing::Test {
protected:
    SaveTable& Table() { return *SaveDataHelper::GetTable("Level-9-9"); }
    EnemiesHarness h;
};

TEST_F(EnemyColorTest, StoredLevelsShowTheirColourAndRiseByOneUpToFive) {
    const GameSetting& s = GameSetting::Instance();
    struct Case {
        std::optional<engine::JsonValue> stored;
        bool present;
        engine::Color32 shown;
        int afterMeal;
    };
    const Case cases[] = {
        {std::nullopt, true, s.enemyColor1, 2},
        {engine::JsonValue(1), true, s.enemyColor1, 2},
        {engine::JsonValue(2.0), true, s.enemyColor2, 3},  // read back as a JSON float
        {engine::JsonValue("3"), true, s.enemyColor3, 4},
        {engine::JsonValue(4), true, s.enemyColor4, 5},
        {engine::JsonValue(5), false, {}, 5},
        {engine::JsonValue(9), false, {}, 5},
        {engine::JsonValue(0), true, {128, 128, 128, 255}, 1},  // no colour for 0: the template's stays
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string id = "c" + std::to_string(n++);
        if (c.stored) Table().Set("ECL_" + id, *c.stored);
        auto* e = h.AddEnemy<Enemy_Control>(InteractItemType::Enemy, {float(n) * 2 - 8, 0, 6}, 0, EnemiesHarness::WithId(id));
        ASSERT_TRUE(e);
        EXPECT_EQ(e->Owner()->ActiveSelf(), c.present) << id;
        EXPECT_EQ(e->state, c.present ? ChaseEnemyState::Searching : ChaseEnemyState::None) << id;
        if (c.present) {
            EXPECT_EQ(engine::Color32::FromColor(Body(e)->GetColor("_Color")), c.shown) << id;
        }
        e->enemyColorControl->ColorLevelUp(id);
        EXPECT_EQ(EnemyColorCtr::ParseLevel(*Table().Find("ECL_" + id)), c.afterMeal) << id;
        if (c.present) {
            EXPECT_EQ(engine::Color32::FromColor(Body(e)->GetColor("_Color")), c.shown)
                << id << ": the colour changes on the next attempt only";
        }
    }
}

TEST_F(EnemyColorTest, FourMealsStepThroughTheFourColoursAndTheFifthAttemptHasNoEnemy) {
    const GameSetting& s = GameSetting::Instance();
    const engine::Color32 colours[] = {s.enemyColor1, s.enemyColor2, s.enemyColor3, s.enemyColor4};
    for (int attempt = 0; attempt < 5; ++attempt) {
        auto* e = h.AddEnemy<Enemy_Control>(InteractItemType::Enemy, {0, 0, 0}, 0, EnemiesHarness::WithId("glutton"));
        if (attempt == 4) {
            EXPECT_FALSE(e->Owner()->ActiveSelf()) << "gone from the level";
            break;
        }
        EXPECT_EQ(engine::Color32::FromColor(Body(e)->GetColor("_Color")), colours[attempt]) << attempt;
        e->enemyColorControl->ColorLevelUp("glutton");
        e->End();
        ScenceInteractObjectManager::Instance()->Clear();
        h.RunFrames(1);
    }
    EXPECT_EQ(h.itemTrace, (std::vector<std::string>{"Enemy#? colour 1", "Enemy#? colour 2", "Enemy#? colour 3",
                                                     "Enemy#? colour 4", "Enemy#? gone"}));
}

TEST_F(EnemyColorTest, ADamagedStoredLevelIsLoggedAndTheEnemyKeepsItsColourAndStays) {
    Table().Set("ECL_d", engine::JsonValue("lots"));
    auto* e = h.AddEnemy<Enemy_Control>(InteractItemType::Enemy, {0, 0, 0}, 0, EnemiesHarness::WithId("d"));
    EXPECT_TRUE(e->Owner()->ActiveSelf());
    EXPECT_EQ(e->state, ChaseEnemyState::Searching);
    EXPECT_TRUE(h.log.Contains("ECL_d: the stored colour level"));
    EXPECT_EQ(engine::Color32::FromColor(Body(e)->GetColor("_Color")), engine::Color32(128, 128, 128, 255));
    e->enemyColorControl->ColorLevelUp("d");
    EXPECT_EQ(Table().Find("ECL_d")->AsString(), "lots") << "left as it was";
}

TEST_F(EnemyColorTest, EnemiesHaveTheirOwnMaterials) {
    Table().Set("ECL_red", engine::JsonValue(4));
    auto* a = h.AddEnemy<Enemy_Control>(InteractItemType::Enemy, {-2, 0, 0}, 0, EnemiesHarness::WithId("red"));
    auto* b = h.AddEnemy<Enemy_Control>(InteractItemType::Enemy, {2, 0, 0}, 0, EnemiesHarness::WithId("plain"));
    EXPECT_NE(Body(a)->GetColor("_Color"), Body(b)->GetColor("_Color"));
}

TEST_F(EnemyColorTest, TheInvisibleEnemyStartsHiddenAndFadesInAndOut) {
    auto* e = h.AddEnemy<Enemy_Invisible_Control>(InteractItemType::Enemy_Invisible, {0, 0, 0}, 0, EnemiesHarness::WithId("ghost"));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Id, "ghost");
    auto body = Body(e);
    std::vector<engine::SkinnedMeshRenderer*> meshes;
    e->Owner()->GetComponentsInChildren<engine::SkinnedMeshRenderer>(meshes, true);
    auto allEnabled = [&](bool b) {
        for (auto* m : meshes)
            if (m->Enabled() != b) return false;
        return true;
    };
    EXPECT_FLOAT_EQ(body->GetFloat("_Fresnel_Mul"), 0);
    EXPECT_TRUE(allEnabled(false));
    e->SetVisible(true, 1);
    h.RunFrames(2);
    EXPECT_TRUE(allEnabled(true)) << "switched on as the fade starts";
    h.Seconds(1.1f);
    EXPECT_FLOAT_EQ(body->GetFloat("_Fresnel_Mul"), 1);
    e->SetVisible(false, 1);
    h.Seconds(0.5f);
    EXPECT_TRUE(allEnabled(true)) << "still fading out";
    e->SetVisible(true, 1);  // shown again before the hide completed
    h.Seconds(1.2f);
    EXPECT_TRUE(allEnabled(true)) << "the old hide does not switch them off";
    EXPECT_FLOAT_EQ(body->GetFloat("_Fresnel_Mul"), 1);
}

TEST_F(EnemyColorTest, AMissingBodyIsLoggedAndTheEnemyStillWatches) {
    h.AddTemplate("Interact/Enemy", R"({"name":"Enemy","components":[
        {"type":"engine.BoxCollider","center":[0,0.5,0],"size":[0.6,1,0.6],"isTrigger":true}]})");
    auto* e = h.AddEnemy<Enemy_Control>(InteractItemType::Enemy, {0, 0, 0});
    ASSERT_TRUE(e);
    EXPECT_TRUE(h.log.Contains("Xiaoguai_jichu: the template has no body renderer"));
    EXPECT_EQ(e->state, ChaseEnemyState::Searching);
    e->ChangeState(ChaseEnemyState::Die, nullptr);
    EXPECT_FALSE(e->Owner()->ActiveSelf()) << "nothing to fade: gone at once";
}

}  // namespace
