/*
 * Tests AssetLoader through its public calls: direct and queued resource loads, scene loads, packs
 * from the data folder, the package and bytes, and downloads from a local HTTP server. The tests
 * write their files through the harness, fetch the loader singleton and start its routines on a
 * Runner component. Callbacks that wait for a later frame arrive only while the test runs frames,
 * by RunFrames for a fixed number or RunUntil for a condition, and they leave their results in
 * locals or fixture fields. Failures are checked through the harness log.
 */
#include "assets/AssetLoader.h"

#include "assets/AssetsTestSupport.h"
#include "support/TestHttpServer.h"
#include "engine/net/WebTransfer.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <mutex>

using orvane::indiegame::AssetDownload;
using orvane::indiegame::AssetLoader;
using orvane::indiegame::AssetPath;
using orvane::indiegame::PackAsset;
using orvane::indiegame::TextAsset;
using engine::WebTransfer;
using testing_support::AssetsHarness;
using testing_support::TestHttpServer;

namespace {

// Hosts the routines the tests start, as game code would on its own component.
class Runner : public engine::Component {};

Runner* MakeRunner() { return engine::SceneObject::Create("Runner")->AddComponent<Runner>(); }

// A version 4 GUID in its 36-character hyphenated form.
bool IsGuid(const std::string& g) {
    if (g.size() != 36) return false;
    for (size_t i = 0; i < g.size(); ++i) {
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        // Positions 8, 13, 18 and 23 must hold a hyphen and the others a lowercase hex digit;
        // isupper turns down A to F, which isxdigit alone would accept.
        if (dash ? g[i] != '-' : !std::isxdigit(static_cast<unsigned char>(g[i])) || std::isupper(g[i])) return false;
    }
    // Character 14 is the version digit, and character 19 carries the variant bits, which leave
    // only 8, 9, a or b.
    return g[14] == '4' && std::string("89ab").find(g[19]) != std::string::npos;
}

// The assets and scenes arguments go in as raw JSON, so callers pass complete arrays. The result
// starts with its opening brace, which the Lamp pack below relies on when it inserts a key at
// position 1.
std::string Pack(const std::string& name, const std::string& assets, const std::string& scenes = "[]") {
    return R"({"format": "qr-assetpack", "version": 1, "name": ")" + name + R"(", "assets": )" + assets +
           R"(, "scenes": )" + scenes + "}";
}

// ---- the resource store ----

TEST(AssetLoaderTest, AssetPathsAreTheFolderAndTheNameJoinedAsTheyAre) {
    AssetsHarness h;
    h.AddTemplate("UI/UI_Main", R"({"name": "UI_Main"})");
    h.AddTemplate("BaseNode", R"({"name": "BaseNode"})");
    h.WriteContent("Resources/Config/GameSetting.json", R"({"speed": 2})");
    AssetLoader* loader = AssetLoader::Instance();
    // Cleared here so that the last check sees only what the loads below write.
    h.log.Clear();

    engine::SceneObject* ui = loader->LoadAsset<engine::SceneObject>("UI_Main", "UI/");
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->Name(), "UI_Main");
    EXPECT_NE(loader->LoadAsset<engine::SceneObject>("BaseNode", ""), nullptr);
    auto setting = loader->LoadAsset<TextAsset>("GameSetting", AssetPath::ConfigPath);
    ASSERT_TRUE(setting);
    EXPECT_EQ(setting->name, "GameSetting");
    EXPECT_EQ(setting->text, R"({"speed": 2})");

    // Folder and name are joined as plain text, so "UI/UI_" + "Main" reaches the same path as
    // "UI/" + "UI_Main" and gives the same object, not a second copy.
    EXPECT_EQ(loader->LoadAsset<engine::SceneObject>("Main", "UI/UI_"), ui);
    // No slash is added between the two: this asks for "UIUI_Main", which does not exist.
    EXPECT_EQ(loader->LoadAsset<engine::SceneObject>("UI_Main", "UI"), nullptr);
    EXPECT_EQ(loader->LoadAsset<TextAsset>("Nothing", "Config/"), nullptr);
    // The two failed loads above return null without logging anything.
    EXPECT_TRUE(h.log.Lines().empty()) << h.log.Lines().front();
}

