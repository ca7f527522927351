/*
 * Checks that the vertical extent of a box collider comes from its owner's position, centre and
 * size alone, and that a null box gives a zero vector.
 */
#include "framework/Helper.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "support/EngineHarness.h"

#include <gtest/gtest.h>

using engine::SceneObject;
using pellum::common::Helper;

TEST(HelperPhysics, BoxYInWorldIgnoresScaleAndRotation) {
    testing_support::EngineHarness h;
    SceneObject* o = SceneObject::Create("Box");
    o->GetTransform()->SetPosition({3, 10, 0});
    o->GetTransform()->SetLocalScale({5, 5, 5});
    o->GetTransform()->SetEulerAngles({90, 0, 0});
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->center = {0, 1, 0};
    box->size = {1, 4, 1};
    engine::Vector2 y = Helper::GetBoxYInWorld(box);
    // The top goes in x and the bottom in y: 10 + 1 puts the centre at 11, and half of the height
    // 4 gives 13 and 9.
    EXPECT_FLOAT_EQ(y.x, 13.f);
    EXPECT_FLOAT_EQ(y.y, 9.f);
    EXPECT_EQ(Helper::GetBoxYInWorld(nullptr), engine::Vector2::Zero());
}
