/*
 * Checks where the root, grids and anchors put their objects, mostly as local positions in virtual
 * units measured from the screen centre. Each test builds a small tree, runs Frames so that the
 * layout components act, and compares positions. Resize then changes the screen, and the same
 * objects must follow without being set up again.
 */
#include "WidgetTestKit.h"

#include "engine/widgets/Layout.h"

#include <cmath>

using namespace engine;

namespace {

class Layouts : public widget_test::WidgetTest {
protected:
    // Only x and y are compared; z is ignored.
    static void ExpectNear(Vector3 a, Vector2 b, const char* what = "") {
        EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
        EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
    }
    // Runs Frames after pushing the event, so the new size is in force when this returns.
    void Resize(Vector2 size) {
        InputEvent e;
        e.kind = InputEvent::Kind::Resize;
        e.position = size;
        Input::Push(e);
        Frames();
    }
};

TEST_F(Layouts, TheRootKeepsTheShorterSideAtTheReferenceSize) {
    struct Case {
        Vector2 screen;
        float scale;
        Vector2 virtualSize;
    };
    // The scale is the shorter side divided by 720. For 1024x768 that is 768 / 720, and 1024
    // divided by it gives a virtual width of 960. In portrait the width is the shorter side.
    const Case cases[] = {{{1280, 720}, 1, {1280, 720}},
                          {{2160, 1080}, 1.5f, {1440, 720}},
                          {{1024, 768}, 768.f / 720.f, {960, 720}},
                          {{720, 1280}, 1, {720, 1280}}};
    auto* r = root->GetComponent<UIRoot>();
    for (const Case& c : cases) {
        Resize(c.screen);
        EXPECT_NEAR(r->Scale(), c.scale, 1e-4f);
        EXPECT_NEAR(r->VirtualSize().x, c.virtualSize.x, 1e-2f);
        EXPECT_NEAR(r->VirtualSize().y, c.virtualSize.y, 1e-2f);
        // A child at the root's origin sits at the screen centre.
        ExpectNear(root->GetTransform()->Position(), c.screen * 0.5f);
    }
}

TEST_F(Layouts, AGridPlacesItsActiveChildrenInRowsAroundItsPivot) {
    SceneObject* g = Make("Grid");
    auto* grid = g->AddComponent<Grid>();
    grid->cellWidth = 100;
    grid->cellHeight = 50;
    grid->maxPerLine = 2;
    std::vector<SceneObject*> kids;
    for (int i = 0; i < 5; ++i) kids.push_back(Make("Item" + std::to_string(i), g));
    Frames();
    ExpectNear(kids[0]->GetTransform()->LocalPosition(), {0, 0});
    ExpectNear(kids[1]->GetTransform()->LocalPosition(), {100, 0});
    ExpectNear(kids[2]->GetTransform()->LocalPosition(), {0, -50});
    // Item 4 with two per line is in row 2, column 0, so it sits two cell heights down: -2 * 50.
    ExpectNear(kids[4]->GetTransform()->LocalPosition(), {0, -100});

    // Hide one, centre the block, lay out again: the others close up.
    kids[1]->SetActive(false);
    grid->pivot = {0.5f, 0.5f};
    grid->arrangement = Grid::Vertical;
    // With 0 the line has no limit, so all active items share one column.
    grid->maxPerLine = 0;
    // Takes effect at once, as the positions are read without another Frames.
    grid->Reposition();
    // Four cells of 50 make a block 200 high, from 100 down to -100, with cell centres at 75, 25,
    // -25 and -75. The hidden item takes no cell, so item 2 is second and item 4 last.
    ExpectNear(kids[0]->GetTransform()->LocalPosition(), {0, 75}, "four in a column, centred");
    ExpectNear(kids[2]->GetTransform()->LocalPosition(), {0, 25});
    ExpectNear(kids[4]->GetTransform()->LocalPosition(), {0, -75});
}

TEST_F(Layouts, AnchorsFollowScreenEdgesAndStretchToTheirTarget) {
    SceneObject* stick = Make("joystick", nullptr, {}, 200, 200);
    auto* a = stick->AddComponent<Anchor>();
    a->side = {0, 0};
    a->offset = {160, 160};
    SceneObject* screenObj = Make("UI_BlackBottom");
    // The odd position and size are there to be overwritten by the stretch.
    SceneObject* back = Make("backSprite", screenObj, {33, 44}, 10, 10);
    Anchor::StretchTo(back->GetComponent<Widget>(), screenObj);
    Frames();
    // Side {0, 0} is the bottom-left corner, at (-640, -360) from the centre, and the offset moves
    // inwards from there.
    ExpectNear(stick->GetTransform()->LocalPosition(), {-640 + 160, -360 + 160});
    EXPECT_EQ(back->GetComponent<Widget>()->width, 1280);
    ExpectNear(back->GetTransform()->Position(), {640, 360});

    Resize({2160, 1080});  // virtual 1440 x 720
    ExpectNear(stick->GetTransform()->LocalPosition(), {-720 + 160, -360 + 160});
    EXPECT_NEAR(back->GetComponent<Widget>()->width, 1440, 1e-3f);
    EXPECT_NEAR(back->GetComponent<Widget>()->height, 720, 1e-3f);

    // Anchored to a widget: the top-right corner of the backdrop, inset.
    SceneObject* badge = Make("badge", screenObj);
    auto* b = badge->AddComponent<Anchor>();
    b->target = Ref<SceneObject>(back);
    b->side = {1, 1};
    b->offset = {-20, -10};
    Frames();
    // The backdrop now measures 1440 x 720, so its top-right corner is at (720, 360) before the
    // inset.
    ExpectNear(badge->GetTransform()->LocalPosition(), {720 - 20, 360 - 10});
}

}  // namespace