TEST(AssetLoaderTest, DeferredLoadsCallBackOnALaterFrameInQueueOrder) {
    AssetsHarness h;
    h.AddTemplate("Effect/A", R"({"name": "A"})");
    AssetLoader* loader = AssetLoader::Instance();
    std::vector<std::string> calls;
    loader->LoadAssetAsy<engine::SceneObject>("A", "Effect/", [&](engine::SceneObject* o) {
        // The frame number is recorded with the name, so the expected list proves both the order
        // and the frame of the calls.
        calls.push_back(o ? o->Name() + "@" + std::to_string(engine::Time::FrameCount()) : "none");
        // Queued while the drain runs: served in the same pass.
        loader->LoadAssetAsy<engine::SceneObject>("Z", "Effect/", [&](engine::SceneObject* z) {
            calls.push_back(z ? "Z" : "missing@" + std::to_string(engine::Time::FrameCount()));
        });
    });
    // Queued before the first callback runs, hence ahead of "Z", which joins the queue only during
    // the drain. A missing asset still gets its callback, with null.
    loader->LoadAssetAsy<TextAsset>("B", "Effect/", [&](std::shared_ptr<const TextAsset> t) {
        calls.push_back(t ? "B" : "noB@" + std::to_string(engine::Time::FrameCount()));
    });
    // Even an asset that exists is not handed over inside the queueing call.
    EXPECT_TRUE(calls.empty());
    h.RunFrames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"A@1", "noB@1", "missing@1"}));
    EXPECT_EQ(loader->PendingLoadCount(), 0u);
}

TEST(AssetLoaderTest, DestroyingTheLoaderDropsQueuedLoadsSilently) {
    AssetsHarness h;
    h.AddTemplate("A", R"({"name": "A"})");
    AssetLoader* loader = AssetLoader::Instance();
    bool called = false;
    loader->LoadAssetAsy<engine::SceneObject>("A", "", [&](engine::SceneObject*) { called = true; });
    // Destroyed before a frame has run, so the load is still in the queue at this point.
    engine::SceneObject::DestroyImmediate(loader->Owner());
    h.RunFrames(3);
    EXPECT_FALSE(called);
    EXPECT_FALSE(h.log.Contains("error"));
}

TEST(AssetLoaderTest, TheDrainGoesOnAfterTheLoaderIsEnabledAgain) {
    AssetsHarness h;
    AssetLoader* loader = AssetLoader::Instance();
    loader->SetEnabled(false);
    // A frame passes while the loader is disabled, so the drain has to resume afterwards, not
    // merely carry on undisturbed.
    h.RunFrames(1);
    loader->SetEnabled(true);
    int calls = 0;
    loader->LoadAssetAsy<TextAsset>("X", "", [&](std::shared_ptr<const TextAsset>) { ++calls; });
    // The second frame would show a request that is served twice.
    h.RunFrames(2);
    EXPECT_EQ(calls, 1);
}

TEST(AssetLoaderTest, ThePreloadListIsAJsonArrayOfNames) {
    AssetsHarness h;
    AssetLoader* loader = AssetLoader::Instance();
    // The number 7 comes back as the string "7", and the dot in "R1.5" is part of the name, not
    // the start of an extension.
    h.WriteContent("Resources/Effect/PreloadList.json", R"(["S01_FogSpread", "S01_FogSpread_R1.5", 7])");
    auto list = loader->GetPreloadList("Effect/");
    ASSERT_TRUE(list);
    EXPECT_EQ(*list, (std::vector<std::string>{"S01_FogSpread", "S01_FogSpread_R1.5", "7"}));

    // Valid JSON of the wrong kind gives an empty result and its own message, distinct from the
    // one for a missing list. Both messages name the path without an extension.
    h.WriteContent("Resources/Bad/PreloadList.txt", R"({"a": 1})");
    EXPECT_FALSE(loader->GetPreloadList("Bad/"));
    EXPECT_TRUE(h.log.Contains("error: The preload list \"Bad/PreloadList\" is not a JSON array"));
    EXPECT_FALSE(loader->GetPreloadList("None/"));
    EXPECT_TRUE(h.log.Contains("error: The preload list \"None/PreloadList\" is missing"));
}

