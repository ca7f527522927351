// The video player: headless it reports the start on its first update and
// ends at once; with decoding on, libmpv's software renderer puts the
// start-up clip into the texture (no display needed).
#include "engine/render/Texture2D.h"
#include "engine/resources/AppPaths.h"
#include "engine/video/VideoPlayer.h"
#include "engine/video/VideoTypes.h"
#include "engine/core/SceneObject.h"
#include "support/EngineHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

using namespace engine;

namespace {

class VideoPlayerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const char* content = std::getenv("QR_CONTENT");
        ASSERT_NE(content, nullptr) << "tests run with QR_CONTENT set by ctest";
        AppPaths::Configure(content);
    }
    void TearDown() override { VideoPlayer::EnableDecoding(false); }

    // An inactive object with a player, ready to be shown like a screen.
    VideoPlayer* NewPlayer(const std::string& url) {
        auto* o = SceneObject::Create("UI_Logo_Sornet");
        o->SetActive(false);
        auto* v = o->AddComponent<VideoPlayer>();
        v->url = url;
        v->AddStartedListener([this](VideoPlayer& p) { events.push_back("started " + std::to_string(p.HasStarted())); });
        v->AddFinishedListener([this](VideoPlayer&) { events.push_back("finished"); });
        return v;
    }

    testing_support::EngineHarness h;
    std::vector<std::string> events;
};

TEST_F(VideoPlayerTest, HeadlessPlaybackStartsOnTheNextUpdateAndEnds) {
    VideoPlayer* v = NewPlayer("/Startup.mp4");
    v->Owner()->SetActive(true);  // playOnAwake
    EXPECT_TRUE(v->IsPlaying());
    EXPECT_FALSE(v->HasStarted());
    EXPECT_TRUE(events.empty()) << "listeners added after activation must still hear the start";
    h.RunFrames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"started 1", "finished"}));
    EXPECT_FALSE(v->IsPlaying());
    ASSERT_NE(v->texture, nullptr);
    EXPECT_EQ(v->texture->Width(), 16);
    h.RunFrames(5);
    EXPECT_EQ(events.size(), 2u) << "one start per Play";
    v->Play();
    h.RunFrames(1);
    EXPECT_EQ(events.size(), 4u);
}

TEST_F(VideoPlayerTest, LoopingKeepsPlayingAndStopEndsIt) {
    VideoPlayer* v = NewPlayer(AppPaths::PackagePath() + "/Startup.mp4");  // the full-path form
    v->isLooping = true;
    v->targetWidth = 32;
    v->targetHeight = 18;
    v->Owner()->SetActive(true);
    h.RunFrames(10);
    EXPECT_EQ(events, (std::vector<std::string>{"started 1"}));
    EXPECT_TRUE(v->IsPlaying());
    EXPECT_EQ(v->texture->Width(), 32);
    v->Stop();
    EXPECT_FALSE(v->IsPlaying());
    v->Play();
    v->Owner()->SetActive(false);
    EXPECT_FALSE(v->IsPlaying()) << "deactivation stops the player";
}

TEST_F(VideoPlayerTest, AListenerCanUnsubscribeItselfWhenTheVideoStarts) {
    VideoPlayer* v = NewPlayer("/Startup.mp4");
    int calls = 0;
    int id = 0;
    id = v->AddStartedListener([&](VideoPlayer& p) {
        ++calls;
        p.RemoveStartedListener(id);
    });
    v->Owner()->SetActive(true);
    h.RunFrames(1);
    v->Play();
    h.RunFrames(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(VideoPlayerTest, FilesOutsideThePackageOrMissingDoNotPlay) {
    struct Case {
        const char* url;
        const char* log;
    };
    const Case cases[] = {
        {"/../Resources/secret.mp4", "error: video: refused \"/../Resources/secret.mp4\""},
        {"", "error: video: refused \"\""},
        {"/NoSuchVideo.mp4", "error: video: no file \"/NoSuchVideo.mp4\" in the app package"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        VideoPlayer* v = NewPlayer(c.url);
        v->Owner()->SetActive(true);
        h.RunFrames(2);
        EXPECT_FALSE(v->IsPlaying());
        EXPECT_TRUE(h.log.Contains(c.log));
    }
    EXPECT_TRUE(events.empty());
}

TEST_F(VideoPlayerTest, TemplatesSetTheFields) {
    RegisterVideoTypes();
    h.AddTemplate("Logo", R"({"name":"Logo","active":false,"components":[
        {"type":"engine.VideoPlayer","url":"/Startup.mp4","isLooping":true,"playOnAwake":false,"targetHeight":90}]})");
    SceneObject* o = SceneObject::Instantiate(h.engine.LoadTemplate("Logo"));
    auto* v = o->GetComponent<VideoPlayer>();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->url, "/Startup.mp4");
    EXPECT_TRUE(v->isLooping);
    EXPECT_FALSE(v->playOnAwake);
    EXPECT_EQ(v->targetHeight, 90);
}

TEST_F(VideoPlayerTest, DecodingPutsTheStartupClipIntoTheTexture) {
    VideoPlayer::EnableDecoding(true);
    VideoPlayer* v = NewPlayer("/Startup.mp4");
    v->targetWidth = 320;
    v->targetHeight = 240;  // narrower than 16:9: the sides are cropped
    v->Owner()->SetActive(true);
    // mpv decodes on its own threads in real time; give it ample time.
    for (int i = 0; i < 1000 && !v->HasStarted(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        h.RunFrames(1);
    }
    ASSERT_TRUE(v->HasStarted()) << "mpv did not show a picture";
    ASSERT_EQ(events.front(), "started 1");
    ASSERT_EQ(v->texture->Width(), 320);
    ASSERT_EQ(v->texture->Height(), 240);
    // The doorway of light sits in the middle of the picture (the clip
    // fades in and out, so look at its brightest moment).
    auto doorwayRed = [&] {
        const auto& px = v->texture->Pixels();
        size_t rowFromBottom = 239 - 110;
        return px[(rowFromBottom * 320 + 160) * 4];
    };
    int brightest = doorwayRed();
    for (int i = 0; i < 1000 && v->IsPlaying(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        h.RunFrames(1);
        brightest = std::max<int>(brightest, doorwayRed());
    }
    EXPECT_EQ(events.back(), "finished");
    EXPECT_GT(brightest, 150) << "the clip's pictures reached the texture";
    EXPECT_EQ(v->texture->Pixels()[3], 255);
}

}  // namespace
