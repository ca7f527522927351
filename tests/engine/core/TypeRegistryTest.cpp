#include "engine/core/FieldCodec.h"
#include "engine/core/SceneObject.h"
#include "support/EngineHarness.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
struct Named : Component {
    int v = 0;
};
struct Special : Named {
    float w = 0;
};
}  // namespace

TEST(TypeRegistry, AddByNameInheritsBaseFieldsAndGivesTheDottedName) {
    testing_support::EngineHarness h;
    auto& r = TypeRegistry::Instance();
    r.Register<Named>("pellum.levelmaker.Named").Field("v", &Named::v);
    r.Register<Special, Named>("pellum.levelmaker.Special").Field("w", &Special::w);
    SceneObject* o = SceneObject::Create("o");
    Component* c = o->AddComponent("pellum.levelmaker.Special");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->TypeName(), "pellum.levelmaker.Special");
    EXPECT_EQ(c->SimpleTypeName(), "Special");
    EXPECT_NE(r.Find("pellum.levelmaker.Special")->FindField("v"), nullptr);
    EXPECT_NE(o->GetComponent<Named>(), nullptr);
    EXPECT_EQ(o->AddComponent("pellum.levelmaker.Missing_Control"), nullptr);
    EXPECT_TRUE(h.log.Contains("warning: Cannot add component pellum.levelmaker.Missing_Control"));
}