TEST(AssetLoaderTest, PackageFilesAreReadAtOnceAndRefusedOutsideThePackage) {
    AssetsHarness h;
    h.WriteContent("Package/SdkConfig.json", "{}");
    // This file really exists beside the Package folder, so the empty answer to "/../secret.txt"
    // comes from the refusal and not from a missing file.
    h.WriteContent("secret.txt", "no");
    AssetLoader* loader = AssetLoader::Instance();
    EXPECT_EQ(loader->LoadStreamText("/SdkConfig.json"), "{}");
    // A package file that does not exist reads as an empty string, so the caller cannot tell it
    // from an empty file.
    EXPECT_EQ(loader->LoadStreamText("/Localization/Fr/UI.xml"), "");
    EXPECT_EQ(loader->LoadStreamText("/../secret.txt"), "");
    EXPECT_TRUE(h.log.Contains("error: Refused package path"));
}

// ---- scenes ----

TEST(AssetLoaderTest, LoadSceneWaitsForTheAsynchronousLoadThenCallsBack) {
    AssetsHarness h;
    h.AddScene("Boot", R"({"name": "Boot", "roots": [{"name": "Keeper"}]})");
    h.AddScene("Level-1-1", R"({"name": "Level-1-1", "roots": [{"name": "Floor"}]})");
    ASSERT_NE(engine::SceneManager::LoadScene("Boot"), nullptr);
    AssetLoader* loader = AssetLoader::Instance();
    // The loader and the runner are kept across scene changes because the second load below
    // replaces the open scenes, and the routine has to outlive that.
    loader->Owner()->DontDestroyOnLoad();
    Runner* runner = MakeRunner();
    runner->Owner()->DontDestroyOnLoad();

    int called = 0;
    runner->StartRoutine(loader->LoadScene("Level-1-1", true, [&](engine::SceneObject* o) {
        EXPECT_EQ(o, nullptr);
        // The callback gets no object; what it can count on is that the scene's roots are already
        // there.
        EXPECT_NE(engine::SceneObject::Find("Floor"), nullptr);
        ++called;
    }));
    EXPECT_EQ(called, 0);
    ASSERT_TRUE(h.RunUntil([&] { return called > 0; }, 20));
    EXPECT_NE(engine::SceneObject::Find("Keeper"), nullptr);  // additive

    // With no callback there is nothing to wait for, so the condition below is never true and the
    // run goes on to its limit of 6.
    runner->StartRoutine(loader->LoadScene("Level-1-1", false, nullptr));
    h.RunUntil([] { return false; }, 6);
    EXPECT_EQ(engine::SceneObject::Find("Keeper"), nullptr);
    EXPECT_NE(engine::SceneObject::Find("Floor"), nullptr);
    loader->UnLoadScene("Level-1-1");
    // No frame runs between the unload call and this check, so it covers only the state right
    // after the call.
    EXPECT_NE(engine::SceneObject::Find("Floor"), nullptr);
}

// ---- packs from the persistent folder, the package and bytes ----

