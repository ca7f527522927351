/*
 * Checks lookups over an enum's names and descriptions, which come from a table supplied by
 * specialising EnumInfo. The enum is declared first, then its table, and the tests query both
 * through Helper and the free functions.
 */
#include "framework/EnumInfo.h"
#include "framework/Helper.h"

#include <gtest/gtest.h>

namespace tests_fw {

// The values have gaps, with Cancel at 16 but fourth in the table, so a lookup that used the value
// as an index would fail.
enum class MessageButton { None = 0, Yes = 1, OK = 2, Cancel = 16 };

}  // namespace tests_fw

template <>
struct pellum::common::EnumInfo<tests_fw::MessageButton> {
    using E = tests_fw::MessageButton;
    // None omits its description while OK supplies one. The list of descriptions keeps that
    // difference, and its entries follow the order of this table.
    static constexpr std::array<EnumMember<E>, 4> kMembers{{
        {"None", E::None},
        {"Yes", E::Yes, "#Yes"},
        {"OK", E::OK, ""},
        {"Cancel", E::Cancel, "#Cancel"},
    }};
};

using pellum::common::Helper;
using tests_fw::MessageButton;

TEST(EnumInfo, DescriptionsAreTheAnnotatedTextsOrEmpty) {
    EXPECT_EQ(Helper::GetDescription(MessageButton::Yes), "#Yes");
    EXPECT_EQ(Helper::GetDescription(MessageButton::None), "");
    // The cast is well defined because a scoped enum can hold any value of its underlying type. A
    // value outside the table yields an empty text and no error.
    EXPECT_EQ(Helper::GetDescription(static_cast<MessageButton>(99)), "") << "not a member";
    auto all = pellum::common::EnumDescriptions<MessageButton>();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_FALSE(all[0].has_value()) << "no description";
    EXPECT_EQ(all[2], std::optional<std::string>("")) << "an empty description is still one";
    EXPECT_EQ(all[3], std::optional<std::string>("#Cancel"));
}

TEST(EnumInfo, MemberNamesMatchIgnoringCase) {
    EXPECT_TRUE(Helper::IsEnumContain<MessageButton>("cancel"));
    EXPECT_TRUE(Helper::IsEnumContain<MessageButton>("OK"));
    // The whole name has to match. Only letter case is ignored, so "cancel" and "yes" are found.
    EXPECT_FALSE(Helper::IsEnumContain<MessageButton>("Maybe"));
    EXPECT_FALSE(Helper::IsEnumContain<MessageButton>(""));
    EXPECT_EQ(pellum::common::EnumName(MessageButton::Cancel), "Cancel");
    // The result converts back to the enum value, so name and value lookups agree in both
    // directions.
    EXPECT_EQ(pellum::common::EnumFromName<MessageButton>("yes"), MessageButton::Yes);
}
