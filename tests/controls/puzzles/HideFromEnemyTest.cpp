// A real enemy's eyes against the puzzle hiders: a bright NoLine box and a
// borderless wall hide her; out of them she is seen again.
#include "controls/enemies/EnemiesHarness.h"
#include "support/FileText.h"

#include "controls/puzzles/ColorBox_Control.h"
#include "controls/puzzles/PuzzleControlTypes.h"
#include "controls/puzzles/Wall_Control.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace enemies_test;

// One scene is used for both hiders, so the order matters: she is seen in the open, then hidden by
// the box, then the box is switched off before the wall goes up at the same spot. Were the box
// still active, her changed layer could hide her and the wall would prove nothing.
TEST(HideFromEnemy, ABrightBoxAndABorderlessWallHideHerFromAnEnemysEyes) {
    EnemiesHarness h;
    RegisterPuzzleControlTypes();
    const char* content = std::getenv("QR_CONTENT");
    for (const char* t : {"ColorBox", "NoBorderWall"})
        h.AddTemplate(std::string("Interact/") + t,
                      testing_support::Slurp(std::string(content ? content : "content") + "/Resources/Interact/" + t + ".json"));
    auto& s = GameSetting::Instance();
    // The threshold is set to 200 per channel, and the box added below is 230 in all three, so it
    // counts as bright.
    s.colorBoxHide_R = s.colorBoxHide_G = s.colorBoxHide_B = 200;
    auto addItem = [&](InteractItemType type, engine::Vector3 pos, std::string d1, std::string d2, std::string d3) {
        auto item = std::make_shared<InteractItem>();
        item->type = type;
        item->position = pos;
        item->scale = {1, 1, 1};
        item->simpleData = std::move(d1);
        item->simpleData2 = std::move(d2);
        item->simpleData3 = std::move(d3);
        ScenceInteractObjectManager::Instance()->AddObject(item);
    };
    PlayerBehaviour* pb = h.Girl({0, 0, 3});
    Enemy_Control* enemy = h.AddEnemy<Enemy_Control>(InteractItemType::Enemy, {0, 0, 0});
    ASSERT_TRUE(enemy);
    // She is moved through her transform, so physics must take over the new positions before the
    // enemy's eyes are asked.
    auto seen = [&] {
        engine::Physics::SyncTransforms();
        return enemy->GetEyeTarget() == pb->GetTransform();
    };
    // The frames let the hiders notice that she has entered or left.
    auto standAt = [&](engine::Vector3 p) {
        pb->GetTransform()->SetPosition(p);
        h.RunFrames(2);
    };
    h.RunFrames(1);
    EXPECT_TRUE(seen()) << "in the open, 3 ahead";

    addItem(InteractItemType::ColorBox, {0, 0, 3}, "white", "0", "230,230,230,255");
    auto boxes = ScenceInteractObjectManager::Instance()->GetItemsByType({InteractItemType::ColorBox});
    ASSERT_EQ(boxes.size(), 1u);
    standAt({0, 0, 3.1f});
    EXPECT_EQ(pb->Owner()->Layer(), LayerDefine::HideArea);
    EXPECT_FALSE(seen()) << "inside the bright box";
    // No frame runs between this call and the checks, so her layer must be restored within the
    // deactivation itself.
    boxes[0]->Owner()->SetActive(false);
    EXPECT_EQ(pb->Owner()->Layer(), LayerDefine::LocalPlayer) << "a box taken away lets her go";
    EXPECT_TRUE(seen());

    // The wall marks her by tag, where the box changed her layer.
    addItem(InteractItemType::NoBorderWall, {0, 0, 3}, "w", "", "");
    standAt({0, 0, 3.05f});
    EXPECT_EQ(pb->Owner()->Tag(), "HidePlayer");
    EXPECT_FALSE(seen()) << "inside the borderless wall";
    // One unit nearer the enemy than the wall's centre, so the wall now stands behind her.
    standAt({0, 0, 2.0f});
    EXPECT_EQ(pb->Owner()->Tag(), "Untagged");
    EXPECT_TRUE(seen()) << "in front of it";
}

}  // namespace