TEST(AssetLoaderTest, ACachedSceneLoadsAfterItsThreeSharedPacks) {
    AssetsHarness h;
    // The scene pack comes with three packs named after it plus a suffix; for "Forest" these are
    // Forest_tex, Forest_shader and Forest_prefab, each in a file of its own.
    for (const char* part : {"_tex", "_shader", "_prefab"})
        h.WriteData(std::string("AssetBundles/Scene/Forest") + part + ".assetbundle",
                    Pack(std::string("Forest") + part, R"([{"name": "Tree", "template": {"name": "Tree"}}])"));
    h.WriteData("AssetBundles/Scene/Forest.assetbundle",
                Pack("Forest", "[]", R"([{"name": "Forest", "roots": [{"name": "Ground"}]}])"));
    AssetLoader* loader = AssetLoader::Instance();
    loader->Owner()->DontDestroyOnLoad();
    Runner* runner = MakeRunner();
    runner->Owner()->DontDestroyOnLoad();

    bool loaded = false;
    runner->StartRoutine(loader->LoadCachedScene("Forest", false, [&](engine::SceneObject*) { loaded = true; }));
    ASSERT_TRUE(h.RunUntil([&] { return loaded; }, 60));
    EXPECT_NE(engine::SceneObject::Find("Ground"), nullptr);
    // The shared packs stay registered after the scene has loaded, until ClearSharedAsset drops
    // them.
    for (const char* part : {"Forest_tex", "Forest_shader", "Forest_prefab"}) EXPECT_TRUE(loader->HasSharedAsset(part));
    // The scene pack itself is unloaded: the content source is the engine's own again.
    EXPECT_EQ(h.engine.Content(), &h.content);

    // Already cached: no download happens, so a removed file does not matter.
    std::filesystem::remove(h.root / "data/AssetBundles/Scene/Forest_tex.assetbundle");
    h.log.Clear();
    bool ended = false;
    // The lambda captures nothing and takes the loader and the flag as parameters. The lambda
    // object is gone once this statement ends, while parameters live in the coroutine's own frame,
    // so captures would dangle if the routine were suspended.
    runner->StartRoutine([](AssetLoader* l, bool& e) -> engine::Routine {
        co_await l->LoadCachedShared("Forest_tex", nullptr);
        e = true;
    }(loader, ended));
    // No frame has run since the start: with the pack cached, the routine gets to its end inside
    // StartRoutine.
    EXPECT_TRUE(ended);
    EXPECT_TRUE(h.log.Lines().empty());

    loader->ClearSharedAsset();
    EXPECT_FALSE(loader->HasSharedAsset("Forest_tex"));
}

TEST(AssetLoaderTest, AMissingCachedScenePackIsLoggedAndNeverCallsBack) {
    AssetsHarness h;
    AssetLoader* loader = AssetLoader::Instance();
    Runner* runner = MakeRunner();
    bool called = false;
    auto h1 = runner->StartRoutine(loader->LoadCachedScene("Nowhere", false, [&](engine::SceneObject*) { called = true; }));
    // The wait is on the routine handle, because the callback that other tests wait for does not
    // come here.
    h.RunUntil([&] { return !h1.IsRunning(); }, 60);
    // Tells a routine that ended by itself from a wait that merely reached its limit.
    EXPECT_FALSE(h1.IsRunning());
    EXPECT_FALSE(called);
    EXPECT_TRUE(h.log.Contains("error: Couldn't open file file:///"));
    EXPECT_TRUE(h.log.Contains("Nowhere.assetbundle"));
}

TEST(AssetLoaderTest, CachedStreamingAndByteBackedPacksHandOverTheirAssets) {
    AssetsHarness h;
    // The insert at position 1 puts the mainAsset key just inside the opening brace. Note stands
    // first in the list, so getting Lamp shows that the key decides and not the order.
    h.WriteData("AssetBundles/Items/Lamp.assetbundle",
                Pack("Lamp", R"([{"name": "Note", "text": "n"}, {"name": "Lamp", "template": {"name": "Lamp"}}])")
                    .insert(1, R"("mainAsset": "Lamp", )"));
    h.WriteContent("Package/AssetBundles/Items/Chair.assetbundle", Pack("Chair", R"([{"name": "Chair", "text": "c"}])"));
    // This pack has no mainAsset key at the top; instead one asset is itself named "mainAsset",
    // and that one is built although Other comes first.
    h.WriteContent("Resources/AssetBundles/Boat.bytes",
                   Pack("Boat", R"([{"name": "Other", "template": {"name": "Other"}},
                                    {"name": "mainAsset", "template": {"name": "Boat"}}])"));
    AssetLoader* loader = AssetLoader::Instance();
    Runner* runner = MakeRunner();

    std::shared_ptr<PackAsset> lamp;
    std::shared_ptr<AssetDownload> chair;
    // Callers give the path below AssetBundles without its extension: "/Items/Lamp" is read from
    // AssetBundles/Items/Lamp.assetbundle.
    runner->StartRoutine(loader->LoadCachedAsset("/Items/Lamp", [&](std::shared_ptr<PackAsset> a) { lamp = a; }));
    runner->StartRoutine(loader->LoadStreamingAsset("/Items/Chair", [&](std::shared_ptr<AssetDownload> d) { chair = d; }));
    // Called without a callback, so the test waits for the handle to stop and then finds the built
    // object by name.
    auto boat = runner->StartRoutine(loader->LoadLocalBytesAsset("Boat", nullptr));
    ASSERT_TRUE(h.RunUntil([&] { return lamp && chair && !boat.IsRunning(); }, 60));
    EXPECT_EQ(lamp->object->Name(), "Lamp");
    ASSERT_TRUE(chair->Pack());
    EXPECT_EQ(chair->Pack()->LoadAsset("Chair")->data, "c");
    engine::SceneObject* built = engine::SceneObject::Find("Boat");
    ASSERT_NE(built, nullptr);
    // The object has to be an instance in a running scene, not the template held in an asset
    // scene.
    EXPECT_FALSE(built->GetScene()->IsAssetScene());

    bool missing = false;
    auto gone = runner->StartRoutine(loader->LoadStreamingAsset("/Items/Table", [&](auto) { missing = true; }));
    h.RunUntil([&] { return !gone.IsRunning(); }, 10);
    EXPECT_FALSE(missing);
    EXPECT_TRUE(h.log.Contains("error: Couldn't open file jar:file://"));
}

