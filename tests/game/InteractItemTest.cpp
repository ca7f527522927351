/*
 * Checks the JSON form of InteractItem and of the collider, move and camera parameter records it
 * holds. Writing leaves out fields that still have their defaults, apart from lists and paramType.
 * Reading converts each value through its text and so accepts several spellings, but a value it
 * cannot convert makes the whole item unreadable, with a reason in the error string. A parameter's
 * paramType names the class to create for it, both when an item is read and when Clone copies one.
 * FullItem supplies the richly filled item for the exact-text and round-trip tests.
 */
#include "game/InteractItem.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/IIParam_Camera.h"
#include "game/IIParam_Collider.h"
#include "game/IIParam_Move.h"

namespace pellum::levelmaker {
namespace {

using engine::Vector3;

// Builds an item whose values differ from the defaults, so that their keys are written. Even the
// scale of 1, 1, 1 counts: a new item writes no scale, so its default is something else. The
// quotes in displayName make the writer escape, and the empty string in pointParams must survive
// as an element.
std::shared_ptr<InteractItem> FullItem() {
    auto item = std::make_shared<InteractItem>();
    item->type = InteractItemType::ColorBox;
    item->modelId = 7;
    item->displayName = "box \"A\"";
    item->position = {1.5f, -2, 3};
    item->rotation = {0, 90, 0};
    item->scale = {1, 1, 1};
    item->mode = InteractItem::InteractModel::TouchAndTap;
    item->simpleData = "12";
    item->simpleData2 = "1";
    item->simpleData3 = "255,0,0,255";
    // The item shares ownership of the new record, so the reference stays valid after the returned
    // pointer is gone, also when later calls grow the list.
    auto& col = *item->AddParam<IIParam_Collider>();
    col.colliderType = IIParam_Collider::ColliderType::Sphere;
    col.center = {0, 0.5f, 0};
    col.radius = 2.25f;
    col.isTrigger = false;
    auto& mv = *item->AddParam<IIParam_Move>();
    mv.moveMode = IIParam_Move::MoveModel::Pingpong;
    mv.costTime = 4;
    mv.points = {{0, 0, 0}, {3, 0, -1}};
    mv.pointParams = {"1.5", ""};
    auto& cam = *item->AddParam<IIParam_Camera>();
    cam.cameraMode = IIParam_Camera::CameraMode::ChangePostion;
    cam.delay = 0.25f;
    cam.duration = 1;
    cam.fadeTime = 0.5f;
    cam.revertTime = 2;
    cam.targetPos = {1, 2, 3};
    cam.targetRot = {30, 0, 0};
    cam.zoomDis = 5;
    cam.method = IIParam_Camera::TweenMethod::EaseInEaseOutStrong;
    return item;
}

TEST(InteractItemTest, WritesOnlyKeysThatDifferFromTheirDefaults) {
    const struct {
        std::function<void(InteractItem&)> setup;
        const char* json;
    } cases[] = {
        {[](InteractItem&) {}, R"({"parameters":[]})"},
        {[](InteractItem& i) { i.AddParam<IIParam_Collider>()->isTrigger = false; },
         R"({"parameters":[{"paramType":"IIParam_Collider", "isTrigger":false}]})"},
        {[](InteractItem& i) { i.AddParam<IIParam_Collider>(); },
         R"({"parameters":[{"paramType":"IIParam_Collider"}]})"},
        {[](InteractItem& i) { i.AddParam<IIParam_Move>(); },
         R"({"parameters":[{"paramType":"IIParam_Move", "points":[], "pointParams":[]}]})"},
        {[](InteractItem& i) { i.AddParam<IIParam_Camera>(); }, R"({"parameters":[{"paramType":"IIParam_Camera"}]})"},
        {[](InteractItem& i) { i.position = {0, 0, 0.0001f}; },
         R"({"position":{"x":0, "y":0, "z":0}, "parameters":[]})"},
        {[](InteractItem& i) { i.displayName = "caf\xc3\xa9"; }, R"({"displayName":"caf\u00e9", "parameters":[]})"},
        {[](InteractItem& i) { i.type = InteractItemType::StaffPoint; i.mode = InteractItem::InteractModel::Tap; },
         R"({"type":"StaffPoint", "mode":"Tap", "parameters":[]})"},
    };
    for (const auto& c : cases) {
        InteractItem item;
        c.setup(item);
        EXPECT_EQ(item.Serialize(), c.json);
    }
}

TEST(InteractItemTest, FullRecordWritesEveryKeyInOrder) {
    // Compared as text, so key order and spacing count: the item's own keys, then the parameters
    // in the order they were added.
    EXPECT_EQ(FullItem()->Serialize(),
              R"({"type":"ColorBox", "modelId":7, "displayName":"box \"A\"", )"
              R"("position":{"x":1.5, "y":-2, "z":3}, "rotation":{"x":0, "y":90, "z":0}, )"
              R"("scale":{"x":1, "y":1, "z":1}, "mode":"TouchAndTap", "simpleData":"12", "simpleData2":"1", )"
              R"("simpleData3":"255,0,0,255", "parameters":[)"
              R"({"paramType":"IIParam_Collider", "colliderType":"Sphere", "center":{"x":0, "y":0.5, "z":0}, )"
              R"("radius":2.25, "isTrigger":false}, )"
              R"({"paramType":"IIParam_Move", "moveMode":"Pingpong", "costTime":4, )"
              R"("points":[{"x":0, "y":0, "z":0}, {"x":3, "y":0, "z":-1}], "pointParams":["1.5", ""]}, )"
              R"({"paramType":"IIParam_Camera", "cameraMode":"ChangePostion", "delay":0.25, "duration":1, )"
              R"("fadeTime":0.5, "revertTime":2, "targetPos":{"x":1, "y":2, "z":3}, "targetRot":{"x":30, "y":0, "z":0}, )"
              R"("zoomDis":5, "method":"EaseInEaseOutStrong"}]})");
}

// Reading the text and writing it again must give the same text. The position can be compared
// exactly too, because 1.5, -2 and 3 lose nothing when written.
TEST(InteractItemTest, EveryRecordKindSurvivesARoundTrip) {
    auto item = FullItem();
    std::string text = item->Serialize();
    auto back = IDataCell::Deserialize<InteractItem>(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Serialize(), text);
    EXPECT_EQ(back->position, item->position);
    auto col = back->GetParam<IIParam_Collider>();
    ASSERT_TRUE(col);
    EXPECT_EQ(col->colliderType, IIParam_Collider::ColliderType::Sphere);
    EXPECT_FALSE(col->isTrigger);
    EXPECT_EQ(col->innerJson, item->GetParam<IIParam_Collider>()->Serialize());
    auto mv = back->GetParam<IIParam_Move>();
    ASSERT_TRUE(mv);
    EXPECT_EQ(mv->points, item->GetParam<IIParam_Move>()->points);
    EXPECT_EQ(mv->pointParams, (std::vector<std::string>{"1.5", ""}));
    auto cam = back->GetParam<IIParam_Camera>();
    ASSERT_TRUE(cam);
    EXPECT_EQ(cam->method, IIParam_Camera::TweenMethod::EaseInEaseOutStrong);
    EXPECT_EQ(cam->targetRot, (Vector3{30, 0, 0}));
}

// Enum values are accepted as names whatever the letter case, as numbers, or as digits in a
// string, so "colorbox", 13 and "13" all give ColorBox; blanks around a name are ignored. An
// integer may be a string or 12.0, and an empty string gives 0. A string field takes other single
// values as text, with true becoming "True". A null leaves type at None, an extra key is passed
// over, and a parameter without paramType is a plain InteractItemParam.
TEST(InteractItemTest, ReadsValuesThroughTheirText) {
    const struct {
        const char* json;
        std::function<void(const InteractItem&)> check;
    } cases[] = {
        {R"({"type":"colorbox"})", [](const InteractItem& i) { EXPECT_EQ(i.type, InteractItemType::ColorBox); }},
        {R"({"type":"13"})", [](const InteractItem& i) { EXPECT_EQ(i.type, InteractItemType::ColorBox); }},
        {R"({"type":13})", [](const InteractItem& i) { EXPECT_EQ(i.type, InteractItemType::ColorBox); }},
        {R"({"mode":" TOUCHANDTAP "})",
         [](const InteractItem& i) { EXPECT_EQ(i.mode, InteractItem::InteractModel::TouchAndTap); }},
        {R"({"modelId":"12"})", [](const InteractItem& i) { EXPECT_EQ(i.modelId, 12); }},
        {R"({"modelId":12.0})", [](const InteractItem& i) { EXPECT_EQ(i.modelId, 12); }},
        {R"({"modelId":""})", [](const InteractItem& i) { EXPECT_EQ(i.modelId, 0); }},
        {R"({"simpleData":2.5, "simpleData2":true})",
         [](const InteractItem& i) { EXPECT_EQ(i.simpleData, "2.5"); EXPECT_EQ(i.simpleData2, "True"); }},
        {R"({"position":{"x":"1.5", "y":-2e0, "z":3}})",
         [](const InteractItem& i) { EXPECT_EQ(i.position, (Vector3{1.5f, -2, 3})); }},
        {R"({"type":null, "position":null, "parameters":null, "extra":[1, {"x":2}]})",
         [](const InteractItem& i) { EXPECT_EQ(i.type, InteractItemType::None); }},
        {R"({"parameters":[{"paramType":"IIParam_Collider", "isTrigger":"FALSE"}]})",
         [](const InteractItem& i) { EXPECT_FALSE(i.GetParam<IIParam_Collider>()->isTrigger); }},
        {R"({"parameters":[{"paramType":"IIParam_Move", "moveMode":"1", "points":[{"x":1, "y":2, "z":3}], "pointParams":[2]}]})",
         [](const InteractItem& i) {
             auto m = i.GetParam<IIParam_Move>();
             EXPECT_EQ(m->moveMode, IIParam_Move::MoveModel::Loop);
             EXPECT_EQ(m->pointParams, std::vector<std::string>{"2"});
         }},
        {R"({"parameters":[{"radius":1}]})",
         [](const InteractItem& i) {
             // A failed ASSERT leaves only this lambda, not the test; here it keeps parameters[0]
             // from being read in an empty list.
             ASSERT_EQ(i.parameters.size(), 1u);
             EXPECT_EQ(i.parameters[0]->paramType, "InteractItemParam");
         }},
    };
    for (const auto& c : cases) {
        InteractItem item;
        std::string error;
        ASSERT_TRUE(item.Deserialize(c.json, &error)) << c.json << ": " << error;
        c.check(item);
    }
}

// The leniency ends where a value does not fit its field. "99" is a number but names no
// InteractItemType, 1.5 has a fraction, 3e9 is above the 32-bit limit of 2147483647, and 1e39 fits
// a double but not a float. InteractItem is a known class, yet it is refused as a paramType
// because it is not a parameter record.
TEST(InteractItemTest, MalformedValuesMakeTheRecordUnreadable) {
    engine::LogCapture log;
    const struct {
        const char* json;
        const char* reason;
    } cases[] = {
        {R"({"type":"Dragon"})", "unknown InteractItemType \"Dragon\""},
        {R"({"type":"99"})", "unknown InteractItemType \"99\""},
        {R"({"mode":"Hold"})", "unknown InteractModel"},
        {R"({"modelId":"twelve"})", "is not a 32-bit integer"},
        {R"({"modelId":1.5})", "is not a 32-bit integer"},
        {R"({"modelId":3e9})", "is not a 32-bit integer"},
        {R"({"position":{"x":1, "y":2}})", "vector lacks \"z\""},
        {R"({"position":[1, 2, 3]})", "expected a vector object"},
        {R"({"scale":{"x":1e39, "y":1, "z":1}})", "number out of range"},
        {R"({"rotation":{"x":"abc", "y":1, "z":1}})", "\"abc\" is not a number"},
        {R"({"displayName":{"a":1}})", "expected a single value"},
        {R"({"parameters":{}})", "expected an array of parameter objects"},
        {R"({"parameters":[1]})", "parameter 0: a parameter must be a JSON object"},
        {R"({"parameters":[{"paramType":"IIParam_Laser"}]})", "unknown paramType \"IIParam_Laser\""},
        {R"({"parameters":[{"paramType":"InteractItem"}]})", "unknown paramType \"InteractItem\""},
        {R"({"parameters":[{"paramType":"IIParam_Collider", "isTrigger":"yes"}]})", "is not True or False"},
        {R"({"parameters":[{"paramType":"IIParam_Camera", "method":"Bounce"}]})", "unknown TweenMethod"},
        {R"({"parameters":[{"paramType":"IIParam_Move", "points":[{"x":1}]}]})", "vector lacks"},
        {R"([1, 2])", "an item must be a JSON object"},
        {R"({"type":)", "JSON parse error"},
    };
    for (const auto& c : cases) {
        InteractItem item;
        std::string error;
        EXPECT_FALSE(item.Deserialize(c.json, &error)) << c.json;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.json << " gave: " << error;
    }
    EXPECT_TRUE(log.Contains("error: CreateInteractItemParam Error: no class pellum.levelmaker.IIParam_Laser"));
    EXPECT_TRUE(log.Contains("pellum.levelmaker.InteractItem is not a parameter record"));
}

TEST(InteractItemTest, CloneTurnsStoredParametersIntoTheirClasses) {
    InteractItem stored;
    stored.type = InteractItemType::Enemy;
    // A plain InteractItemParam that has read a move record keeps enough of it for Clone to build
    // the IIParam_Move that its paramType names, with costTime 3 and one point.
    auto plain = std::make_shared<InteractItemParam>();
    ASSERT_TRUE(plain->Deserialize(R"({"paramType":"IIParam_Move", "costTime":3, "points":[{"x":1, "y":0, "z":0}]})"));
    stored.parameters.push_back(plain);
    auto bad = std::make_shared<InteractItemParam>();
    // No class has this name, so Clone logs it and leaves the record out: two parameters go in and
    // one comes out.
    bad->paramType = "Nothing";
    stored.parameters.push_back(bad);

    engine::LogCapture log;
    auto copy = stored.Clone();
    EXPECT_EQ(copy->type, InteractItemType::Enemy);
    ASSERT_EQ(copy->parameters.size(), 1u);
    auto mv = copy->GetParam<IIParam_Move>();
    ASSERT_TRUE(mv);
    EXPECT_EQ(mv->costTime, 3);
    EXPECT_EQ(mv->points.size(), 1u);
    EXPECT_TRUE(log.Contains("no class pellum.levelmaker.Nothing"));

    // Cloning a record that already has its class must still make a new object, so that the two
    // items do not share one.
    auto again = copy->Clone();
    EXPECT_NE(again->GetParam<IIParam_Move>(), mv);  // a copy, not the same record
    EXPECT_EQ(again->GetParam<IIParam_Move>()->points, mv->points);
}

TEST(InteractItemTest, ParamAccessUsesTheFirstOfAClass) {
    InteractItem item;
    auto first = std::make_shared<IIParam_Collider>();
    auto second = std::make_shared<IIParam_Collider>();
    item.parameters = {std::make_shared<IIParam_Move>(), first, second};
    EXPECT_EQ(item.GetParam<IIParam_Collider>(), first);
    // AddParam gives back the existing collider instead of adding another.
    EXPECT_EQ(item.AddParam<IIParam_Collider>(), first);
    EXPECT_EQ(item.GetParam<IIParam_Camera>(), nullptr);
    // Removes one record, not all of its class: the second collider is then the first match.
    EXPECT_TRUE(item.RemoveParam<IIParam_Collider>());
    EXPECT_EQ(item.GetParam<IIParam_Collider>(), second);
    auto cam = item.AddParam<IIParam_Camera>();
    EXPECT_EQ(item.parameters.back(), cam);
}

TEST(InteractItemTest, IsDefaultFollowsEachRecordsRule) {
    IIParam_Move mv;
    // pointParams has no part in the rule of a move record, which is still default with it set;
    // costTime does count.
    mv.pointParams = {"ignored"};
    EXPECT_TRUE(mv.IsDefault());
    mv.costTime = 1;
    EXPECT_FALSE(mv.IsDefault());
    IIParam_Collider col;
    EXPECT_TRUE(col.IsDefault());
    col.isTrigger = false;
    EXPECT_FALSE(col.IsDefault());
    IIParam_Camera cam;
    EXPECT_TRUE(cam.IsDefault());
    cam.method = IIParam_Camera::TweenMethod::Sine;
    EXPECT_FALSE(cam.IsDefault());
}

}  // namespace
}  // namespace pellum::levelmaker
