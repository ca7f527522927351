/*
 * Checks which bridge ISDK chooses and how a bridge treats its config, its level events and the
 * version text. A test that needs a scene builds a PlatformHarness first, because its constructor
 * registers the platform types. The config has to be written before the bridge is made wherever a
 * clean log matters. Analytics calls are seen through a recorder placed in AnalyticsSdk's shared
 * slot, which the test empties again afterwards.
 */
#include "platform/ISDK.h"

#include "platform/AnalyticsSdk.h"
#include "platform/PlatformTestSupport.h"

#include "BuildSettings.h"

#include "framework/CustomerUpdateMono.h"

#include "engine/core/SceneObject.h"

#include <gtest/gtest.h>

using orvane::indiegame::AnalyticsSdk;
using orvane::indiegame::ISDK;
using orvane::indiegame::RuntimePlatform;
using orvane::indiegame::SDK_Android;
using testing_support::PlatformHarness;

namespace {

// Flattens each call with its arguments into one string, so that comparing a single vector checks
// both order and values.
struct RecordingAnalytics : AnalyticsSdk {
    std::vector<std::string> calls;
    void Start(const std::string& key, const std::string& channel) override { calls.push_back("start " + key + " " + channel); }
    void SetLogEnabled(bool on) override { calls.push_back(on ? "log on" : "log off"); }
    void LevelStarted(const std::string& l) override { calls.push_back("started " + l); }
    void LevelFinished(const std::string& l) override { calls.push_back("finished " + l); }
    void LevelFailed(const std::string& l) override { calls.push_back("failed " + l); }
};

TEST(ISDKTest, OnThisDesktopTheBridgeIsTheDoNothingBaseOnAKeptNode) {
    PlatformHarness h;
    // Has to come before the first Instance() call: a bridge made without this file logs a
    // warning, and the last check wants none.
    h.WriteContent("Package/SdkConfig.json", "{}");
    ASSERT_EQ(ISDK::CurrentPlatform(), RuntimePlatform::Other);
    ISDK* sdk = ISDK::Instance();
    ASSERT_NE(sdk, nullptr);
    EXPECT_EQ(sdk->TypeName(), "orvane.indiegame.ISDK");
    EXPECT_EQ(sdk->Owner()->Name(), "SDK_Node");
    EXPECT_NE(sdk->Owner()->GetComponent<pellum::common::DontDestroy>(), nullptr);
    EXPECT_FALSE(sdk->IsSdkReady());
    EXPECT_EQ(ISDK::Instance(), sdk);
    // The running bridge is the base class, so asking for a derived type gives null and not a
    // wrongly typed pointer.
    EXPECT_EQ(ISDK::GetSDK<SDK_Android>(), nullptr);
    sdk->StartLevel("Level-1-1");
    EXPECT_FALSE(h.log.Contains("warning"));
}

TEST(ISDKTest, EachPlatformHasItsBridgeClass) {
    struct Case {
        RuntimePlatform p;
        const char* cls;
    } cases[] = {
        {RuntimePlatform::Editor, "orvane.indiegame.SDK_Editor"}, {RuntimePlatform::Windows, "orvane.indiegame.SDK_Windows"},
        {RuntimePlatform::OSX, "orvane.indiegame.SDK_OSX"},       {RuntimePlatform::IPhone, "orvane.indiegame.SDK_IOS"},
        {RuntimePlatform::Android, "orvane.indiegame.SDK_Android"}, {RuntimePlatform::Other, "orvane.indiegame.ISDK"},
    };
    for (const Case& c : cases) EXPECT_EQ(ISDK::BridgeClassFor(c.p), c.cls);
}

TEST(ISDKTest, ABridgeAlreadyInTheSceneIsTheOneUsedAndAMissingConfigOnlyWarns) {
    PlatformHarness h;
    engine::SceneObject* o = engine::SceneObject::Create("Bridge");
    auto* editor = o->AddComponent<orvane::indiegame::SDK_Editor>();
    // No config was written, so adding the component is enough to log this. The bridge still
    // becomes ready.
    EXPECT_TRUE(h.log.Contains("warning: SdkConfig.json is missing"));
    EXPECT_EQ(ISDK::Instance(), editor);
    EXPECT_TRUE(ISDK::Instance()->IsSdkReady());
}

TEST(ISDKTest, TheAndroidBridgeStartsAnalyticsAndForwardsLevelEvents) {
    PlatformHarness h;
    h.WriteContent("Package/SdkConfig.json", "{}");
    auto rec = std::make_shared<RecordingAnalytics>();
    AnalyticsSdk::Set(rec);
    auto* android = engine::SceneObject::Create("A")->AddComponent<SDK_Android>();
    android->StartLevel("Level-1-1");
    android->FinishLevel("Level-1-1");
    android->FailLevel("Level-1-2");
    AnalyticsSdk::Set(nullptr);
    // One start call, one call that is counted but not compared, then the three level events from
    // index 2 on.
    ASSERT_EQ(rec->calls.size(), 5u);
    EXPECT_EQ(rec->calls[0], std::string("start ") + buildsettings::kAnalyticsAppKey + " Sor Net");
    EXPECT_EQ(std::vector<std::string>(rec->calls.begin() + 2, rec->calls.end()),
              (std::vector<std::string>{"started Level-1-1", "finished Level-1-1", "failed Level-1-2"}));
}

TEST(ISDKTest, VersionsWithoutPointsGetThemBetweenTheirCharacters) {
    EXPECT_EQ(ISDK::FormatAppVersion("0.3.0"), "0.3.0");
    // Only text without any point is split: "12" becomes "1.2", while "0.3.0" above stays as it
    // is.
    EXPECT_EQ(ISDK::FormatAppVersion("12"), "1.2");
    EXPECT_EQ(ISDK::FormatAppVersion("103"), "1.0.3");
    PlatformHarness h;
    h.WriteContent("Package/SdkConfig.json", "{}");
    EXPECT_EQ(ISDK::Instance()->AppVersion(), buildsettings::kAppVersion);
}

}  // namespace
