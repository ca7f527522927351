// Extra content roots: every kind of lookup (resources, scenes, package
// files, listings) tries them in the order given, before the main root.
#include "engine/core/Log.h"
#include "engine/resources/AppPaths.h"
#include "engine/resources/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class ContentRootsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test runs side by side apart; within one run the tests share the
        // folder name, so leftovers are removed first.
        base = fs::temp_directory_path() / ("qr_roots_" + std::to_string(::getpid()));
        fs::remove_all(base);
        // Roots and cache are static. Configure() drops extra roots left over, and clearing the
        // cache keeps a text read under other roots from answering here.
        engine::AppPaths::Configure((base / "main").string(), (base / "data").string());
        engine::Resources::ClearCache();
    }
    // Puts the static state back to the main root alone for whatever test runs next. The cache is
    // cleared before the folder goes because ClearCache() waits for prefetches that may still be
    // reading from it.
    void TearDown() override {
        engine::AppPaths::Configure((base / "main").string(), (base / "data").string());
        engine::Resources::ClearCache();
        fs::remove_all(base);
    }
    void Write(const std::string& root, const std::string& rel, const std::string& text) {
        fs::path p = base / root / rel;
        fs::create_directories(p.parent_path());
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the next lookup.
        std::ofstream(p, std::ios::binary) << text;
    }
    // The fallback text tells a missing file from an empty one.
    std::string Text(const std::string& path) { return engine::Resources::LoadText(path).value_or("<none>"); }
    fs::path base;
};

TEST_F(ContentRootsTest, ExtraRootsAreSearchedInOrderBeforeTheMainRoot) {
    // A is only in main, B in main and one, C in all three, and D only in two, so each letter
    // tests a different path through the search.
    Write("main", "Resources/Levels/A.txt", "main A");
    Write("main", "Resources/Levels/B.txt", "main B");
    Write("main", "Resources/Levels/C.txt", "main C");
    Write("one", "Resources/Levels/B.txt", "one B");
    Write("one", "Resources/Levels/C.txt", "one C");
    Write("two", "Resources/Levels/C.txt", "two C");
    Write("two", "Resources/Levels/D.txt", "two D");
    engine::AppPaths::AddExtraContentRoot((base / "one").string());
    engine::AppPaths::AddExtraContentRoot((base / "two").string());

    EXPECT_EQ(engine::AppPaths::ContentRoots(),
              (std::vector<std::string>{(base / "one").string(), (base / "two").string(), (base / "main").string()}));
    EXPECT_EQ(Text("Levels/A"), "main A");
    EXPECT_EQ(Text("Levels/B"), "one B");
    EXPECT_EQ(Text("Levels/C"), "one C") << "the first extra root given wins";
    EXPECT_EQ(Text("Levels/D"), "two D") << "a file only an extra root has";
    // B and C exist in several roots but are named once. Names come without the Resources folder
    // and the extension, in the form LoadText() takes.
    EXPECT_EQ(engine::Resources::List("Levels", ".txt"),
              (std::vector<std::string>{"Levels/A", "Levels/B", "Levels/C", "Levels/D"}))
        << "one entry per name over all roots";
    EXPECT_FALSE(engine::Resources::LoadText("../one/Resources/Levels/B")) << "paths still stay inside";
}

TEST_F(ContentRootsTest, ScenesAndPackageFilesComeFromTheExtraRootsToo) {
    Write("main", "Scenes/Level-1-1.json", R"({"name":"main"})");
    Write("main", "Scenes/Boot.json", R"({"name":"boot"})");
    Write("extra", "Scenes/Level-1-1.json", R"({"name":"extra"})");
    Write("main", "Package/Config.json", "main config");
    Write("extra", "Package/Only.json", "extra only");
    engine::AppPaths::AddExtraContentRoot((base / "extra").string());
    engine::Resources store;

    // Level-1-1 is in both roots and extra wins; Boot is only in main, so the search falls through
    // to it.
    auto scene = store.SceneJson("Level-1-1");
    ASSERT_TRUE(scene);
    EXPECT_EQ((*scene)["name"].AsString(), "extra");
    ASSERT_TRUE(store.SceneJson("Boot"));
    EXPECT_EQ((*store.SceneJson("Boot"))["name"].AsString(), "boot");
    EXPECT_FALSE(store.SceneJson("Level-9-9"));
    // The leading slash counts from the Package folder, not from the file system's root.
    EXPECT_EQ(engine::Resources::ReadPackageFile("/Config.json").value_or(""), "main config");
    EXPECT_EQ(engine::Resources::ReadPackageFile("/Only.json").value_or(""), "extra only");
}

