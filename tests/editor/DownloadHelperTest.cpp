// The editor's loader: scenes and models from the built-in resources, or
// as asset packs from a server address (file:// here), with model requests
// served in the order they were made.
#include "EditorHarness.h"

#include "engine/core/Scene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace editor_test;
namespace fs = std::filesystem;

class DownloadHelperTest : public ::testing::Test, public EditorFixture {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder, which TearDown deletes.
        dir = fs::temp_directory_path() / ("qr-download-helper-" + std::to_string(::getpid()));
        fs::create_directories(dir / "Building");
        fs::create_directories(dir / "Scene");
        // The packs go into Building only. Scene stays empty, so a scene asked of the server fails
        // to download.
        for (const char* n : {"A", "B", "C"}) WritePack(dir / "Building" / (std::string(n) + ".assetbundle"), n);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Pack A holds a template named AModel, so a test can tell the loaded model from the pack's
    // name.
    static void WritePack(const fs::path& file, const std::string& model) {
        std::ofstream(file) << R"({"format":"qr-assetpack","version":1,"name":")" << model
                            << R"(","assets":[{"name":")" << model << R"(","template":{"name":")" << model
                            << R"(Model"}}]})";
    }
    void UseServer() {
        loader->localLoad = false;
        loader->urlRoot = "file://" + dir.string();
    }
    void RunUntil(const std::function<bool()>& done, int frames = 600) {
        // Stops after the given number of frames without reporting it, so the caller has to check
        // the result itself.
        for (int i = 0; i < frames && !done(); ++i) h.RunFrames(1);
    }
    fs::path dir;
};

TEST_F(DownloadHelperTest, ModelRequestsMadeWhileLoadingAreServedInOrder) {
    UseServer();
    std::vector<std::string> got;
    auto record = [&got](engine::SceneObject* m) { got.push_back(m ? m->Name() : "nothing"); };
    loader->LoadItem("A", record);
    EXPECT_TRUE(loader->isLoading);
    loader->LoadItem("C", record);
    loader->LoadItem("Missing", record);
    loader->LoadItem("B", record);
    loader->LoadItem("", record);  // ignored
    // A is already loading, while C, Missing and B wait and the empty name was dropped: three in
    // the cache.
    EXPECT_EQ(loader->downloadCache.size(), 3u);
    RunUntil([&] { return got.size() == 4; });
    EXPECT_EQ(got, (std::vector<std::string>{"AModel", "CModel", "nothing", "BModel"}));
    // The last callback may come before the loader marks itself idle, so it gets two more frames.
    h.RunFrames(2);
    EXPECT_FALSE(loader->isLoading);
    EXPECT_TRUE(h.log.Contains("Missing.assetbundle"));
}

TEST_F(DownloadHelperTest, BuiltInModelsAreTheItemTemplates) {
    std::vector<std::string> got;
    loader->LoadItem("Enemy", [&](engine::SceneObject* m) { got.push_back(m ? m->Name() : "nothing"); });
    loader->LoadItem("Nowhere", [&](engine::SceneObject* m) { got.push_back(m ? m->Name() : "nothing"); });
    // No frames are run: built-in models are handed over within LoadItem itself, and an unknown
    // name also calls back, with null.
    EXPECT_EQ(got, (std::vector<std::string>{"Enemy", "nothing"}));
    EXPECT_FALSE(loader->isLoading);
}

TEST_F(DownloadHelperTest, NamesThatLeaveTheFoldersAreRefused) {
    UseServer();
    bool called = false;
    // A non-null start value that is never dereferenced. It makes the later check for null prove
    // that the callback itself passed null.
    engine::SceneObject* given = reinterpret_cast<engine::SceneObject*>(1);
    loader->LoadItem("../Scene/A", [&](engine::SceneObject* m) { called = true; given = m; });
    EXPECT_TRUE(called);
    EXPECT_EQ(given, nullptr);
    EXPECT_FALSE(loader->isLoading);
    loader->LoadScene("..\\x", nullptr);
    EXPECT_FALSE(loader->isLoading);
    EXPECT_EQ(h.log.Count("refused the name"), 2);
}

TEST_F(DownloadHelperTest, SceneLoadSetsTheLastLevelAndServesLaterRequests) {
    h.AddScene("Level-T", R"({"name":"Level-T","roots":[{"name":"Floor"}]})");
    bool loaded = false;
    loader->LoadScene("Level-T", [&] { loaded = true; });
    EXPECT_TRUE(loader->isLoading);
    std::vector<std::string> got;
    // Asked for while the scene is loading, so it has to wait, although built-in models otherwise
    // come back at once.
    loader->LoadItem("Enemy", [&](engine::SceneObject* m) { got.push_back(m ? m->Name() : "nothing"); });
    RunUntil([&] { return loaded && !got.empty(); });
    EXPECT_TRUE(loaded);
    EXPECT_EQ(loader->lastLevelName, "Level-T");
    EXPECT_FALSE(loader->isLoading);
    EXPECT_EQ(got, (std::vector<std::string>{"Enemy"}));
    EXPECT_NE(engine::SceneManager::GetSceneByName("Level-T"), nullptr);
}

TEST_F(DownloadHelperTest, AFailedSceneDownloadFreesTheLoader) {
    UseServer();
    bool loaded = false;
    loader->LoadScene("Level-X", [&] { loaded = true; });
    // The callback is not called on failure, so the wait is on isLoading. The item loaded
    // afterwards shows that the loader takes new requests again.
    RunUntil([&] { return !loader->isLoading; });
    EXPECT_FALSE(loader->isLoading);
    EXPECT_FALSE(loaded);
    EXPECT_TRUE(h.log.Contains("Level-X.assetbundle"));
    std::vector<std::string> got;
    loader->LoadItem("A", [&](engine::SceneObject* m) { got.push_back(m ? m->Name() : "nothing"); });
    RunUntil([&] { return !got.empty(); });
    EXPECT_EQ(got, (std::vector<std::string>{"AModel"}));
}

}  // namespace
