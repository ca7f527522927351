// Hiding areas: a static one hides whoever stands in it from an enemy's
// eyes; a dynamic one fades in and out and hides only while shown. Both
// keep enemies' paths out of them.
#include "controls/enemies/EnemiesHarness.h"
#include "support/FileText.h"

#include "controls/puzzles/HideArea_Control.h"
#include "controls/puzzles/PuzzleControlTypes.h"

#include "characters/FootEffectControl.h"
#include "characters/UnitHide.h"
#include "effects/EffectsTypes.h"

#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace enemies_test;

class HideAreaTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterEffectsTypes();
        RegisterPuzzleControlTypes();
        const char* content = std::getenv("QR_CONTENT");
        for (const char* t : {"HideArea", "DynamicHideArea"})
            h.AddTemplate(std::string("Interact/") + t,
                          testing_support::Slurp(std::string(content ? content : "content") + "/Resources/Interact/" +
                                                 t + ".json"));
        // The listener captures this fixture, so TearDown has to remove it; otherwise a later
        // trace would call into a destroyed object.
        logId = engine::EventTrace::AddListener([this](std::string_view kind, std::string_view detail) {
            if (kind == "log") logs.push_back(std::string(detail));
        });
        pb = h.Girl({0, 0, -6});
    }
    void TearDown() override { engine::EventTrace::RemoveListener(logId); }

    // AddEnemy serves here to place any item type, not only enemies. The second and third data
    // strings are blanked so that only the given data reaches the area.
    template <class C>
    C* Area(InteractItemType type, engine::Vector3 pos, std::string data = {}) {
        EnemiesHarness::Data d;
        d.simpleData = std::move(data);
        d.simpleData2 = d.simpleData3 = {};
        return h.AddEnemy<C>(type, pos, 0, d);
    }
    // Moving her does not by itself report that she entered or left a volume; the two frames give
    // the game time to notice.
    void StandAt(engine::Vector3 p) {
        pb->GetTransform()->SetPosition(p);
        h.RunFrames(2);
    }
    int Layer() const { return pb->Owner()->Layer(); }
    // A girl without a FootEffectControl reads as having her footsteps on.
    bool FootstepsOff() const {
        auto* foot = pb->Owner()->GetComponentInChildren<FootEffectControl>(true);
        return foot && foot->disableEffect;
    }
    int Count(const std::string& what) const {
        int n = 0;
        for (const auto& l : h.itemTrace)
            if (l.find(what) != std::string::npos) ++n;
        return n;
    }

    EnemiesHarness h;
    PlayerBehaviour* pb = nullptr;
    std::vector<std::string> logs;
    int logId = 0;
};

TEST_F(HideAreaTest, AnEnemyLookingStraightAtHerDoesNotSeeHerInAHidingArea) {
    Enemy_Control* enemy = h.AddEnemy<Enemy_Control>(InteractItemType::Enemy, {0, 0, 0});
    Area<HideArea_Control>(InteractItemType::HideArea, {0, 0, 3});
    // Positions set directly are pushed to the physics scene first, so that the enemy's sight test
    // works with where she stands now.
    auto seen = [&] {
        engine::Physics::SyncTransforms();
        return enemy->GetEyeTarget() == pb->GetTransform();
    };
    // Checked in the open first, so that a later miss can be put down to the area and not to the
    // enemy's range or facing.
    StandAt({0, 0, 2});
    ASSERT_TRUE(seen()) << "in the open, 2 ahead of it";
    StandAt({0, 0, 3});
    EXPECT_EQ(Layer(), LayerDefine::HideArea);
    EXPECT_TRUE(FootstepsOff());
    EXPECT_FALSE(seen()) << "inside the hiding area, straight ahead";
    EXPECT_EQ(Count("HideArea#? hid"), 1);
    // Past the far side of the area but still straight ahead of the enemy, so only leaving the
    // area can explain that she is seen again.
    StandAt({0, 0, 4.5f});
    EXPECT_EQ(Layer(), LayerDefine::LocalPlayer);
    EXPECT_FALSE(FootstepsOff());
    EXPECT_TRUE(seen());
    EXPECT_EQ(Count("HideArea#? unhid"), 1);
}

TEST_F(HideAreaTest, HidingAreasKeepEnemiesPathsOut) {
    auto* area = Area<HideArea_Control>(InteractItemType::HideArea, {0, 0, 0});
    ASSERT_TRUE(area->obstacle);
    h.RunFrames(1);
    engine::NavMeshObstacle* o = area->obstacle.Get();
    EXPECT_TRUE(o->carving);
    EXPECT_TRUE(o->IsCarved());
    EXPECT_EQ(o->size.x, 1.f) << "sized to the box collider";
    engine::NavMeshPath path;
    // The straight line between these points runs through the centre of the area. Unobstructed it
    // would have just two corners, the start and the end.
    engine::NavMesh::CalculatePath({-3, 0, 0}, {3, 0, 0}, engine::NavMesh::kAllAreas, path);
    EXPECT_GT(path.corners.size(), 2u) << "the way goes round the area";
    for (const auto& c : path.corners) EXPECT_FALSE(std::abs(c.x) < 0.5f && std::abs(c.z) < 0.5f);
}

