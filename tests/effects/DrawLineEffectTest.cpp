// The line-drawing camera effect of chapter 5: surface points on the girl
// and on the level's lined item kinds, and lines only between points near
// her that are more than 2 units apart.
#include "levelmaker/ItemsHarness.h"

#include "effects/DrawLineEffect.h"
#include "effects/EffectsTypes.h"

#include "framework/GlobalEvent.h"
#include "game/GameSetting.h"
#include "game/RuntimeGlobalValue_C.h"
#include "levelmaker/ScenceInteractObjectManager.h"

#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"

#include <gtest/gtest.h>

#include <set>

#include "game/PlayerSettings.h"

namespace {

using orvane::indiegame::DrawLineEffect;
using orvane::indiegame::GameSetting;
using pellum::common::RuntimeGlobalValue_C;

// Runs the effect on a null renderer against a small level, so its point lists can be read without
// drawing. The girl stands at the origin and items come from templates with a 1 by 2 by 1 box. A
// test first builds the level and runs frames until its items exist, then adds the effect and runs
// more frames for its first placing of points. The settings and the girl's reference are global,
// so they are set before each test and cleared after it.
class DrawLineEffectTest : public ::testing::Test {
protected:
    void SetUp() override {
        orvane::indiegame::RegisterEffectsTypes();
        render = engine::RenderSystem::CreateNull(320, 240);
        h.engine.AddSystem(render.get());
        const char* boxed = R"({"name":"%s","components":[{"type":"engine.BoxCollider","size":[1,2,1]}]})";
        for (const char* type : {"Eye", "Wall"}) {
            // The filled-in JSON is well under 256 characters for these short names. snprintf cuts
            // off longer text, which would leave broken JSON, so the buffer has to grow with the
            // template.
            char json[256];
            std::snprintf(json, sizeof json, boxed, type);
            h.AddTemplate(std::string("Interact/") + type, json);
        }
        h.InitItemPool();
        // Half a unit to each side of the owner's centre; the bounds checks on x and z below rest
        // on this value.
        GameSetting::Instance().drawLineRadius = 0.5f;
        GameSetting::Instance().drawLineInterval = 1;

        player = engine::SceneObject::Create("Girl");
        player->AddComponent<engine::BoxCollider>()->size = {1, 2, 1};
        RuntimeGlobalValue_C::CharacterBaseNodeObj = player;
    }
    void TearDown() override {
        RuntimeGlobalValue_C::CharacterBaseNodeObj.Reset();
        GameSetting::Instance().drawLineRadius = 0;
        GameSetting::Instance().drawLineInterval = 0;
        // The engine holds only a raw pointer to the renderer. Members are destroyed in reverse
        // order, so render goes before h, and the engine would be left with a dangling pointer if
        // it were not removed here.
        h.engine.RemoveSystem(render.get());
    }
    // Sends the level name through the same event the game uses. The items are not ready on
    // return, so callers run three frames before they look for them.
    void BuildLevel(const std::string& list) {
        h.WriteLevel("Level-5-1", list);
        pellum::levelmaker::ScenceInteractObjectManager::Instance();  // listens from its creation
        pellum::common::GlobalEvent::Instance().Notify("LoadInteractObjects", std::any(std::string("Level-5-1")));
    }
    DrawLineEffect* AddEffect() {
        auto* cam = engine::SceneObject::Create("Main3DCamera");
        cam->AddComponent<engine::Camera>();
        return cam->AddComponent<DrawLineEffect>();
    }
    static int Surfaces(engine::SceneObject* o) {
        int n = 0;
        // rfind with position 0 can match only at the start of the name, so this is a prefix test;
        // each match adds 1 to the count.
        for (engine::Transform* c : o->GetTransform()->Children()) n += c->Owner()->Name().rfind("surface", 0) == 0;
        return n;
    }

