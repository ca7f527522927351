/*
 * Checks LMAssets::LoadFile, which turns the JSON list stored under a level's name into
 * InteractItem records, and the comparer that sorts such records by z. The fixture makes a
 * temporary Resources folder; the loading tests write containers there and load them by name,
 * without the .json ending. Records that cannot be read are skipped, while a container that is
 * absent, refused or not a list gives nothing.
 */
#include "game/LMAssets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/resources/AppPaths.h"
#include "game/IIParam_Collider.h"

namespace pellum::levelmaker {
namespace {

class LMAssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = std::filesystem::temp_directory_path() / ("qr_lmassets_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "Resources");
        // The data folder lies under the same root, so TearDown removes it too.
        engine::AppPaths::Configure(root.string(), (root / "data").string());
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(root / "Resources" / (name + ".json"), std::ios::binary) << text;
    }
    std::filesystem::path root;
};

TEST_F(LMAssetsTest, LoadsTheContainerNamedLikeTheLevel) {
    Write("Level-2-3", R"([{"type":"StartPoint", "scale":{"x":1, "y":1, "z":1}, "simpleData":"1"},)"
                       R"( {"type":"HideArea", "parameters":[{"paramType":"IIParam_Collider", "size":{"x":2, "y":1, "z":2}}]},)"
                       R"( {"type":"Nope"}])");
    engine::LogCapture log;
    auto assets = LMAssets::LoadFile("Level-2-3");
    ASSERT_TRUE(assets);
    ASSERT_EQ(assets->innerList.size(), 2u);
    EXPECT_EQ(assets->innerList[0]->simpleData, "1");
    auto col = assets->innerList[1]->GetParam<IIParam_Collider>();
    ASSERT_TRUE(col);
    EXPECT_EQ(col->innerJson, R"({"paramType":"IIParam_Collider", "size":{"x":2, "y":1, "z":2}})");
    EXPECT_TRUE(log.Contains("record 2 skipped"));
}

// Places in the file count from 0 and include the skipped entries: Wall, Eye and Enemy are 1, 2
// and 5, though they sit at 0, 1 and 2 in innerList.
TEST_F(LMAssetsTest, RecordsKeepTheirPlaceInTheFileWhenOthersAreSkipped) {
    Write("Level-3-1", R"([{"type":"Nope"}, {"type":"Wall"}, {"type":"Eye"}, 7, {"type":"Bad"}, {"type":"Enemy"}])");
    engine::LogCapture log;
    auto assets = LMAssets::LoadFile("Level-3-1");
    ASSERT_TRUE(assets);
    std::vector<int32_t> indices;
    for (const auto& r : assets->innerList) indices.push_back(r->fileIndex);
    EXPECT_EQ(indices, (std::vector<int32_t>{1, 2, 5}));
    EXPECT_EQ(assets->innerList[2]->Clone()->fileIndex, 5) << "a copy keeps the number";
    EXPECT_EQ(InteractItem().fileIndex, -1) << "a record made in code has none";
}

TEST_F(LMAssetsTest, MissingUnsafeOrNonListContainersGiveNothing) {
    Write("NotAList", R"({"type":"Wall"})");
    engine::LogCapture log;
    EXPECT_FALSE(LMAssets::LoadFile("Level-9-9"));
    EXPECT_FALSE(LMAssets::LoadFile("NotAList"));
    EXPECT_TRUE(log.Contains("error: LMAssets: NotAList holds no item list"));
    // Secret and sub really exist, so the relative paths to Secret below fail for their form and
    // not for a missing file; by its plain name it loads.
    Write("Secret", "[]");
    std::filesystem::create_directories(root / "Resources" / "sub");
    for (const char* bad : {"../Resources/Secret", "/etc/passwd", "sub/../Secret", ""}) EXPECT_FALSE(LMAssets::LoadFile(bad)) << bad;
    EXPECT_TRUE(log.Contains("error: Refused resource path \"../Resources/Secret\""));
    EXPECT_TRUE(LMAssets::LoadFile("Secret"));
}

TEST_F(LMAssetsTest, ZOrderPutsLargerZFirstAndKeepsEqualZInOrder) {
    std::vector<std::shared_ptr<InteractItem>> items;
    for (float z : {1.f, 5.f, -2.f, 5.f}) {
        auto i = std::make_shared<InteractItem>();
        i->position.z = z;
        // The size before the push numbers the items 0 to 3. With z of 1, 5, -2 and 5 the sorted
        // order is 1, 3, 0, 2.
        i->modelId = static_cast<int>(items.size());
        items.push_back(i);
    }
    std::stable_sort(items.begin(), items.end(), LMAssets::ZOrderComparer());
    std::vector<int> order;
    for (auto& i : items) order.push_back(i->modelId);
    EXPECT_EQ(order, (std::vector<int>{1, 3, 0, 2}));
    // The two items with z 5 are now in front and compare as equal, which is what lets stable_sort
    // keep their order.
    EXPECT_EQ(LMAssets::ZOrderComparer::Compare(*items[0], *items[1]), 0);
}

}  // namespace
}  // namespace pellum::levelmaker