// The areas are 1 wide and centred at 0 and 0.8, so they share x from 0.3 to 0.5. At 0.4 both hold
// her, at 1.2 only the second does, and her layer returns when the count of hiders falls to none.
TEST_F(HideAreaTest, OverlappingHidersExposeHerOnlyWhenSheLeavesTheLast) {
    Area<HideArea_Control>(InteractItemType::HideArea, {0, 0, 0});
    Area<HideArea_Control>(InteractItemType::HideArea, {0.8f, 0, 0});
    StandAt({0.4f, 0, 0});
    EXPECT_EQ(UnitHide::Count(pb, UnitHide::Kind::Layer), 2);
    StandAt({1.2f, 0, 0});
    EXPECT_EQ(Layer(), LayerDefine::HideArea) << "still in the second";
    StandAt({3, 0, 0});
    EXPECT_EQ(Layer(), LayerDefine::LocalPlayer);
}

TEST_F(HideAreaTest, ARecycledAreaLetsHerGo) {
    auto* area = Area<HideArea_Control>(InteractItemType::HideArea, {0, 0, 0});
    StandAt({0, 0, 0});
    ASSERT_EQ(Layer(), LayerDefine::HideArea);
    // No frame runs between this call and the checks, so End itself must release her without
    // waiting for a leave notice.
    area->End();
    EXPECT_EQ(Layer(), LayerDefine::LocalPlayer);
    EXPECT_FALSE(FootstepsOff());
}

TEST_F(HideAreaTest, AnAreaTakenAwayWithHerInsideLetsHerGo) {
    auto* area = Area<HideArea_Control>(InteractItemType::HideArea, {0, 0, 0});
    StandAt({0, 0, 0});
    ASSERT_EQ(Layer(), LayerDefine::HideArea);
    // Here End is not called; switching the object off has to be enough, within two frames.
    area->Owner()->SetActive(false);
    h.RunFrames(2);
    EXPECT_EQ(Layer(), LayerDefine::LocalPlayer) << "the leave notice of a deactivated volume";
    EXPECT_FALSE(area->Holds(pb));
}

// The cycle of "0,4,1,1": transparent; 1.0 after 1 s; 0.5 at 3 s (hidden);
// the fade to 0 starts at 7 s (exposed at once); 0 at 8 s; 0.5 at 10 s.
TEST_F(HideAreaTest, TheDynamicCycleHidesOnlyWhileShown) {
    auto* area = Area<DynamicHideArea_Control>(InteractItemType::DynamicHideArea, {0, 0, 0}, "0,4,1,1");
    ASSERT_TRUE(area);
    ASSERT_FALSE(area->matList.empty());
    EXPECT_EQ(area->beginTime, 0.f);
    EXPECT_EQ(area->stayTime, 4.f);
    auto alpha = [&] { return area->matList.front()->GetColor("_TintColor").a; };
    for (auto& m : area->matList) EXPECT_EQ(m->GetColor("_TintColor").a, 0.f) << "all start transparent";
    StandAt({0, 0, 0});  // before the first cycle she is hidden
    EXPECT_EQ(Layer(), LayerDefine::HideArea);
    // StandAt has already used two frames, so the start is moved back by 2/60 s to count from the
    // creation of the area.
    const double t0 = engine::Time::GameTime() - 2.0 / 60.0;
    // Runs whole frames until the given cycle time; the small margin keeps rounding in the summed
    // time from costing an extra frame.
    auto until = [&](double t) {
        while (engine::Time::GameTime() - t0 < t - 1e-6) h.RunFrames(1);
    };
    struct Phase {
        double at;
        float alpha;
        // 10 is the hiding layer and 9 her normal one. Hiding and alpha do not switch together: at
        // 9.5 s the area is fading in at 0.25 and she is still exposed until 10 s, while at 7.05 s
        // the fade out has barely begun and she is exposed already.
        int layer;
    } phases[] = {
        {1.0, 1.0f, 10}, {2.0, 1.0f, 10}, {2.5, 0.75f, 10}, {3.05, 0.5f, 10}, {6.9, 0.5f, 10},
        {7.05, 0.45f, 9}, {8.05, 0.f, 9}, {9.5, 0.25f, 9}, {10.05, 0.5f, 10}, {13.95, 0.5f, 10}, {14.05, 0.475f, 9}, {15.05, 0.f, 9},
    };
    for (const Phase& p : phases) {
        until(p.at);
        EXPECT_NEAR(alpha(), p.alpha, 0.04f) << "at " << p.at << " s";
        EXPECT_EQ(Layer(), p.layer) << "at " << p.at << " s";
        EXPECT_EQ(area->isShowing, p.layer == 10) << "at " << p.at << " s";
        // The alpha is read from the first material only, so this checks that the others follow
        // it.
        for (auto& m : area->matList) EXPECT_NEAR(m->GetColor("_TintColor").a, alpha(), 1e-4f) << "in step";
    }
    EXPECT_GE(Count(" gone"), 2);
    EXPECT_GE(Count(" shown"), 2);
}

