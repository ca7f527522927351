/*
 * Tests a shared manager that loads and saves level item lists through two replaceable hooks and
 * keeps parsed lists in caches. Each test installs its own hooks, calls the manager and checks
 * what reached the hook or came back from the cache. Loaded lists and lists parsed from given text
 * are cached separately and behave differently when the cache is cleared.
 */
#include "game/DataFileManager.h"

#include <gtest/gtest.h>

namespace pellum::levelmaker {
namespace {

class DataFileManagerTest : public ::testing::Test {
protected:
    // The manager outlives each test and the hooks may capture a test's locals, so both hooks and
    // both caches are emptied here.
    void TearDown() override {
        auto& m = DataFileManager::Instance();
        m.LoadFileFunc = nullptr;
        m.SaveFileFunc = nullptr;
        m.dataCache.clear();
        m.iiDataCache.clear();
    }
};

TEST_F(DataFileManagerTest, WithoutHooksThereIsNoData) {
    auto& m = DataFileManager::Instance();
    EXPECT_FALSE(m.GetData<InteractItem>("a"));
    EXPECT_FALSE(m.GetIIData("a", "[]"));
    EXPECT_FALSE(m.IsDataExist("a"));
    m.SetData<InteractItem>("a", {});  // no hook: nothing happens
}

TEST_F(DataFileManagerTest, ReadsThroughTheHookOnceAndCaches) {
    auto& m = DataFileManager::Instance();
    int loads = 0;
    m.LoadFileFunc = [&](const std::string& name) -> std::optional<std::string> {
        ++loads;
        if (name == "L") return std::string(R"([{"type":"Eye"}, {"type":"Body"}])");
        return std::nullopt;
    };
    auto first = m.GetData<InteractItem>("L");
    ASSERT_TRUE(first);
    ASSERT_EQ(first->size(), 2u);
    auto second = m.GetData<InteractItem>("L");
    EXPECT_EQ(loads, 1);
    EXPECT_EQ((*second)[1], (*first)[1]);
    EXPECT_FALSE(m.GetData<InteractItem>("missing"));
    EXPECT_TRUE(m.IsDataExist("L"));
    EXPECT_FALSE(m.IsDataExist("missing"));

    m.ClearCache();
    m.GetData<InteractItem>("L");
    // The calls add up as L 1, missing 2, the two IsDataExist calls 3 and 4, and the reload 5.
    // IsDataExist asks the hook even for a cached name.
    EXPECT_EQ(loads, 5);  // "missing", two IsDataExist calls and the reload
}

TEST_F(DataFileManagerTest, ItemCacheParsesTheGivenTextOnlyOnce) {
    auto& m = DataFileManager::Instance();
    // The hook finds nothing, but one must be set: without it GetIIData returns no data even for
    // valid text.
    m.LoadFileFunc = [](const std::string&) -> std::optional<std::string> { return std::nullopt; };
    auto a = m.GetIIData("L", R"([{"type":"Wall"}])");
    ASSERT_TRUE(a);
    ASSERT_EQ(a->size(), 1u);
    auto b = m.GetIIData("L", R"([])");
    EXPECT_EQ(b->size(), 1u);
    m.ClearCache();
    // ClearCache leaves this item cache alone, so the wall parsed first is returned and the new
    // text is ignored.
    EXPECT_EQ(m.GetIIData("L", "[]")->size(), 1u);
}

TEST_F(DataFileManagerTest, SetDataPassesTheListText) {
    auto& m = DataFileManager::Instance();
    std::string savedName, savedText;
    m.SaveFileFunc = [&](const std::string& n, const std::string& t) { savedName = n; savedText = t; };
    auto item = std::make_shared<InteractItem>();
    item->type = InteractItemType::Water;
    m.SetData<InteractItem>("W", {item});
    EXPECT_EQ(savedName, "W");
    EXPECT_EQ(savedText, R"([{"type":"Water", "parameters":[]}])");
    // Saving does not put the list in the cache, so a later GetData would go through the load
    // hook.
    EXPECT_TRUE(m.dataCache.empty());
}

}  // namespace
}  // namespace pellum::levelmaker
