// Colour levels in the save store: the colour shown per level, the level-up
// with its clamp, the enemy gone at level 5, damaged values; and the
// invisible enemy's fades.
#include "EnemiesHarness.h"

#include "controls/enemies/EnemyLevelPips.h"
#include "framework/Helper.h"
#include "game/PlayerSettings.h"
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

namespace {

using namespace enemies_test;

// Finds the body by its child name, so the enemy's template must have that child; the lookup
// result is used directly.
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
    // stored is the value put in the save table, or nothing for an enemy without a saved level;
    // shown is the colour on arrival; afterMeal is the level saved by one ColorLevelUp. For
    // example 2.0 shows enemyColor2 and is saved as 3, while 9 counts as gone and comes back as 5.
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
        // n has already been raised, so the row runs from x = -6 to 8 in steps of 2. Each enemy
        // has an id of its own and with it a key of its own in the table.
        auto* e = h.AddEnemy<Enemy_Control>(InteractItemType::Enemy, {float(n) * 2 - 8, 0, 6}, 0, EnemiesHarness::WithId(id));
        ASSERT_TRUE(e);
        EXPECT_EQ(e->Owner()->ActiveSelf(), c.present) << id;
        // A gone enemy is built but not started: its controller exists, its object is inactive and
        // its state stays None.
        EXPECT_EQ(e->state, c.present ? ChaseEnemyState::Searching : ChaseEnemyState::None) << id;
        if (c.present) {
            EXPECT_EQ(engine::Color32::FromColor(Body(e)->GetColor("_Color")), c.shown) << id;
        }
        // Called for the absent ones too, to show that the level stops at 5.
        e->enemyColorControl->ColorLevelUp(id);
        // Find can be dereferenced even where nothing was stored, because the level-up has just
        // written the key.
        EXPECT_EQ(EnemyColorCtr::ParseLevel(*Table().Find("ECL_" + id)), c.afterMeal) << id;
        if (c.present) {
            EXPECT_EQ(engine::Color32::FromColor(Body(e)->GetColor("_Color")), c.shown)
                << id << ": the colour changes on the next attempt only";
        }
    }
}

// The colour-blind aid counts the level in pips over a visible enemy's
// head, following the option mid-level; an invisible enemy shows none.
TEST_F(EnemyColorTest, WithTheColourAidTheLevelShowsAsThatManyPips) {
    // The settings are shared between tests, so they are reset here and again at the end.
    PlayerSettings::ResetForTests();
    std::vector<std::pair<Enemy_Control*, int>> enemies;
    for (int level = 1; level <= 4; ++level) {
        const std::string id = "p" + std::to_string(level);
        Table().Set("ECL_" + id, engine::JsonValue(level));
        enemies.push_back({h.AddEnemy<Enemy_Control>(InteractItemType::Enemy, {float(level) * 2 - 6, 0, 6}, 0,
                                                     EnemiesHarness::WithId(id)),
                           level});
    }
    // It has a level to show, so the missing pips below are due to its kind and not to an empty
    // save.
    Table().Set("ECL_i", engine::JsonValue(3));
    auto* invisible = h.AddEnemy<Enemy_Invisible_Control>(InteractItemType::Enemy_Invisible, {4, 0, 6}, 0,
                                                          EnemiesHarness::WithId("i"));
    ASSERT_TRUE(invisible);
    h.RunFrames(2);
    for (auto [e, level] : enemies) {
        auto* pips = e->Owner()->GetComponent<EnemyLevelPips>();
        ASSERT_TRUE(pips) << level;
        EXPECT_EQ(pips->Level(), level);
        EXPECT_EQ(pips->Shown(), 0) << "off by default";
    }
    PlayerSettings::Current().colourBlindAid = true;
    h.RunFrames(1);
    for (auto [e, level] : enemies) {
        auto* pips = e->Owner()->GetComponent<EnemyLevelPips>();
        EXPECT_EQ(pips->Shown(), level);
        // Shown is what the component reports; this counts the pip objects that are really active.
        // Each of the kMaxPips objects must exist, including those switched off.
        int active = 0;
        for (int i = 1; i <= EnemyLevelPips::kMaxPips; ++i) {
            engine::Transform* pip = pellum::common::Helper::FindChildByName(e->GetTransform(), "Pip" + std::to_string(i));
            ASSERT_TRUE(pip);
            active += pip->Owner()->ActiveInHierarchy();
        }
        EXPECT_EQ(active, level) << "pips drawn";
    }
    EXPECT_FALSE(invisible->Owner()->GetComponent<EnemyLevelPips>()) << "an invisible enemy stays unseen";
    PlayerSettings::Current().colourBlindAid = false;
    h.RunFrames(1);
    for (auto [e, level] : enemies) EXPECT_EQ(e->Owner()->GetComponent<EnemyLevelPips>()->Shown(), 0);
    PlayerSettings::ResetForTests();
}

