/*
 * Checks that types registered by name can be added to objects under that name, with the fields of
 * their base, and that reading a whole number refuses a double outside the field's range.
 */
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

// v is registered for Named alone; Special finds it because Register's second type argument names
// the base.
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

// 9223372036854775808 is one above INT64_MAX and is refused, while its negative is exactly
// INT64_MIN and fits. C++ leaves converting a double outside the range undefined, so the range has
// to be tested before the cast.
TEST(TypeRegistry, WholeNumberFieldsRefuseNumbersTheyCannotHold) {
    // A refused value leaves the field as it was.
    struct Case {
        double value;
        bool read;
        int64_t expect;
    };
    const Case cases[] = {
        {4611686018427387904.0, true, int64_t(1) << 62},
        {-9223372036854775808.0, true, INT64_MIN},
        {9223372036854775808.0, false, 7},
        {1e30, false, 7},
        {-1e300, false, 7},
    };
    for (const Case& c : cases) {
        int64_t out = 7;
        EXPECT_EQ(FieldCodec<int64_t>::Read(out, JsonValue(c.value), {}), c.read) << c.value;
        EXPECT_EQ(out, c.expect) << c.value;
    }
    int small = 7;
    // 3e9 would fit in 64 bits but exceeds 2147483647, so the limit follows the field's own type.
    EXPECT_FALSE(FieldCodec<int>::Read(small, JsonValue(3e9), {}));
    EXPECT_EQ(small, 7);
}
