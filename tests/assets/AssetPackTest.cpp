/*
 * Builds asset packs from a JSON text in memory and checks what comes out: stored texts, bytes and
 * templates, refusals with a reason, scenes served while mounted, and what unloading destroys.
 * FromBytes parses the text, Mount then puts the pack in front of the content folder, and Unload
 * ends that. Each test makes its AssetsHarness before the pack, so the engine is a fresh one.
 */
#include "assets/AssetPack.h"

#include "assets/AssetsTestSupport.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

#include <gtest/gtest.h>

using orvane::indiegame::AssetPack;
using orvane::indiegame::PackAsset;

namespace {

const char* kPack = R"({
  "format": "qr-assetpack", "version": 1, "name": "forest", "mainAsset": "Tree",
  "assets": [
    {"name": "Note", "text": "hello"},
    {"name": "Tree", "template": {"name": "Tree", "children": [{"name": "Leaves"}]}},
    {"name": "Blob", "base64": "AAEC"}
  ],
  "scenes": [{"name": "Forest", "roots": [{"name": "Ground"}]}]
})";

TEST(AssetPackTest, AssetsOfEachKindComeOutAsStored) {
    testing_support::AssetsHarness h;
    std::string error;
    auto pack = AssetPack::FromBytes(kPack, "forest.assetbundle", &error);
    ASSERT_TRUE(pack) << error;
    EXPECT_EQ(pack->AssetNames(), (std::vector<std::string>{"Note", "Tree", "Blob"}));
    EXPECT_EQ(pack->LoadAsset("Note")->data, "hello");
    // The length is given because the first byte is zero: built from the literal alone, the string
    // would end there and be empty.
    EXPECT_EQ(pack->LoadAsset("Blob")->data, std::string("\0\1\2", 3));
    std::shared_ptr<PackAsset> main = pack->MainAsset();
    ASSERT_TRUE(main && main->object);
    EXPECT_EQ(main->object->Name(), "Tree");
    EXPECT_EQ(main->object->GetTransform()->ChildCount(), 1);
    EXPECT_TRUE(main->object->GetScene()->IsAssetScene());
    EXPECT_EQ(pack->LoadAsset("Missing"), nullptr);
}

// The reason is matched as a part of the message, so the wording around it may change. The last
// text has no asset list, yet the complaint is about its scene, which lacks roots.
TEST(AssetPackTest, MalformedPacksAreRefusedWithAReason) {
    testing_support::AssetsHarness h;
    struct Case {
        const char* bytes;
        const char* reason;
    } cases[] = {
        {"not json", "is not readable"},
        {R"({"format": "zip", "version": 1})", "is not a qr-assetpack file"},
        {R"({"format": "qr-assetpack", "version": 2})", "has version 2"},
        {R"({"format": "qr-assetpack", "version": 1, "assets": [{"name": "A"}]})", "has none of"},
        {R"({"format": "qr-assetpack", "version": 1, "assets": [{"name": "A", "text": ""}, {"name": "A", "text": ""}]})",
         "a name twice"},
        {R"({"format": "qr-assetpack", "version": 1, "assets": [{"name": "A", "base64": "###"}]})", "not valid Base64"},
        {R"({"format": "qr-assetpack", "version": 1, "scenes": [{"name": "S"}]})", "without a name or roots"},
    };
    for (const Case& c : cases) {
        // Made anew for each case, so a message left by the previous one cannot satisfy the
        // search.
        std::string error;
        EXPECT_EQ(AssetPack::FromBytes(c.bytes, "p", &error), nullptr) << c.bytes;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(AssetPackTest, AMountedPackServesItsScenesUntilUnloaded) {
    testing_support::AssetsHarness h;
    h.AddScene("Meadow", R"({"name": "Meadow", "roots": [{"name": "Grass"}]})");
    auto pack = AssetPack::FromBytes(kPack, "forest");
    ASSERT_TRUE(pack);
    pack->Mount();
    ASSERT_NE(engine::SceneManager::LoadScene("Forest"), nullptr);
    EXPECT_NE(engine::SceneObject::Find("Ground"), nullptr);
    // The content folder's scenes are still there behind the pack.
    ASSERT_NE(engine::SceneManager::LoadScene("Meadow"), nullptr);

    pack->Unload(false);
    // Unloading makes the harness's own content the engine's source again, which is why "Forest"
    // can no longer be loaded.
    EXPECT_EQ(h.engine.Content(), &h.content);
    EXPECT_EQ(engine::SceneManager::LoadScene("Forest"), nullptr);
}

// Both packs come from the same text, so only the argument of Unload differs. No frame runs before
// the checks: with true the built object is gone at once, with false it lives on although its pack
// no longer contains the name.
TEST(AssetPackTest, UnloadingWithObjectsDestroysTheBuiltTemplatesOnly) {
    testing_support::AssetsHarness h;
    auto keep = AssetPack::FromBytes(kPack, "keep");
    auto drop = AssetPack::FromBytes(kPack, "drop");
    engine::Ref<engine::SceneObject> kept = keep->MainAsset()->object;
    engine::Ref<engine::SceneObject> dropped = drop->MainAsset()->object;
    keep->Unload(false);
    drop->Unload(true);
    EXPECT_TRUE(kept);
    EXPECT_FALSE(dropped);
    EXPECT_FALSE(keep->Contains("Tree"));
}

}  // namespace
