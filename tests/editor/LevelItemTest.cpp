// Items laid out under a LevelMaker and written back as records: new
// items, fitted colliders, the simple-data conventions of walls, colour
// boxes and stars, paths in world space, and the list as a whole.
#include "EditorHarness.h"

#include "game/IIParam_Collider.h"
#include "game/IIParam_Move.h"
#include "game/InteractItem.h"
#include "game/SimpleData.h"

#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

namespace {

using namespace editor_test;
using engine::Vector3;

// gtest makes a new object for each test, so the fixture's constructor gives every test its own
// engine, maker and loader.
class LevelItemTest : public ::testing::Test, public EditorFixture {};

// A named object anywhere below the item.
engine::SceneObject* Child(LevelItem* item, const std::string& name) {
    // Walks the tree with an explicit stack. The item's own object is passed over even if its name
    // matches, and null means nothing was found. Callers use the result directly, so the name must
    // exist in the model.
    std::vector<engine::Transform*> todo{item->GetTransform()};
    while (!todo.empty()) {
        engine::Transform* t = todo.back();
        todo.pop_back();
        if (t != item->GetTransform() && t->Owner()->Name() == name) return t->Owner();
        for (engine::Transform* c : t->Children()) todo.push_back(c);
    }
    return nullptr;
}

TEST_F(LevelItemTest, ANewItemWrittenAtOnceIsANoneWithOneColliderInMakerSpace) {
    // Moving the maker tells the two spaces apart: an item at world (12, 1, 3) under a maker at
    // (10, 0, 0) must be recorded as (2, 1, 3).
    maker->GetTransform()->SetPosition({10, 0, 0});
    LevelItem* item = maker->AddInteract();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Owner()->Name(), "[New]");
    item->GetTransform()->SetPosition({12, 1, 3});
    auto rec = item->InnerData();
    EXPECT_EQ(rec->type, InteractItemType::None);
    EXPECT_EQ(rec->position, (Vector3{2, 1, 3}));
    EXPECT_EQ(rec->scale, (Vector3{1, 1, 1}));
    // A new item has its collider switched on, so one collider parameter is written even though no
    // record was ever loaded.
    ASSERT_EQ(rec->parameters.size(), 1u);
    EXPECT_NE(std::dynamic_pointer_cast<IIParam_Collider>(rec->parameters[0]), nullptr);
    // The maker is off the origin: it says so once.
    maker->InnerList();
    maker->InnerList();
    EXPECT_EQ(h.log.Count("is not at the origin"), 1);
}

TEST_F(LevelItemTest, DefaultColliderFitsTheModelAndIsHalfWideWithoutOne) {
    auto empty = std::make_shared<IIParam_Collider>();
    LevelItem* none = Add(Record(InteractItemType::None, {}, {empty}));
    // The fitted size is written into the record that was passed in, which is why the test can
    // read it from `empty`. With no model to measure, it is 0.5 wide and has no height.
    EXPECT_FLOAT_EQ(empty->size.x, 0.5f);
    EXPECT_FLOAT_EQ(empty->size.y, 0.f);
    auto* box = none->Owner()->GetComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_FLOAT_EQ(box->size.x, 0.5f);

    auto fitted = std::make_shared<IIParam_Collider>();
    LevelItem* enemy = Add(Record(InteractItemType::Enemy, {5, 0, 0}, {fitted}));
    ASSERT_TRUE(enemy->child);

    // The enemy's cube is 1 wide and 2 high with its middle at y 1, and the fit must give just
    // these numbers, in the record and on the physics component.
    EXPECT_NEAR(fitted->size.x, 1, 1e-4);
    EXPECT_NEAR(fitted->size.y, 2, 1e-4);
    EXPECT_NEAR(fitted->center.y, 1, 1e-4);
    EXPECT_NEAR(enemy->Owner()->GetComponent<engine::BoxCollider>()->size.y, 2, 1e-4);
}

TEST_F(LevelItemTest, NoColliderRecordRemovesTheCollider) {
    LevelItem* item = maker->AddInteract();
    // Added by hand so that loading a record without a collider has something to remove.
    item->Owner()->AddComponent<engine::BoxCollider>();
    item->SetInnerData(Record(InteractItemType::None));
    EXPECT_FALSE(item->enableCollider);
    EXPECT_EQ(item->Owner()->GetComponent<engine::BoxCollider>(), nullptr);
    EXPECT_TRUE(item->InnerData()->parameters.empty());
}

