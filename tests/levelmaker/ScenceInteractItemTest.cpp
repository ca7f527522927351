// Setting an item's record: transform, collider, layer and controller, and
// the proximity notices it sends to what touches it.
#include "ItemsHarness.h"

#include "game/IIParam_Collider.h"

#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

namespace items_test {
namespace {

using ColliderType = IIParam_Collider::ColliderType;

// Items are built by hand instead of being taken from the pool, so no test here has to fill it.
// SetInnerData is the step that joins an object from MakeItem with a record from RecordOf.
class ItemTest : public ::testing::Test {
protected:
    // A bare item object of that type with one child, like a pooled copy.
    ScenceInteractItem* MakeItem(InteractItemType type) {
        // The object carries the type's name, which the notice tests read back as "close Wall" and
        // "far Wall".
        engine::SceneObject* go = engine::SceneObject::Create(std::string(EnumToName(type)));
        engine::SceneObject* child = engine::SceneObject::Create("Model");
        // The child gives the tests something below the root: one checks that the layer reaches
        // it, another puts the mesh on it.
        child->GetTransform()->SetParent(go->GetTransform(), false);
        return go->AddComponent<ScenceInteractItem>();
    }
    std::shared_ptr<InteractItem> RecordOf(InteractItemType type, const std::string& id) {
        auto ii = std::make_shared<InteractItem>();
        ii->type = type;
        ii->simpleData = id;
        // The record's scale is written to the transform, so it is set to 1 here to keep collider
        // sizes equal to world sizes.
        ii->scale = engine::Vector3(1, 1, 1);
        return ii;
    }

