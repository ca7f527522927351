/*
 * Checks how AssetPath builds addresses and file paths from the configured folders, the download
 * host and a short url. The results are compared as plain strings, so none of the folders has to
 * exist.
 */
#include "assets/AssetPath.h"

#include "BuildSettings.h"

#include "engine/core/Log.h"
#include "engine/resources/AppPaths.h"

#include <gtest/gtest.h>

using orvane::indiegame::AssetPath;

namespace {

class AssetPathTest : public ::testing::Test {
protected:
    void SetUp() override { engine::AppPaths::Configure("/game/content", "/home/u/data", "/home/u/cache"); }
    // The root address is static and outlives a test. A host set by one test would otherwise still
    // be there when the path test expects the one from the build settings.
    void TearDown() override { AssetPath::SetDownloadHost(""); }
};

TEST_F(AssetPathTest, PackPathsJoinTheFoldersAndTheShortUrl) {
    const std::string root = std::string("http://") + buildsettings::kAssetUrlHost + "/resdown/Assetbundles";
    struct Case {
        std::string got, want;
    } cases[] = {
        {AssetPath::GetWWWAssetPath("/Scene/Level-1-1", "assetbundle"), root + "/Scene/Level-1-1.assetbundle"},
        {AssetPath::GetCachedAssetUrl("/Scene/A"), "file:////home/u/data/AssetBundles/Scene/A.assetbundle"},
        {AssetPath::GetTempAssetUrl("/Scene/A"), "file:////home/u/cache/AssetBundles/Scene/A.assetbundle"},
        {AssetPath::GetCachedAssetFolder("/Scene"), "/home/u/data/AssetBundles/Scene"},
        {AssetPath::GetCachedAssetPath("/Scene/A"), "/home/u/data/AssetBundles/Scene/A.assetbundle"},
        {AssetPath::GetTempAssetPath("/Scene/A"), "/home/u/cache/AssetBundles/Scene/A.assetbundle"},
        {AssetPath::GetTempAssetFolder(), "/home/u/cache/AssetBundles"},
        {AssetPath::GetStreamingAssetUrl("/Scene/A"),
         "jar:file:///game/content/Package!/assets/AssetBundles/Scene/A.assetbundle"},
        // Braces in a name are text, not a format argument.
        {AssetPath::GetCachedAssetPath("/{1}"), "/home/u/data/AssetBundles/{1}.assetbundle"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST_F(AssetPathTest, TheDownloadHostCanBeReplacedButNotWithAPath) {
    engine::LogCapture log;
    AssetPath::SetDownloadHost("127.0.0.1:8123");
    EXPECT_EQ(AssetPath::urlRoot, "http://127.0.0.1:8123/resdown/Assetbundles");
    // The slash and question mark would carry on into the address, so this host is refused with a
    // warning. The root keeps the host set just before, not the one from the build settings.
    AssetPath::SetDownloadHost("evil.example/x?");
    EXPECT_EQ(AssetPath::urlRoot, "http://127.0.0.1:8123/resdown/Assetbundles");
    EXPECT_TRUE(log.Contains("warning: Download host"));
}

}  // namespace
