/*
 * Checks the text converters that turn level data into typed values, and the helpers built around
 * them. The converters return an optional, which keeps empty text (the caller's default) apart
 * from bad text (no value). StringToGeneral picks a converter by type and logs those it does not
 * know, and records are created from a class name.
 */
#include "game/Utility.h"

#include <gtest/gtest.h>

#include "engine/math/Vector.h"

#include "game/IIParam_Collider.h"
#include "game/InteractItemType.h"

namespace pellum::levelmaker {
namespace {

TEST(UtilityTest, ConvertersGiveTheDefaultForEmptyTextAndNothingForBadText) {
    EXPECT_EQ(Utility::StringToInt32("", 5), 5);
    EXPECT_EQ(Utility::StringToInt32(" -12 ", 5), -12);
    EXPECT_EQ(Utility::StringToInt32("+7", 5), 7);
    EXPECT_FALSE(Utility::StringToInt32("1.5", 5));
    // One past the largest int32, 2147483647: overflow gives no value, it does not wrap or clamp.
    EXPECT_FALSE(Utility::StringToInt32("2147483648", 5));
    EXPECT_FALSE(Utility::StringToInt32("-", 5));
    EXPECT_FALSE(Utility::StringToInt32("+-3", 5));  // one sign only
    EXPECT_FALSE(Utility::StringToInt32("   ", 5));  // blank is not empty
    EXPECT_EQ(Utility::StringToUInt32("4294967295", 0), 4294967295u);
    EXPECT_FALSE(Utility::StringToUInt32("-1", 0));
    EXPECT_EQ(Utility::StringToSingle("", 2.5f), 2.5f);
    EXPECT_EQ(Utility::StringToSingle("1E+07", 0), 1e7f);
    EXPECT_EQ(Utility::StringToSingle("-.5", 0), -0.5f);
    EXPECT_FALSE(Utility::StringToSingle("1,5", 0));
    // A float ends near 3.4e38, so 1e39 has no value and does not become infinity.
    EXPECT_FALSE(Utility::StringToSingle("1e39", 0));
    EXPECT_FALSE(Utility::StringToSingle("inf", 0));
    EXPECT_FALSE(Utility::StringToSingle("nan", 0));
    EXPECT_EQ(Utility::StringToBoolean("tRuE", false), true);
    EXPECT_EQ(Utility::StringToBoolean("", true), true);
    // Only words count as a boolean here; "1" is bad text, not true.
    EXPECT_FALSE(Utility::StringToBoolean("1", false));
    EXPECT_EQ(Utility::StringToString("", "d"), "d");
    EXPECT_EQ(Utility::StringToString("v", "d"), "v");
}

// An enum may be given by member name in any case, or by number. The number must belong to a
// member, so "3" gives Mesh and "4" nothing, and the whole text must match, so "Sphere2" is
// refused.
TEST(UtilityTest, EnumsByNameIgnoringCaseOrByMemberValue) {
    using C = IIParam_Collider::ColliderType;
    EXPECT_EQ(Utility::StringToEnum("", C::Box), C::Box);
    EXPECT_EQ(Utility::StringToEnum("sphere", C::Default), C::Sphere);
    EXPECT_EQ(Utility::StringToEnum("3", C::Default), C::Mesh);
    EXPECT_FALSE(Utility::StringToEnum("4", C::Default));
    EXPECT_FALSE(Utility::StringToEnum("+-3", C::Default));
    EXPECT_EQ(Utility::StringToEnum(" +3 ", C::Default), C::Mesh);
    EXPECT_FALSE(Utility::StringToEnum("Sphere2", C::Default));
    EXPECT_EQ(Utility::StringToEnum("enemy_aoe", InteractItemType::None), InteractItemType::Enemy_Aoe);
    EXPECT_EQ(EnumToName(InteractItemType::MusicBody_SanJiaoTie), "MusicBody_SanJiaoTie");
    // Runs over the member table itself, so a member added there is covered without a change here.
    for (const auto& [name, value] : EnumInfo<InteractItemType>::kMembers)
        EXPECT_EQ(EnumFromText<InteractItemType>(std::to_string(static_cast<int>(value))), value) << name;
}

TEST(UtilityTest, GeneralDispatchRefusesOtherTypes) {
    EXPECT_EQ(Utility::StringToGeneral<int32_t>("3", 0), 3);
    EXPECT_EQ(Utility::StringToGeneral<std::string>("x", "d"), "x");
    engine::LogCapture log;
    EXPECT_FALSE(Utility::StringToGeneral<double>("3", 0.0));
    // The "long" expected below holds where int64_t is long, as on 64-bit Linux; a platform that
    // uses long long would print another name.
    EXPECT_FALSE(Utility::StringToGeneral<int64_t>("3", 0));
    EXPECT_FALSE(Utility::StringToGeneral<engine::Vector3>("3", {}));
    // The readable name, not the compiler's mangled one ("d" for double).
    EXPECT_TRUE(log.Contains("error: Not Support Type: double Convert!"));
    EXPECT_TRUE(log.Contains("error: Not Support Type: long Convert!"));
    EXPECT_TRUE(log.Contains("error: Not Support Type: engine.Vector3 Convert!"));
}

TEST(UtilityTest, CreatesParameterRecordsByClassName) {
    auto p = Utility::CreateInteractItemParam("IIParam_Collider");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->paramType, "IIParam_Collider");
    // The cast proves that the object really has the derived type, which the paramType text alone
    // would not.
    EXPECT_TRUE(std::dynamic_pointer_cast<IIParam_Collider>(p));
    engine::LogCapture log;
    // Class names must match in case, unlike enum names.
    EXPECT_FALSE(Utility::CreateInteractItemParam("iiparam_collider"));
    EXPECT_EQ(log.Count("error: CreateInteractItemParam Error:"), 1);
}

// The text has just enough digits to read back as the same float: 0.1 needs one, while a third
// needs eight. Zero loses its minus sign, and 16777216, which is 2^24, is written out without an
// exponent.
TEST(UtilityTest, NumberTextIsTheShortestExactText) {
    EXPECT_EQ(Utility::NumberText(13), "13");
    EXPECT_EQ(Utility::NumberText(-0.0f), "0");
    EXPECT_EQ(Utility::NumberText(0.1f), "0.1");
    EXPECT_EQ(Utility::NumberText(1.0f / 3), "0.33333334");
    EXPECT_EQ(Utility::NumberText(16777216), "16777216");
}

}  // namespace
}  // namespace pellum::levelmaker