TEST_F(HideAreaTest, EnteringWhileGoneExposesHerUntilTheAreaReturns) {
    auto* area = Area<DynamicHideArea_Control>(InteractItemType::DynamicHideArea, {0, 0, 0}, "0,1,2,0.5");
    // Shown at 0.5 + 2 + 0.5 = 3 s, gone from 4 s, shown again at 4 + 0.5 + 2 + 0.5 = 7 s.
    h.Seconds(4.5f);
    ASSERT_FALSE(area->isShowing);
    // She enters half a second after the area went, so entering must register her without hiding
    // her. That record is what lets the area hide her later, when it returns with her still
    // inside.
    StandAt({0, 0, 0});
    EXPECT_EQ(Layer(), LayerDefine::LocalPlayer) << "an area that is gone hides no one";
    EXPECT_FALSE(FootstepsOff());
    EXPECT_FALSE(area->obstacle->Enabled()) << "exposed with her inside: no obstacle";
    // Brings the clock just past 7 s, when the area is shown again.
    h.Seconds(2.6f);
    EXPECT_TRUE(area->isShowing);
    EXPECT_EQ(Layer(), LayerDefine::HideArea) << "hidden without leaving";
    EXPECT_TRUE(area->obstacle->Enabled());
    StandAt({0, 0, 3});
    EXPECT_EQ(Layer(), LayerDefine::LocalPlayer);
    EXPECT_FALSE(area->ub_last);
    area->End();
    EXPECT_EQ(area->matList.front()->GetColor("_TintColor").a, 0.f);
}

TEST_F(HideAreaTest, LeavingWhileGoneDoesNotLoseTheObstacle) {
    auto* area = Area<DynamicHideArea_Control>(InteractItemType::DynamicHideArea, {0, 0, 0}, "0,1,2,0.5");
    h.Seconds(4.5f);
    StandAt({0, 0, 0});
    ASSERT_FALSE(area->obstacle->Enabled());
    // She goes before the area is back, so its return has to enable the obstacle with nobody
    // inside.
    StandAt({0, 0, 3});
    h.Seconds(2.6f);
    EXPECT_TRUE(area->obstacle->Enabled()) << "back with the area";
}

// Each timing falls back by itself. In "x,4,1" the unreadable first value and the absent fourth
// become 0 while 4 and 1 are kept, and spaces around a number are accepted.
TEST_F(HideAreaTest, TimingsThatDoNotParseCountAsZero) {
    struct Case {
        const char* data;
        float begin, stay, hide, anim;
        bool logged;
    } cases[] = {
        {"2, 3.5 ,1,0.25", 2, 3.5f, 1, 0.25f, false},
        {"x,4,1", 0, 4, 1, 0, true},
        {"", 0, 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that an error from an earlier area is not counted for this
        // one.
        logs.clear();
        auto* area = Area<DynamicHideArea_Control>(InteractItemType::DynamicHideArea, {5, 0, 5}, c.data);
        ASSERT_TRUE(area);
        EXPECT_EQ(area->beginTime, c.begin) << c.data;
        EXPECT_EQ(area->stayTime, c.stay) << c.data;
        EXPECT_EQ(area->hideTime, c.hide) << c.data;
        EXPECT_EQ(area->animTime, c.anim) << c.data;
        bool logged = false;
        for (const auto& l : logs) logged |= l.find("error: DynamicHideArea#") == 0 && l.find("simpleData") != std::string::npos;
        EXPECT_EQ(logged, c.logged) << c.data;
        h.RunFrames(10);  // an all-zero cycle steps a frame at a time, no hang
        area->End();
    }
}

TEST_F(HideAreaTest, ADynamicAreaInsideAStaticOneNeverExposesHer) {
    Area<HideArea_Control>(InteractItemType::HideArea, {0, 0, 0});
    auto* area = Area<DynamicHideArea_Control>(InteractItemType::DynamicHideArea, {0, 0, 0}, "0,0.5,1,0.2");
    StandAt({0, 0, 0});
    // With these timings the area is shown at 1.4 s, gone from 1.9 s and due back at 3.3 s, so 2.5
    // s falls where only the static area can be hiding her.
    h.Seconds(2.5f);
    ASSERT_FALSE(area->isShowing);
    EXPECT_EQ(Layer(), LayerDefine::HideArea) << "the static area still holds her";
}

}  // namespace