TEST_F(LevelItemTest, WallCornersGoToTheBorderNodesAndComeBack) {
    SimpleData corners;
    // Index 0 belongs to GG_LeftDown and index 3 to GG_UpRight. The wall stands at the origin, so
    // node world positions equal the stored ones.
    corners.positions = {{-3, 0, 0}, {3, 0, 0}, {-3, 2.5f, 0}, {3, 2.5f, 0}};
    auto rec = Record(InteractItemType::Wall);
    rec->simpleData3 = corners.ToJson();
    LevelItem* wall = Add(rec);
    EXPECT_EQ(Child(wall, "GG_UpRight")->GetTransform()->Position(), (Vector3{3, 2.5f, 0}));
    Child(wall, "GG_LeftDown")->GetTransform()->SetPosition({-4, 0, 0});
    SimpleData back;
    ASSERT_TRUE(back.FromJsonOverwrite(wall->InnerData()->simpleData3));
    ASSERT_EQ(back.positions.size(), 4u);
    // The corner was moved on the node and not in the record, so writing has to read the nodes
    // back.
    EXPECT_EQ(back.positions[0], (Vector3{-4, 0, 0}));
    EXPECT_EQ(back.positions[3], (Vector3{3, 2.5f, 0}));

    // Without its model the stored corners are kept, not dropped.
    LevelItem* bare = maker->AddInteract();
    bare->Owner()->SetName("bare");
    auto noModel = Record(InteractItemType::Wall);
    noModel->simpleData3 = corners.ToJson();
    // With the loader gone no model can be fetched, so there are no corner nodes to read. This
    // holds for every wall made later in this test.
    maker->downloadHelper.Reset();
    bare->SetInnerData(noModel);
    EXPECT_EQ(bare->InnerData()->simpleData3, corners.ToJson());
    // Must stay ahead of the broken record below, which puts this very message in the log.
    EXPECT_FALSE(h.log.Contains("simpleData3已重置"));

    // Too few corners: emptied and logged.
    auto broken = Record(InteractItemType::Wall);
    broken->simpleData3 = R"({"positions":[{"x":1,"y":0,"z":0}]})";
    Add(broken);
    EXPECT_EQ(broken->simpleData3, "");
    EXPECT_TRUE(h.log.Contains("simpleData3已重置"));
}

TEST_F(LevelItemTest, StarHeightsPlaceThePointAndItsMirror) {
    struct Case {
        const char* data2;
        const char* data3;
        Vector3 point, mirror;
        const char* written2;
        const char* written3;
    };
    // simpleData2 is the height of the point: "1.5" puts it at y 1.5 and, with simpleData3 empty,
    // its mirror at y -1.5. A simpleData3 of three numbers places the mirror instead. An empty
    // text is written back empty, not filled with the derived position, and spaces around numbers
    // are dropped.
    const Case cases[] = {
        {"1.5", "", {0, 1.5f, 0}, {0, -1.5f, 0}, "1.5", ""},
        {"2", "0.5,-1,0.25", {0, 2, 0}, {0.5f, -1, 0.25f}, "2", "0.5,-1,0.25"},
        {"0.75", " 1 , 2 , 3 ", {0, 0.75f, 0}, {1, 2, 3}, "0.75", "1,2,3"},
    };
    for (const Case& k : cases) {
        auto rec = Record(InteractItemType::Star);
        rec->simpleData2 = k.data2;
        rec->simpleData3 = k.data3;
        LevelItem* star = Add(rec);
        EXPECT_EQ(Child(star, "Network_Point")->GetTransform()->LocalPosition(), k.point) << k.data2;
        EXPECT_EQ(Child(star, "Network_Point_Mirror")->GetTransform()->LocalPosition(), k.mirror) << k.data3;
        auto back = star->InnerData();
        EXPECT_EQ(back->simpleData2, k.written2);
        EXPECT_EQ(back->simpleData3, k.written3);
    }
    // Checked before the bad record, since the log keeps what it has collected.
    EXPECT_FALSE(h.log.Contains("已重置"));
    auto bad = Record(InteractItemType::Star2);
    bad->simpleData2 = "high";
    bad->simpleData3 = "1,2";
    maker->AddInteract()->SetInnerData(bad);  // no Star2 model: the texts are still read
    EXPECT_EQ(bad->simpleData2, "");
    EXPECT_EQ(bad->simpleData3, "");
    EXPECT_TRUE(h.log.Contains("simpleData2已重置"));
    EXPECT_TRUE(h.log.Contains("simpleData3已重置"));
}

TEST_F(LevelItemTest, ColourBoxColourPartsTintTheBoxAndItsLight) {
    auto rec = Record(InteractItemType::ColorBox);
    rec->simpleData3 = "255,128,0,64";
    LevelItem* box = Add(rec);
    auto body = Child(box, "S03_Box01")->GetComponent<engine::Renderer>()->GetMaterial();
    auto light = Child(box, "S03_Box01_Light")->GetComponent<engine::Renderer>()->GetMaterial();
    // Parts run from 0 to 255 and are divided by 255, so 128 becomes about 0.502. The fourth part
    // is alpha.
    EXPECT_NEAR(body->GetMainColor().g, 128 / 255.f, 1e-5);
    EXPECT_NEAR(body->GetMainColor().a, 64 / 255.f, 1e-5);
    EXPECT_NEAR(light->GetColor("_TintColor").r, 1.f, 1e-5);
    EXPECT_EQ(box->InnerData()->simpleData3, "255,128,0,64");
    body->SetMainColor({0, 1, 0, 1});
    // The text is made from the material's present colour, not from the loaded string: (0, 1, 0,
    // 1) becomes "0,255,0,255".
    EXPECT_EQ(box->InnerData()->simpleData3, "0,255,0,255");

    // In turn: too few parts, a part above 255, a part that is no number, and too many parts.
    for (const char* broken : {"255,0,0", "255,0,0,256", "red,0,0,255", "1,2,3,4,5"}) {
        // Clearing the log makes the count below belong to this row alone.
        h.log.Clear();
        auto bad = Record(InteractItemType::ColorBox);
        bad->simpleData3 = broken;
        Add(bad);
        EXPECT_EQ(bad->simpleData3, "") << broken;
        EXPECT_EQ(h.log.Count("simpleData3已重置"), 1) << broken;
    }
}

