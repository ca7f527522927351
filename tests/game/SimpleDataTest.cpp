/*
 * Checks that reading JSON over an object replaces its positions only when the text has them, and
 * that ToJson and FromJsonOverwrite are a matching pair.
 */
#include "game/SimpleData.h"

#include <gtest/gtest.h>

namespace pellum::levelmaker {
namespace {

TEST(SimpleDataTest, OverwriteReadReplacesPositionsOnlyWhenPresent) {
    SimpleData d;
    d.positions.resize(4);
    ASSERT_TRUE(d.FromJsonOverwrite(R"({"other":1})"));
    EXPECT_EQ(d.positions.size(), 4u);
    ASSERT_TRUE(d.FromJsonOverwrite(R"({"positions":[{"x":1, "y":2, "z":3}, {"x":-1, "y":0, "z":0.5}]})"));
    ASSERT_EQ(d.positions.size(), 2u);
    EXPECT_EQ(d.positions[1], (engine::Vector3{-1, 0, 0.5f}));
    // A point without y and z fails the whole read, and the two positions already held stay.
    EXPECT_FALSE(d.FromJsonOverwrite(R"({"positions":[{"x":1}]})"));
    EXPECT_EQ(d.positions.size(), 2u);
    EXPECT_FALSE(d.FromJsonOverwrite("[]"));
    SimpleData back;
    ASSERT_TRUE(back.FromJsonOverwrite(d.ToJson()));
    EXPECT_EQ(back.positions, d.positions);
}

}  // namespace
}  // namespace pellum::levelmaker