// ---- downloads from the download base URL ----

class AssetLoaderWebTest : public ::testing::Test {
protected:
    // The last part of the requested name picks the behaviour: "news" answers at once, "silent"
    // holds the whole answer at the gate, "slow" sends half and holds the rest, and other names
    // get a 404. The routes are set before the server starts, and the download host once it is
    // running.
    void SetUp() override {
        server.server.Get(R"(/resdown/Assetbundles/notes/(\w+)\.txt)",
                          [this](const httplib::Request& req, httplib::Response& res) {
                              {
                                  // Handlers run on server threads while the test reads the list
                                  // on its own. The inner block releases the lock before a handler
                                  // can wait at the gate; held longer, it would block other
                                  // requests and the test.
                                  std::lock_guard<std::mutex> lock(mutex);
                                  targets.push_back(req.target);
                              }
                              if (req.matches[1] == "news") return res.set_content("fresh news", "text/plain");
                              if (req.matches[1] == "silent") {
                                  server.WaitAtGate();
                                  return res.set_content("too late", "text/plain");
                              }
                              if (req.matches[1] == "slow") {
                                  // Sent in chunks so that "first " can reach the client while
                                  // "second" is still held back; each part is 6 bytes long.
                                  res.set_chunked_content_provider("text/plain", [this](size_t, httplib::DataSink& sink) {
                                      sink.write("first ", 6);
                                      server.WaitAtGate();
                                      sink.write("second", 6);
                                      sink.done();
                                      return true;
                                  });
                                  return;
                              }
                              res.status = 404;
                          });
        server.server.Get("/resdown/Assetbundles/packs/Hat.assetbundle", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(Pack("Hat", R"([{"name": "Hat", "text": "h"}])"), "application/octet-stream");
        });
        server.Start();
        AssetPath::SetDownloadHost(server.Host());
        loader = AssetLoader::Instance();
        runner = MakeRunner();
    }
    // The host is static state and would otherwise still name this test's server in later tests.
    void TearDown() override { AssetPath::SetDownloadHost(""); }

    // Starts LoadWWWText; the answer lands in `got`.
    void Fetch(const std::string& shortUrl) {
        runner->StartRoutine(loader->LoadWWWText(shortUrl, [this](const std::string& text) {
            got = text;
            gotAt = engine::Time::GameTime();
        }));
    }

    TestHttpServer server;
    AssetsHarness h;
    AssetLoader* loader = nullptr;
    Runner* runner = nullptr;
    std::mutex mutex;
    std::vector<std::string> targets;
    // Optional, so that "no answer yet" differs from each text that can arrive, the "error" answer
    // included.
    std::optional<std::string> got;
    // Game time at the moment of the answer, which the time-out test compares with the limit.
    double gotAt = 0;
};