    items_test::ItemsHarness h;
    std::unique_ptr<engine::RenderSystem> render;
    engine::SceneObject* player = nullptr;
};

// The girl and the eye get five points each, which makes the ten in surfaceList, and the wall gets
// none. Points are children of the object they lie on, so each can be compared with its parent's
// position.
TEST_F(DrawLineEffectTest, SurfacePointsSitInsideTheNarrowedBoundsOfTheGirlAndLinedItems) {
    BuildLevel("[" + items_test::Record("Eye", "near", 6, 0) + "," + items_test::Record("Wall", "wall", 0, 6) + "]");
    h.RunFrames(3);  // both items built
    DrawLineEffect* fx = AddEffect();
    h.RunFrames(3);  // start, one frame's wait, the first placing

    auto* manager = pellum::levelmaker::ScenceInteractObjectManager::Instance();
    engine::SceneObject* eye = manager->GetItemsByType({pellum::levelmaker::InteractItemType::Eye})[0]->Owner();
    engine::SceneObject* wall = manager->GetItemsByType({pellum::levelmaker::InteractItemType::Wall})[0]->Owner();
    EXPECT_EQ(Surfaces(player), 5);
    EXPECT_EQ(Surfaces(eye), 5);
    EXPECT_EQ(Surfaces(wall), 0) << "walls are not among the lined kinds";
    ASSERT_EQ(fx->surfaceList.size(), 10u);
    for (const auto& s : fx->surfaceList) {
        engine::Vector3 p = s->Position();
        engine::Vector3 owner = s->Parent()->Position();
        EXPECT_LE(std::abs(p.x - owner.x), 0.5f) << "x extent is drawLineRadius";
        EXPECT_LE(std::abs(p.z - owner.z), 0.5f) << "z extent is drawLineRadius";
        // The box is 2 high, so a point may lie at most 1 above or below the centre.
        EXPECT_LE(std::abs(p.y - owner.y), 1.0f) << "y keeps the collider's height";
    }

    // 130 frames are about 2.17 s.
    h.RunFrames(130);  // past the second placing, 2 s later
    EXPECT_EQ(Surfaces(player), 5) << "placing again moves the points, it does not add more";
    EXPECT_EQ(fx->surfaceList.size(), 10u);
    EXPECT_TRUE(fx->lineMaterial && fx->lineMaterial->dontSave);
}

// The near eye stands at x 6 and the far one at x 40. Points are placed on both, 3 * 5 = 15 with
// the girl's, but only the ten within 20 units of her may be used for lines.
TEST_F(DrawLineEffectTest, LinesJoinOnlyPointsNearTheGirlThatAreMoreThanTwoUnitsApart) {
    BuildLevel("[" + items_test::Record("Eye", "near", 6, 0) + "," + items_test::Record("Eye", "far", 40, 0) + "]");
    h.RunFrames(3);
    DrawLineEffect* fx = AddEffect();
    h.RunFrames(3);
    ASSERT_EQ(fx->surfaceList.size(), 15u);

    int lines = 0;
    for (int frame = 0; frame < 60; ++frame) {
        h.RunFrames(1);
        EXPECT_EQ(fx->usedIndexes.size(), 10u) << "the far eye's points are more than 20 units away";
        // Every two entries are the ends of one line, so an odd size would mean half a line.
        ASSERT_EQ(fx->points.size() % 2, 0u);
        for (size_t i = 0; i < fx->points.size(); i += 2) {
            EXPECT_GT(engine::Vector3::Distance(fx->points[i], fx->points[i + 1]), 2.f);
            // The far eye's points start at x 39.5, so any line end beyond 20 could only come from
            // there.
            EXPECT_LT(fx->points[i].x, 20.f);
            EXPECT_LT(fx->points[i + 1].x, 20.f);
        }
        // Summed over 60 frames because a single frame may give no line at all. Between the girl
        // and the near eye the gap in x is at least 6 - 0.5 - 0.5 = 5, so a pair across them
        // passes the 2 unit rule.
        lines += static_cast<int>(fx->points.size() / 2);
    }
    EXPECT_GT(lines, 0) << "the girl and the near eye are 6 units apart, so pairs between them make lines";
}

// Clearing the reference after SetUp leaves her object in the scene but hides it from the effect.
// Ten frames must then pass with no surface counted and no point stored.
TEST_F(DrawLineEffectTest, WithoutTheGirlNothingIsCountedOrDrawn) {
    RuntimeGlobalValue_C::CharacterBaseNodeObj.Reset();
    DrawLineEffect* fx = AddEffect();
    h.RunFrames(10);
    EXPECT_EQ(fx->count, 0);
    EXPECT_TRUE(fx->points.empty());
}

}  // namespace

namespace {

// Reduced motion: the lines hold still while the same surfaces are near,
// and are picked again when she comes near other ones.
TEST_F(DrawLineEffectTest, WithReducedMotionTheLinesHoldStillUntilOtherSurfacesComeNear) {
    // The player settings are global, so they are reset before the change here and again at the
    // end.
    orvane::indiegame::PlayerSettings::ResetForTests();
    orvane::indiegame::PlayerSettings::Current().reducedMotion = true;
    BuildLevel("[" + items_test::Record("Eye", "near", 6, 0) + "," + items_test::Record("Eye", "far", 40, 0) + "]");
    h.RunFrames(3);
    DrawLineEffect* fx = AddEffect();
    h.RunFrames(3);
    std::vector<engine::Vector3> first;
    // Waits for the first frame that gives lines, for at most 60 frames; an empty list would make
    // the comparison below meaningless.
    for (int frame = 0; frame < 60 && first.empty(); ++frame) {
        h.RunFrames(1);
        first = fx->points;
    }
    ASSERT_FALSE(first.empty());
    for (int frame = 0; frame < 60; ++frame) {
        h.RunFrames(1);
        ASSERT_EQ(fx->points, first) << "frame " << frame << ": the lines moved";
    }
    // From x 30 the far eye is 10 units away and the near one 24, so the set of surfaces within 20
    // units changes and the lines must be picked again.
    player->GetTransform()->SetPosition({30, 0, 0});  // now the far eye is near, the start is not
    h.RunFrames(2);
    EXPECT_NE(fx->points, first);
    orvane::indiegame::PlayerSettings::ResetForTests();
}

}  // namespace
