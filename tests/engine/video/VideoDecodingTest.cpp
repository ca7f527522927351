// With decoding on, libmpv's software renderer puts the start-up clip into
// the texture (no display needed), and the library is unloaded again once
// no clip plays. The libraries behind mpv keep caches they never free; once
// unloaded, those show as leaks, so this program runs without the leak
// check.
#include "VideoPlayerFixture.h"

#include "engine/render/Texture2D.h"

#include <algorithm>
#include <chrono>
#include <thread>

using namespace engine;

namespace {

using video_test::MpvMapped;
using video_test::VideoPlayerTest;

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

TEST_F(VideoPlayerTest, TheDecoderLibraryIsUnloadedAfterEachClipAndLoadedAgainForTheNext) {
    VideoPlayer::EnableDecoding(true);
    ASSERT_FALSE(MpvMapped()) << "nothing has played yet";
    VideoPlayer* v = NewPlayer("/Startup.mp4");
    v->targetWidth = 64;
    v->targetHeight = 36;
    auto playUntil = [&](auto done) {
        for (int i = 0; i < 1000 && !done(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            h.RunFrames(1);
        }
    };
    // Played to its end, then stopped half way: both let the library go.
    v->Owner()->SetActive(true);
    playUntil([&] { return v->HasStarted(); });
    ASSERT_TRUE(v->HasStarted());
    EXPECT_TRUE(MpvMapped());
    playUntil([&] { return !v->IsPlaying(); });
    EXPECT_EQ(events.back(), "finished");
    EXPECT_FALSE(MpvMapped()) << "the ended clip's decoder left libmpv loaded";

    v->Play();
    playUntil([&] { return v->HasStarted(); });
    ASSERT_TRUE(v->HasStarted()) << "the second clip did not play";
    EXPECT_TRUE(MpvMapped());
    v->Stop();
    EXPECT_FALSE(MpvMapped()) << "a stopped clip's decoder left libmpv loaded";
    EXPECT_EQ(std::count(events.begin(), events.end(), "started 1"), 2);
}

}  // namespace
