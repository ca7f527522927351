// The video player: headless it reports the start on its first update and
// ends at once (the decoding player is in VideoDecodingTest.cpp).
#include "VideoPlayerFixture.h"

#include "engine/render/Texture2D.h"
#include "engine/video/VideoTypes.h"

#include <algorithm>

using namespace engine;

namespace {

using video_test::VideoPlayerTest;

// Activation only marks the player as playing; the start and, without decoding, the end are both
// reported in the first update after it. That gap lets listeners be added after activation.
// Playing again gives one more pair, so two events become four.
TEST_F(VideoPlayerTest, HeadlessPlaybackStartsOnTheNextUpdateAndEnds) {
    VideoPlayer* v = NewPlayer("/Startup.mp4");
    v->Owner()->SetActive(true);  // playOnAwake
    EXPECT_TRUE(v->IsPlaying());
    EXPECT_FALSE(v->HasStarted());
    EXPECT_TRUE(events.empty()) << "listeners added after activation must still hear the start";
    h.RunFrames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"started 1", "finished"}));
    EXPECT_FALSE(v->IsPlaying());
    // Stops the test here if no texture was made, because the next line reads through the pointer.
    ASSERT_NE(v->texture, nullptr);
    EXPECT_EQ(v->texture->Width(), 16);
    h.RunFrames(5);
    EXPECT_EQ(events.size(), 2u) << "one start per Play";
    v->Play();
    h.RunFrames(1);
    EXPECT_EQ(events.size(), 4u);
}

TEST_F(VideoPlayerTest, LoopingKeepsPlayingAndStopEndsIt) {
    // A full path into the package is accepted as well as the short form with a leading slash.
    VideoPlayer* v = NewPlayer(AppPaths::PackagePath() + "/Startup.mp4");  // the full-path form
    v->isLooping = true;
    v->targetWidth = 32;
    v->targetHeight = 18;
    v->Owner()->SetActive(true);
    h.RunFrames(10);
    // A looping clip reports its start once and no finish, even over ten updates.
    EXPECT_EQ(events, (std::vector<std::string>{"started 1"}));
    EXPECT_TRUE(v->IsPlaying());
    EXPECT_EQ(v->texture->Width(), 32);
    v->Stop();
    EXPECT_FALSE(v->IsPlaying());
    // Played again so that the deactivation below has something to stop.
    v->Play();
    v->Owner()->SetActive(false);
    EXPECT_FALSE(v->IsPlaying()) << "deactivation stops the player";
}

TEST_F(VideoPlayerTest, AListenerCanUnsubscribeItselfWhenTheVideoStarts) {
    VideoPlayer* v = NewPlayer("/Startup.mp4");
    int calls = 0;
    int id = 0;
    // The id is captured by reference because it is assigned only after the listener has been
    // added. The removal happens while the started listeners are being called, so the player has
    // to cope with its list changing at that moment.
    id = v->AddStartedListener([&](VideoPlayer& p) {
        ++calls;
        p.RemoveStartedListener(id);
    });
    v->Owner()->SetActive(true);
    h.RunFrames(1);
    v->Play();
    h.RunFrames(1);
    // The video started twice, and the second start no longer reached the removed listener.
    EXPECT_EQ(calls, 1);
}

TEST_F(VideoPlayerTest, ANewUrlRestartsOnlyWhenItNamesAnotherFile) {
    VideoPlayer* v = NewPlayer("/Startup.mp4");
    v->isLooping = true;
    v->Owner()->SetActive(true);
    h.RunFrames(1);
    ASSERT_EQ(events, (std::vector<std::string>{"started 1"}));
    // The start-up card names the clip by the package folder's full path.
    v->url = AppPaths::StreamingAssetsPath() + "/Startup.mp4";
    h.RunFrames(3);
    EXPECT_EQ(events.size(), 1u) << "the same file under another name restarted the clip";
    EXPECT_TRUE(v->IsPlaying());
    // Another file that exists in the package is enough here: without decoding, the player reports
    // a start for it although it is no video.
    v->url = "/SdkConfig.json";
    h.RunFrames(1);
    EXPECT_EQ(events.size(), 2u) << "another file did not restart the player";
    v->url = "/Missing.mp4";
    h.RunFrames(1);
    EXPECT_FALSE(v->IsPlaying()) << "a url naming no file stops the player";
}

TEST_F(VideoPlayerTest, FilesOutsideThePackageOrMissingDoNotPlay) {
    struct Case {
        const char* url;
        const char* log;
    };
    // Two outcomes are told apart: a url that is refused outright, and one that is acceptable but
    // names no file. The log text includes the url, so a line left by an earlier case can't
    // satisfy a later one.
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
    // Checked after the loop because the three players share the fixture's list: none of them
    // reported a start or a finish.
    EXPECT_TRUE(events.empty());
}

TEST_F(VideoPlayerTest, TemplatesSetTheFields) {
    // Comes before the template is loaded, so that the type name in its JSON can be resolved to
    // the component.
    RegisterVideoTypes();
    h.AddTemplate("Logo", R"({"name":"Logo","active":false,"components":[
        {"type":"engine.VideoPlayer","url":"/Startup.mp4","isLooping":true,"playOnAwake":false,"targetHeight":90}]})");
    SceneObject* o = SceneObject::Instantiate(h.engine.LoadTemplate("Logo"));
    auto* v = o->GetComponent<VideoPlayer>();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->url, "/Startup.mp4");
    // Looping and playOnAwake are set opposite to what the first test relies on by default, so a
    // field the template failed to set would show.
    EXPECT_TRUE(v->isLooping);
    EXPECT_FALSE(v->playOnAwake);
    EXPECT_EQ(v->targetHeight, 90);
}

}  // namespace