TEST_F(ContentRootsTest, ConfigureForgetsTheExtraRoots) {
    Write("extra", "Resources/X.txt", "x");
    engine::AppPaths::AddExtraContentRoot((base / "extra").string());
    EXPECT_EQ(Text("X"), "x");
    engine::AppPaths::Configure((base / "main").string(), (base / "data").string());
    // X was read a moment ago and no ClearCache() is called here, so the earlier text must not be
    // served again after Configure().
    EXPECT_EQ(Text("X"), "<none>");
    EXPECT_EQ(engine::AppPaths::ContentRoots().size(), 1u);
}

// The girl's model and a level's scene are parsed on workers ahead of their
// loads: the loads give what they would have given, and a damaged file is
// reported by its load, once, as it would have been.
TEST_F(ContentRootsTest, PrefetchedFilesLoadAsTheyWouldHaveAndReportAtTheLoad) {
    Write("main", "Resources/Player/Model.json", R"({"name":"Model","children":[{"name":"Body"}]})");
    Write("main", "Scenes/Level-9-9.json", R"({"name":"Level-9-9","roots":[]})");
    Write("main", "Resources/Bad.json", R"({"name": )");
    engine::Resources store;
    std::vector<std::string> lines;
    // The sink writes into lines by reference, so it has to be removed before lines goes out of
    // scope.
    const int sink = engine::Log::AddSink([&](engine::LogLevel, const std::string& t) { lines.push_back(t); });

    engine::Resources::PrefetchJson("Player/Model");
    engine::Resources::PrefetchJson("Player/Model");
    engine::Resources::PrefetchScene("Level-9-9");
    // A damaged file, a missing one and a path outside the root: none may log anything at the
    // prefetch.
    engine::Resources::PrefetchJson("Bad");
    engine::Resources::PrefetchJson("Missing");
    engine::Resources::PrefetchJson("../outside");
    EXPECT_TRUE(lines.empty()) << "nothing said before the loads";

    auto model = engine::Resources::LoadJson("Player/Model");
    ASSERT_TRUE(model);
    EXPECT_EQ(engine::WriteJson(*model), R"({"name":"Model","children":[{"name":"Body"}]})");
    EXPECT_EQ(engine::Resources::LoadJson("Player/Model"), model) << "cached";
    auto scene = store.SceneJson("Level-9-9");
    ASSERT_TRUE(scene);
    EXPECT_EQ((*scene)["name"].AsString(), "Level-9-9");
    EXPECT_FALSE(engine::Resources::LoadJson("Bad"));
    // The second load fails too but adds no second line, which the count below checks.
    EXPECT_FALSE(engine::Resources::LoadJson("Bad"));
    ASSERT_EQ(lines.size(), 1u);
    // rfind() from position 0 can match only at the start, so this tests the prefix and leaves the
    // rest of the line open.
    EXPECT_EQ(lines[0].rfind("Damaged content file ", 0), 0u) << lines[0];
    EXPECT_FALSE(engine::Resources::LoadJson("Missing"));

    // A file changed before its first load: a prefetch started after the
    // change reads the new text; ClearCache waits for reads on their way.
    engine::Resources::PrefetchJson("Player/Model");
    // Without this wait a worker could still be reading the file while Write() replaces it, and
    // the old text could answer the later load.
    engine::Resources::ClearCache();
    Write("main", "Resources/Player/Model.json", R"({"name":"Other"})");
    engine::Resources::PrefetchJson("Player/Model");
    auto other = engine::Resources::LoadJson("Player/Model");
    ASSERT_TRUE(other);
    EXPECT_EQ((*other)["name"].AsString(), "Other");
    engine::Log::RemoveSink(sink);
}

}  // namespace