TEST_F(LevelItemTest, PathPointsAreLocalInTheRecordAndWorldInTheEditor) {
    auto move = std::make_shared<IIParam_Move>();
    move->points = {{0, 0, 0}, {2, 0, 0}, {2, 0, 2}};
    auto rec = Record(InteractItemType::Enemy, {10, 0, 5}, {move});
    rec->rotation = {0, 90, 0};
    LevelItem* enemy = Add(rec);
    EXPECT_TRUE(enemy->enableMove);
    EXPECT_FALSE(enemy->enableCollider);
    auto world = enemy->LocalPoints();
    ASSERT_EQ(world.size(), 3u);
    // Local (2, 0, 0) turned by 90 degrees becomes an offset of (0, 0, -2), and from (10, 0, 5)
    // that leads to (10, 0, 3).
    EXPECT_NEAR(world[1].x, 10, 1e-4);
    EXPECT_NEAR(world[1].z, 3, 1e-4);  // turned 90 degrees: local +x is world -z
    // Takes a world position and stores a local one: (12, 0, 5) lies 2 along world x from the
    // enemy, which after its turn is local +z.
    enemy->SetLocalPoint(2, {12, 0, 5});
    EXPECT_NEAR(move->points[2].z, 2, 1e-4);
    EXPECT_NEAR(move->points[2].x, 0, 1e-4);
    enemy->SetLocalPoint(3, {0, 0, 0});   // past the end: ignored
    enemy->SetLocalPoint(-1, {0, 0, 0});  // before the start: ignored
    enemy->SetLocalPoints({{0, 0, 0}});   // wrong count: ignored
    EXPECT_EQ(move->points.size(), 3u);
    // Had the single world point been taken, this x would be 5, so zero shows that the call
    // changed nothing.
    EXPECT_NEAR(move->points[0].x, 0, 1e-4);
}

TEST_F(LevelItemTest, ListReadsBackInOrderWithNormalisedAngles) {
    auto a = Record(InteractItemType::Enemy, {1, 0, 0});
    a->rotation = {0, -90, 0};
    auto b = Record(InteractItemType::Star, {2, 0, 0});
    b->rotation = {0, 405, 0};
    maker->SetInnerList({a, b});
    ASSERT_EQ(maker->_scenceInteractList.size(), 2u);
    EXPECT_EQ(maker->_scenceInteractList[0]->Owner()->Name(), "Enemy");
    auto list = maker->InnerList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->type, InteractItemType::Enemy);
    // Angles are brought into one turn on writing: -90 becomes 270, and 405 becomes 45.
    EXPECT_EQ(list[0]->rotation, (Vector3{0, 270, 0}));
    EXPECT_EQ(list[1]->rotation, (Vector3{0, 45, 0}));

    // Indices outside the list are ignored, both below and above it.
    maker->RemoveInteract(-1);
    maker->RemoveInteract(5);
    EXPECT_EQ(maker->_scenceInteractList.size(), 2u);
    LevelItem* first = maker->_scenceInteractList[0].Get();
    // A Ref reads as empty once its object is destroyed, which a plain pointer cannot show. It is
    // taken before the removal and checked after a frame has run.
    engine::Ref<engine::SceneObject> obj(first->Owner());
    maker->RemoveInteract(first);
    h.RunFrames(1);
    EXPECT_FALSE(obj);
    EXPECT_EQ(maker->InnerList().size(), 1u);
    maker->ClearAll();
    EXPECT_TRUE(maker->InnerList().empty());
}

TEST_F(LevelItemTest, AddingAnExistingObjectTakesItsFirstChildAsModel) {
    auto* go = engine::SceneObject::Create("Made");
    auto* model = engine::SceneObject::Create("Model");
    // The child has to be in place before the item is handed to the maker, because it is what the
    // maker's item adopts as its model.
    model->GetTransform()->SetParent(go->GetTransform());
    auto* item = go->AddComponent<LevelItem>();
    maker->AddInteract(item);
    // Adding the same item twice must leave a single entry.
    maker->AddInteract(item);
    EXPECT_EQ(maker->_scenceInteractList.size(), 1u);
    EXPECT_EQ(item->child.Get(), model);
}

}  // namespace
