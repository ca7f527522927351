#include "game/IDataCell.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/InteractItem.h"

namespace pellum::levelmaker {
namespace {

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

TEST(IDataCellTest, TextThatIsNotAnArrayGivesAnEmptyList) {
    engine::LogCapture log;
    const char* cases[] = {
        R"({"type":"Wall"})", "\"text\"", "", "[{\"type\":\"Wall\"}", "nul",
        "[\"\xff\xfe\"]",  // invalid UTF-8 inside a string
    };
    for (const char* text : cases) {
        ListReadReport report;
        EXPECT_TRUE(IDataCell::DeserializeList<InteractItem>(text, &report).empty()) << text;
        EXPECT_FALSE(report.error.empty()) << text;
    }
    EXPECT_EQ(log.Count("warning: DeserializeList:"), 6);
}

TEST(IDataCellTest, DeepNestingIsRefusedNotACrash) {
    std::string deep = "[" + std::string(100000, '[') + std::string(100000, ']') + "]";
    ListReadReport report;
    EXPECT_TRUE(IDataCell::DeserializeList<InteractItem>(deep, &report).empty());
    EXPECT_NE(report.error.find("nesting"), std::string::npos);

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
    ASSERT_TRUE(IDataCell::Deserialize(R"({"modelId":9})", item));
    EXPECT_EQ(item.modelId, 9);
    EXPECT_EQ(item.simpleData, "keep");
}

}  // namespace
}  // namespace pellum::levelmaker