TEST_F(EnemyColorTest, FourMealsStepThroughTheFourColoursAndTheFifthAttemptHasNoEnemy) {
    const GameSetting& s = GameSetting::Instance();
    const engine::Color32 colours[] = {s.enemyColor1, s.enemyColor2, s.enemyColor3, s.enemyColor4};
    for (int attempt = 0; attempt < 5; ++attempt) {
        // The id is the same on each attempt, so the level saved by one meal is what the next
        // enemy reads: 1, 2, 3, 4 and at last 5, which removes it.
        auto* e = h.AddEnemy<Enemy_Control>(InteractItemType::Enemy, {0, 0, 0}, 0, EnemiesHarness::WithId("glutton"));
        if (attempt == 4) {
            EXPECT_FALSE(e->Owner()->ActiveSelf()) << "gone from the level";
            break;
        }
        EXPECT_EQ(engine::Color32::FromColor(Body(e)->GetColor("_Color")), colours[attempt]) << attempt;
        e->enemyColorControl->ColorLevelUp("glutton");
        e->End();
        // Clears the objects but not the save table, which is what carries the level over.
        ScenceInteractObjectManager::Instance()->Clear();
        h.RunFrames(1);
    }
    // Exactly five lines: the level-up itself writes none here, the enemy's arrival does.
    EXPECT_EQ(h.itemTrace, (std::vector<std::string>{"Enemy#? colour 1", "Enemy#? colour 2", "Enemy#? colour 3",
                                                     "Enemy#? colour 4", "Enemy#? gone"}));
}

TEST_F(EnemyColorTest, ADamagedStoredLevelIsLoggedAndTheEnemyKeepsItsColourAndStays) {
    // Being text is not the damage: "3" is read as a level in the cases above, "lots" cannot be.
    Table().Set("ECL_d", engine::JsonValue("lots"));
    auto* e = h.AddEnemy<Enemy_Control>(InteractItemType::Enemy, {0, 0, 0}, 0, EnemiesHarness::WithId("d"));
    EXPECT_TRUE(e->Owner()->ActiveSelf());
    EXPECT_EQ(e->state, ChaseEnemyState::Searching);
    EXPECT_TRUE(h.log.Contains("ECL_d: the stored colour level"));
    // The template's 0.5 becomes 0.5 * 255 = 127.5, rounded to 128.
    EXPECT_EQ(engine::Color32::FromColor(Body(e)->GetColor("_Color")), engine::Color32(128, 128, 128, 255));
    e->enemyColorControl->ColorLevelUp("d");
    EXPECT_EQ(Table().Find("ECL_d")->AsString(), "lots") << "left as it was";
}

TEST_F(EnemyColorTest, EnemiesHaveTheirOwnMaterials) {
    // Both enemies come from one template. Level 4 gives (250, 20, 20) and the unsaved one (10,
    // 10, 10); with a shared material they would show the same colour.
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
    // Hidden means both: the factor at 0 and the renderers off.
    EXPECT_FLOAT_EQ(body->GetFloat("_Fresnel_Mul"), 0);
    EXPECT_TRUE(allEnabled(false));
    e->SetVisible(true, 1);
    h.RunFrames(2);
    EXPECT_TRUE(allEnabled(true)) << "switched on as the fade starts";
    h.Seconds(1.1f);
    EXPECT_FLOAT_EQ(body->GetFloat("_Fresnel_Mul"), 1);
    e->SetVisible(false, 1);
    // Halfway through the one-second hide; switching off must wait for its end.
    h.Seconds(0.5f);
    EXPECT_TRUE(allEnabled(true)) << "still fading out";
    e->SetVisible(true, 1);  // shown again before the hide completed
    // The old hide would have ended 0.5 seconds into this wait. The 1.2 seconds cover both that
    // moment and the end of the new fade, so a leftover switch-off would show.
    h.Seconds(1.2f);
    EXPECT_TRUE(allEnabled(true)) << "the old hide does not switch them off";
    EXPECT_FLOAT_EQ(body->GetFloat("_Fresnel_Mul"), 1);
}

TEST_F(EnemyColorTest, AMissingBodyIsLoggedAndTheEnemyStillWatches) {
    // The swap takes effect because the pool is filled by the first AddEnemy, which comes after
    // it. The new template has no children, so there is no renderer to colour or fade.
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