    ItemsHarness h;
};

TEST_F(ItemTest, TheRecordPlacesTheItem) {
    ScenceInteractItem* sii = MakeItem(InteractItemType::Wall);
    auto ii = RecordOf(InteractItemType::Wall, "w");
    ii->position = engine::Vector3(1, 2, 3);
    ii->rotation = engine::Vector3(0, 45, 0);
    ii->scale = engine::Vector3(2, 1, 0.5f);
    sii->SetInnerData(ii);
    engine::Transform* t = sii->GetTransform();
    EXPECT_EQ(sii->InnerData(), ii);
    EXPECT_NEAR((t->Position() - engine::Vector3(1, 2, 3)).Magnitude(), 0, 1e-5);
    EXPECT_NEAR(t->LocalEulerAngles().y, 45, 1e-3);
    EXPECT_NEAR((t->LocalScale() - engine::Vector3(2, 1, 0.5f)).Magnitude(), 0, 1e-6);
    EXPECT_EQ(sii->Owner()->Layer(), 8);
    // The layer is applied to the children as well as to the item's own object.
    EXPECT_EQ(t->GetChild(0)->Owner()->Layer(), 8);
}

TEST_F(ItemTest, TheColliderParameterGivesTheColliderOfItsType) {
    struct Case {
        ColliderType type;
        bool trigger;
    };
    // Default shares the last branch below with Box, so it too must produce a box collider. The
    // trigger flag differs between the cases to show that it is copied from the parameter.
    for (Case c : {Case{ColliderType::Default, true}, Case{ColliderType::Box, false}, Case{ColliderType::Sphere, true},
                   Case{ColliderType::Mesh, true}}) {
        SCOPED_TRACE(std::string(EnumToName(c.type)));
        ScenceInteractItem* sii = MakeItem(InteractItemType::HideArea);
        // The mesh sits on the child while the collider is expected on the item itself, so the
        // Mesh case passes only if the mesh is looked up below the root.
        sii->GetTransform()->GetChild(0)->Owner()->AddComponent<engine::MeshFilter>()->mesh =
            engine::Mesh::Find("Cube");
        auto ii = RecordOf(InteractItemType::HideArea, "h");
        auto col = ii->AddParam<IIParam_Collider>();
        col->colliderType = c.type;
        col->center = engine::Vector3(0, 0.5f, 0);
        col->size = engine::Vector3(2, 1, 3);
        col->radius = 1.5f;
        col->isTrigger = c.trigger;
        sii->SetInnerData(ii);

        engine::SceneObject* go = sii->Owner();
        std::vector<engine::Collider*> colliders;
        go->GetComponents(colliders);
        // Asking for the base class collects colliders of every kind, so a size of 1 also rules
        // out a leftover of another shape.
        ASSERT_EQ(colliders.size(), 1u);
        EXPECT_EQ(colliders[0]->isTrigger, c.trigger);
        if (c.type == ColliderType::Sphere) {
            auto* s = go->GetComponent<engine::SphereCollider>();
            ASSERT_TRUE(s);
            EXPECT_FLOAT_EQ(s->radius, 1.5f);
            EXPECT_FLOAT_EQ(s->center.y, 0.5f);
        } else if (c.type == ColliderType::Mesh) {
            auto* m = go->GetComponent<engine::MeshCollider>();
            ASSERT_TRUE(m);
            EXPECT_EQ(m->vertices.size(), engine::Mesh::Find("Cube")->vertices.size());
            // The collider holds a flat index list with three entries per triangle; 12 triangles,
            // for example, would give 36 entries.
            EXPECT_EQ(m->triangles.size(), engine::Mesh::Find("Cube")->TriangleCount() * 3);
        } else {
            auto* b = go->GetComponent<engine::BoxCollider>();
            ASSERT_TRUE(b);
            // The three sides are 2, 1 and 3, so reading z as 3 also catches swapped axes.
            EXPECT_FLOAT_EQ(b->size.z, 3);
            EXPECT_FLOAT_EQ(b->center.y, 0.5f);
        }
    }
}

TEST_F(ItemTest, AnExistingBoxColliderIsReusedAndNoParameterLeavesTheCollidersAlone) {
    ScenceInteractItem* sii = MakeItem(InteractItemType::Wall);
    auto* box = sii->Owner()->AddComponent<engine::BoxCollider>();
    auto ii = RecordOf(InteractItemType::Wall, "w");
    sii->SetInnerData(ii);
    EXPECT_EQ(box->size.x, 1) << "no collider parameter: nothing changes";
    // The item already shares this record, but the new parameter takes effect through the second
    // SetInnerData below.
    ii->AddParam<IIParam_Collider>()->size = engine::Vector3(4, 4, 4);
    sii->SetInnerData(ii);
    std::vector<engine::Collider*> colliders;
    sii->Owner()->GetComponents(colliders);
    ASSERT_EQ(colliders.size(), 1u);
    // Read through the pointer obtained before either set: with just one collider present, a
    // change from 1 to 4 here means the old box was resized and not replaced.
    EXPECT_EQ(box->size.x, 4);
}

TEST_F(ItemTest, TheControllerIsFoundByTypeNameAndBegunOnEverySet) {
    ScenceInteractItem* sii = MakeItem(InteractItemType::ColorBox);
    sii->SetInnerData(RecordOf(InteractItemType::ColorBox, "1"));
    sii->SetInnerData(RecordOf(InteractItemType::ColorBox, "2"));
    std::vector<SIIControlBase*> controls;
    sii->Owner()->GetComponents(controls);
    ASSERT_EQ(controls.size(), 1u);
    EXPECT_EQ(controls[0]->TypeName(), "pellum.levelmaker.ColorBox_Control");
    EXPECT_EQ(controls[0]->ownerSII.Get(), sii);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Begin 1", "Begin 2"}));
    // The class name is the enum name between a fixed prefix and suffix, with underscores in the
    // enum name kept. A controller must be registered under exactly this string to be found.
    EXPECT_EQ(ScenceInteractItem::ControlClassName(InteractItemType::Enemy_Aoe), "pellum.levelmaker.Enemy_Aoe_Control");
}

// The controller's Begin sees a finished item: its collider and its layer
// are in place before the controller starts.
TEST_F(ItemTest, TheColliderAndLayerAreSetBeforeTheControllerBegins) {
    ScenceInteractItem* sii = MakeItem(InteractItemType::ColorBox);
    // Starting from layer 0 ensures that the 8 seen in Begin was put there by SetInnerData.
    sii->Owner()->SetLayer(0);
    auto record = RecordOf(InteractItemType::ColorBox, "1");
    auto collider = std::make_shared<IIParam_Collider>();
    collider->colliderType = ColliderType::Box;
    collider->size = engine::Vector3(1, 1, 1);
    record->parameters.push_back(collider);
    // This snapshot is static and the harness does not reset it, so values from an earlier test
    // could satisfy the checks. The reset puts back false and -1.
    LastBegin() = {};
    sii->SetInnerData(record);
    // Exactly one Begin must have run, otherwise the snapshot checked next would not belong to
    // this call.
    ASSERT_EQ(Calls(), (std::vector<std::string>{"Begin 1"}));
    EXPECT_TRUE(LastBegin().collider) << "the collider exists when Begin runs";
    EXPECT_EQ(LastBegin().layer, 8) << "the item layer is set when Begin runs";
}

TEST_F(ItemTest, ATypeWithoutControllerClassIsWarnedAndStaysWithout) {
    ScenceInteractItem* sii = MakeItem(InteractItemType::EyeClosed);
    sii->SetInnerData(RecordOf(InteractItemType::EyeClosed, "e"));
    EXPECT_TRUE(h.log.Contains("warning: Not Find Class Define:EyeClosed"));
    EXPECT_FALSE(sii->GetComponent<SIIControlBase>());
    EXPECT_EQ(sii->Owner()->Layer(), 8) << "the rest of the set-up still happens";
}

TEST_F(ItemTest, ProximityNoticesGoToTheTouchingObjectUnlessTheItemIsTapOnly) {
    struct Case {
        InteractItem::InteractModel mode;
        bool notices;
    };
    for (Case c : {Case{InteractItem::InteractModel::Touch, true}, Case{InteractItem::InteractModel::TouchAndTap, true},
                   Case{InteractItem::InteractModel::Tap, false}}) {
        SCOPED_TRACE(std::string(EnumToName(c.mode)));
        ScenceInteractItem* sii = MakeItem(InteractItemType::Wall);
        auto ii = RecordOf(InteractItemType::Wall, "w");
        ii->mode = c.mode;
        ii->position = engine::Vector3(0, 0, 0);
        // The box is 2 wide, so the unit is clear of it at x = 10 and inside it at x = 0.
        ii->AddParam<IIParam_Collider>()->size = engine::Vector3(2, 2, 2);
        sii->SetInnerData(ii);

        engine::SceneObject* unit = engine::SceneObject::Create("Unit");
        unit->GetTransform()->SetPosition(engine::Vector3(10, 0, 0));
        unit->AddComponent<engine::CharacterController>();
        // The listener sits on the unit, since notices go to the object that touches the item. The
        // item travels as a ScenceInteractItem pointer inside std::any, and any_cast throws if the
        // sender packs a different type.
        struct Listener : engine::Component {
            std::vector<std::string> got;
            Listener() {
                OnNotice("OnCloseToScenceInteractItem", [this](const std::any& a) {
                    got.push_back("close " + std::any_cast<ScenceInteractItem*>(a)->Owner()->Name());
                });
                OnNotice("OnFarAwayScenceInteractItem", [this](const std::any& a) {
                    got.push_back("far " + std::any_cast<ScenceInteractItem*>(a)->Owner()->Name());
                });
            }
        };
        auto* listener = unit->AddComponent<Listener>();
        // Lets physics see the unit outside first, so that the move to the origin counts as an
        // entry.
        h.RunFrames(3);
        unit->GetTransform()->SetPosition(engine::Vector3(0, 0, 0));
        h.RunFrames(3);
        unit->GetTransform()->SetPosition(engine::Vector3(10, 0, 0));
        h.RunFrames(3);
        // The whole list is compared, so one visit must give one close and one far notice even
        // though the unit stays inside for three frames.
        if (c.notices)
            EXPECT_EQ(listener->got, (std::vector<std::string>{"close Wall", "far Wall"}));
        else
            EXPECT_TRUE(listener->got.empty());
        // The next case builds its pair in the same places. A wall left behind would send its
        // notices to the new unit too and spoil the Tap case, which expects none.
        engine::SceneObject::DestroyImmediate(unit);
        engine::SceneObject::DestroyImmediate(sii->Owner());
    }
}

TEST_F(ItemTest, SolidItemsSendTheirNoticesOnContact) {
    ScenceInteractItem* sii = MakeItem(InteractItemType::Wall);
    auto ii = RecordOf(InteractItemType::Wall, "w");
    auto col = ii->AddParam<IIParam_Collider>();
    col->size = engine::Vector3(2, 2, 2);
    // With a solid collider there is no overlap to report, so the notices have to come from the
    // contact itself.
    col->isTrigger = false;
    sii->SetInnerData(ii);
    engine::SceneObject* unit = engine::SceneObject::Create("Unit");
    unit->GetTransform()->SetPosition(engine::Vector3(-3, 0, 0));
    auto* cc = unit->AddComponent<engine::CharacterController>();
    int close = 0, far = 0;
    struct Counter : engine::Component {
        // AddComponent default-constructs the component, so the addresses can only be filled in
        // afterwards. That must happen before the first frame runs, because the handlers write
        // through these pointers.
        int* close = nullptr;
        int* far = nullptr;
        Counter() {
            OnNotice("OnCloseToScenceInteractItem", [this](const std::any&) { ++*close; });
            OnNotice("OnFarAwayScenceInteractItem", [this](const std::any&) { ++*far; });
        }
    };
    auto* counter = unit->AddComponent<Counter>();
    counter->close = &close;
    counter->far = &far;
    h.RunFrames(2);
    // The wall spans x = -1 to 1. Moving 2 from -3 aims the unit's centre at -1, the wall's face,
    // so its body meets the wall before getting there.
    cc->Move(engine::Vector3(2, 0, 0));  // walks up against the wall and stops there
    h.RunFrames(3);
    EXPECT_EQ(close, 1);
    // Moving back by 3 leaves the unit at about x = -4 or further out, well clear of the wall,
    // which ends the contact and brings the single far notice.
    cc->Move(engine::Vector3(-3, 0, 0));
    h.RunFrames(3);
    EXPECT_EQ(far, 1);
}

}  // namespace
}  // namespace items_test