TEST_F(AssetLoaderWebTest, ATextComesFromItsOwnUrlEachTime) {
    engine::Time::SetTimeScale(0);  // no stall time-out while the answer travels
    Fetch("/notes/news");
    ASSERT_TRUE(h.RunUntil([&] { return got.has_value(); }));
    EXPECT_EQ(*got, "fresh news");
    got.reset();
    Fetch("/notes/news");
    ASSERT_TRUE(h.RunUntil([&] { return got.has_value(); }));
    // The server threads write this list, so reading it needs the same lock.
    std::lock_guard<std::mutex> lock(mutex);
    ASSERT_EQ(targets.size(), 2u);
    // What follows the question mark must be a GUID, and a new one for each request, so two
    // fetches of the same text never share a URL.
    const std::string prefix = "/resdown/Assetbundles/notes/news.txt?";
    for (const std::string& t : targets) {
        ASSERT_EQ(t.compare(0, prefix.size(), prefix), 0) << t;
        EXPECT_TRUE(IsGuid(t.substr(prefix.size()))) << t;
    }
    EXPECT_NE(targets[0], targets[1]);
}

TEST_F(AssetLoaderWebTest, AFailedTextDownloadIsLoggedAndAnswersError) {
    engine::Time::SetTimeScale(0);
    Fetch("/notes/gone");
    ASSERT_TRUE(h.RunUntil([&] { return got.has_value(); }));
    // The caller gets the plain word "error"; the HTTP status appears only in the log.
    EXPECT_EQ(*got, "error");
    EXPECT_TRUE(h.log.Contains("error: HTTP 404"));
}

TEST_F(AssetLoaderWebTest, AnEndpointThatNeverAnswersTimesOutAfterFourGameSeconds) {
    // Unlike the other tests here, this one does not stop the time scale: the stall timer counts
    // game time and has to run out.
    Fetch("/notes/silent");
    ASSERT_TRUE(h.RunUntil([&] { return got.has_value(); }));
    EXPECT_EQ(*got, "error");
    EXPECT_GE(gotAt, AssetLoader::kStallTimeout);
    // The upper bound leaves a tenth of a second for the frame in which the timer is noticed.
    EXPECT_LT(gotAt, AssetLoader::kStallTimeout + 0.1);
}

TEST_F(AssetLoaderWebTest, ADownloadThatHasStartedIsWaitedForPastTheTimeOut) {
    engine::Time::SetTimeScale(0);  // the stall timer holds until data has arrived
    // The byte count is a total over all transfers, so arrival shows as growth over this value and
    // not as a count above zero.
    uint64_t before = WebTransfer::TotalBytesReceived();
    Fetch("/notes/slow");
    ASSERT_TRUE(h.RunUntil([&] { return WebTransfer::TotalBytesReceived() > before; }));
    // By now "first " has arrived, so letting game time run again must not end the download,
    // although the rest is still held at the gate.
    engine::Time::SetTimeScale(1);
    h.RunFrames(400);  // well past 4 game seconds
    EXPECT_FALSE(got.has_value());
    server.OpenGate();
    ASSERT_TRUE(h.RunUntil([&] { return got.has_value(); }));
    EXPECT_EQ(*got, "first second");
}

TEST_F(AssetLoaderWebTest, APackDownloadCallsBackOnSuccessAndOnFailure) {
    engine::Time::SetTimeScale(0);
    std::shared_ptr<AssetDownload> hat, nope;
    runner->StartRoutine(loader->LoadWWWAsset("/packs/Hat", [&](std::shared_ptr<AssetDownload> d) { hat = d; }));
    // No route matches this path, so the server answers 404. The callback still comes, with a
    // download whose Error() is set, whereas LoadStreamingAsset above does not call back for a
    // missing pack.
    runner->StartRoutine(loader->LoadWWWAsset("/packs/Nope", [&](std::shared_ptr<AssetDownload> d) { nope = d; }));
    ASSERT_TRUE(h.RunUntil([&] { return hat && nope; }));
    EXPECT_EQ(hat->Error(), "");
    ASSERT_TRUE(hat->Pack());
    EXPECT_EQ(hat->Pack()->LoadAsset("Hat")->data, "h");
    EXPECT_EQ(nope->Error(), "HTTP 404");
    EXPECT_TRUE(h.log.Contains("error: HTTP 404"));
}

}  // namespace
