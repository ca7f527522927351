/*
 * Checks how IDataCell reads and writes lists of InteractItem records as JSON. DeserializeList
 * returns the records it could read and describes the rest in a ListReadReport: error concerns the
 * text as a whole, skipped holds the index and reason of each record left out, and repairs lists
 * damage that was mended. The tests compare that report with the returned list and the log. The
 * last two cover the round trip and reading over an existing item.
 */
#include "game/IDataCell.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/InteractItem.h"

namespace pellum::levelmaker {
namespace {

// Of the five entries, 0 and 4 load. The reported index is the place in the JSON array, not in the
// returned list, so a caller can find the record in its source.
TEST(IDataCellTest, ListSkipsUnreadableRecordsAndReportsTheirIndex) {
    engine::LogCapture log;
    ListReadReport report;
    auto list = IDataCell::DeserializeList<InteractItem>(
        R"([{"type":"Wall"}, {"type":"Dragon"}, 5, {"type":"Eye", "parameters":[{"paramType":"X"}]}, {"type":"Body"}])",
        &report);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->type, InteractItemType::Wall);
    EXPECT_EQ(list[1]->type, InteractItemType::Body);
    ASSERT_EQ(report.skipped.size(), 3u);
    EXPECT_EQ(report.skipped[0].index, 1u);
    EXPECT_EQ(report.skipped[1].index, 2u);
    EXPECT_EQ(report.skipped[2].index, 3u);
    EXPECT_TRUE(log.Contains("error: DeserializeList: record 1 skipped: field \"type\": unknown InteractItemType \"Dragon\""));
    EXPECT_TRUE(log.Contains("record 3 skipped: parameter 0: unknown paramType \"X\""));
}

// An object, a string, empty text, an unclosed array, a cut-off word and a stray byte: none yields
// a list. A list can also be empty because its records were all skipped, so error is what marks a
// failure of the whole text.
TEST(IDataCellTest, TextThatIsNotAnArrayGivesAnEmptyList) {
    engine::LogCapture log;
    const char* cases[] = {
        R"({"type":"Wall"})", "\"text\"", "", "[{\"type\":\"Wall\"}", "nul", "[\xff]",
    };
    for (const char* text : cases) {
        ListReadReport report;
        EXPECT_TRUE(IDataCell::DeserializeList<InteractItem>(text, &report).empty()) << text;
        EXPECT_FALSE(report.error.empty()) << text;
    }
    EXPECT_EQ(log.Count("warning: DeserializeList:"), 6);
}

// One bad byte or one number out of range costs at most its own record.
TEST(IDataCellTest, ADamagedRecordCostsOnlyItselfAndTheRestLoads) {
    const std::string wall = R"({"type":"Wall", "scale":{"x":1, "y":1, "z":1}})";
    // In the kept cases a bad byte or lone surrogate in displayName becomes U+FFFD (the bytes EF
    // BF BD), while the raw control character stays as it is. The skipped cases have a number
    // beyond a double or, like -4e38, beyond a float only. The literal with \x01 is split before
    // the b because the hex escape would otherwise take in that letter.
    struct Case {
        const char* name;
        std::string first;        // the damaged first record
        bool kept;                // read (with the damage repaired) or skipped
        std::string displayName;  // of the first record, when kept
        const char* reason;       // why it was skipped, when not kept
    } cases[] = {
        {"invalid UTF-8 in a string", "{\"type\":\"Eye\", \"displayName\":\"ey\xE9\"}", true, "ey\xEF\xBF\xBD", ""},
        {"a lone surrogate escape", R"({"type":"Eye", "displayName":"\ud83d!"})", true, "\xEF\xBF\xBD!", ""},
        {"a raw control character", "{\"type\":\"Eye\", \"displayName\":\"a\x01" "b\"}", true, "a\x01" "b", ""},
        {"invalid UTF-8 in a key", "{\"type\":\"Eye\", \"\xC3\":1}", true, "", ""},
        {"a double overflow in a vector", R"({"type":"Eye", "position":{"x":1e400, "y":0, "z":0}})", false, "",
         "field \"position\": number out of range"},
        {"a float overflow in a vector", R"({"type":"Eye", "scale":{"x":1, "y":-4e38, "z":1}})", false, "",
         "field \"scale\": number out of range"},
        {"an overflow in an integer", R"({"type":"Eye", "modelId":-1e400})", false, "",
         "field \"modelId\": number out of range"},
        {"an overflow in a string field", R"({"type":"Eye", "simpleData":1e999})", false, "",
         "field \"simpleData\": number out of range"},
        {"an overflow in a parameter", R"({"type":"Eye", "parameters":[{"paramType":"IIParam_Move", "costTime":1e400}]})",
         false, "", "field \"costTime\": number out of range"},
        {"an overflow in a point list",
         R"({"type":"Eye", "parameters":[{"paramType":"IIParam_Move", "points":[{"x":0, "y":0, "z":1e400}]}]})", false,
         "", "number out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::LogCapture log;
        ListReadReport report;
        // Two good records follow the damaged one, so a reader that lost its place would miss
        // them. The list has 3 records if the first is kept and 2 if not.
        auto list = IDataCell::DeserializeList<InteractItem>("[" + c.first + ", " + wall + ", " + wall + "]", &report);
        EXPECT_TRUE(report.error.empty()) << report.error;
        ASSERT_EQ(list.size(), c.kept ? 3u : 2u);
        EXPECT_EQ(list.back()->type, InteractItemType::Wall);
        if (c.kept) {
            EXPECT_TRUE(report.skipped.empty());
            EXPECT_EQ(report.repairs.size(), 1u) << "the repair is reported";
            EXPECT_FALSE(report.Clean());
            EXPECT_TRUE(log.Contains("warning: DeserializeList: byte "));
            EXPECT_EQ(list[0]->type, InteractItemType::Eye);
            EXPECT_EQ(list[0]->displayName, c.displayName);
        } else {
            ASSERT_EQ(report.skipped.size(), 1u);
            EXPECT_EQ(report.skipped[0].index, 0u);
            EXPECT_NE(report.skipped[0].message.find(c.reason), std::string::npos) << report.skipped[0].message;
            EXPECT_TRUE(log.Contains("error: DeserializeList: record 0 skipped: "));
        }
    }
}

TEST(IDataCellTest, DeepNestingIsRefusedNotACrash) {
    // This text is 100,001 arrays deep, and the parser must stop with an error that mentions
    // nesting instead of recursing until the stack runs out.
    std::string deep = "[" + std::string(100000, '[') + std::string(100000, ']') + "]";
    ListReadReport report;
    EXPECT_TRUE(IDataCell::DeserializeList<InteractItem>(deep, &report).empty());
    EXPECT_NE(report.error.find("nesting"), std::string::npos);

    // 200 levels inside one record are charged to that record, which is skipped.
    std::string deepInItem = R"([{"simpleData":)" + std::string(200, '[') + std::string(200, ']') + "}]";
    ListReadReport itemReport;
    EXPECT_TRUE(IDataCell::DeserializeList<InteractItem>(deepInItem, &itemReport).empty());
    EXPECT_EQ(itemReport.skipped.size(), 1u);
}

TEST(IDataCellTest, ListWriteAndReadAgreeRecordForRecord) {
    std::vector<std::shared_ptr<InteractItem>> items;
    for (int i = 0; i < 3; ++i) {
        auto it = std::make_shared<InteractItem>();
        it->type = static_cast<InteractItemType>(i + 1);
        it->position = {static_cast<float>(i), 0, 1.0625f};
        items.push_back(it);
    }
    // 1.0625 lies exactly between 1.062 and 1.063 and is written with the even digit. Writing
    // loses digits, so the round trip below compares texts and not positions.
    std::string text = IDataCell::SerializeList(items);
    EXPECT_EQ(text.substr(0, 61), R"([{"type":"StartPoint", "position":{"x":0, "y":0, "z":1.062}, )");
    auto back = IDataCell::DeserializeList<InteractItem>(text);
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(IDataCell::SerializeList(back), text);
    EXPECT_EQ(IDataCell::SerializeList(std::vector<std::shared_ptr<InteractItem>>{}), "[]");
}

TEST(IDataCellTest, OverrideReadKeepsAbsentFields) {
    InteractItem item;
    item.simpleData = "keep";
    item.modelId = 4;
    // Only modelId is in the text, so it goes from 4 to 9 and simpleData is not reset.
    ASSERT_TRUE(IDataCell::Deserialize(R"({"modelId":9})", item));
    EXPECT_EQ(item.modelId, 9);
    EXPECT_EQ(item.simpleData, "keep");
}

}  // namespace
}  // namespace pellum::levelmaker
