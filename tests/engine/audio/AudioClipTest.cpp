// Clips load by resource path from .ogg or .wav files, decode once, and
// report their length and name; bad files give a log line and no clip.
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/AppPaths.h"
#include "support/EngineHarness.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// These tests write small sound files into a temporary content root once for the suite, then load
// them by resource path. Loading reads only a file's header, and the first call to Samples decodes
// it, so many checks ask whether a clip is decoded yet. Loaded clips are cached by path and
// shared; SetUp clears that cache so that no test sees a clip, or its decoded state, from the one
// before.
class AudioClipTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The process id keeps test processes running at the same time out of each other's files.
        root = fs::temp_directory_path() / ("qr-audio-clip-" + std::to_string(getpid()));
        fs::create_directories(root / "Resources/Audio/effect");
        fs::create_directories(root / "Resources/Audio/music");
        Write("Audio/effect/beep.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, 0.5);
        Write("Audio/music/Duvivo Zavuzoze Dazeda.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 22050, 16.25);
        // The two "both" files differ in length, 0.25 s against 2 s, so the length of the loaded
        // clip tells which one was chosen.
        Write("Audio/effect/both.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, 22050, 0.25);
        Write("Audio/effect/both.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, 2.0);
        // Starts with the Ogg page marker but has no valid page behind it, so the file is found
        // and then fails to open as sound.
        std::ofstream(root / "Resources/Audio/effect/broken.ogg") << "OggS this is not a sound";
        AppPaths::Configure(root.string());
    }
    static void TearDownTestSuite() { fs::remove_all(root); }
    void SetUp() override { AudioClip::ClearCache(); }

    static void Write(const std::string& rel, int format, int channels, int rate, double seconds) {
        SF_INFO info{};
        info.channels = channels;
        info.samplerate = rate;
        info.format = format;
        std::string path = (root / "Resources" / rel).string();
        SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
        ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
        // The cast drops a part frame: 16.25 s x 22050 = 358312.5 becomes 358312 frames. The
        // sample count test repeats the same cast.
        auto frames = static_cast<sf_count_t>(seconds * rate);
        std::vector<short> data(static_cast<size_t>(frames) * channels);
        // Samples are interleaved, and i / channels is the frame index, so both channels of a
        // stereo frame get the same value.
        for (size_t i = 0; i < data.size(); ++i)
            data[i] = static_cast<short>(8000 * std::sin(static_cast<double>(i / channels) * 0.05));
        // The count is in frames, not samples; for stereo, data holds twice as many values.
        sf_writef_short(f, data.data(), frames);
        sf_close(f);
    }

    static inline fs::path root;
    testing_support::EngineHarness h;
};

TEST_F(AudioClipTest, LoadsByResourcePathWithLengthAndName) {
    struct Case {
        const char* path;
        const char* name;
        float length;
        int channels;
    };
    const Case cases[] = {
        {"Audio/effect/beep", "beep", 0.5f, 1},
        {"Audio/music/Duvivo Zavuzoze Dazeda", "Duvivo Zavuzoze Dazeda", 16.25f, 2},
        {"Audio/effect/both", "both", 0.25f, 1},  // .ogg is preferred over .wav
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto clip = AudioClip::Load(c.path);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name, c.name);
        EXPECT_EQ(clip->ResourcePath(), c.path);
        // The tolerance covers the part frame lost in writing: 0.25 s is stored as 5512 frames,
        // not 5512.5.
        EXPECT_NEAR(clip->Length(), c.length, 0.01f);
        EXPECT_EQ(clip->Channels(), c.channels);
        EXPECT_EQ(clip->Frequency(), 22050);
        EXPECT_EQ(AudioClip::Load(c.path), clip) << "decoded once, then shared";
    }
}

TEST_F(AudioClipTest, SamplesAreDecodedOnFirstUseOnly) {
    auto clip = AudioClip::Load("Audio/music/Duvivo Zavuzoze Dazeda");
    ASSERT_NE(clip, nullptr);
    EXPECT_FALSE(clip->Decoded()) << "a load reads the header only";
    const auto& samples = clip->Samples();
    EXPECT_TRUE(clip->Decoded());
    EXPECT_EQ(samples.size(), static_cast<size_t>(16.25 * 22050) * 2);
    EXPECT_EQ(clip->Frames(), static_cast<int64_t>(16.25 * 22050));
    // A stream reads the same samples piece by piece.
    auto stream = clip->OpenStream();
    ASSERT_NE(stream, nullptr);
    // Room for 100 stereo frames of two samples each.
    std::vector<int16_t> piece(200);
    // Seek and Read count frames while the vector counts samples, so frame 50 matches
    // samples.begin() + 100.
    ASSERT_TRUE(stream->Seek(50));
    EXPECT_EQ(stream->Read(piece.data(), 100), 100);
    EXPECT_TRUE(std::equal(piece.begin(), piece.end(), samples.begin() + 100));
}

TEST_F(AudioClipTest, PlayingOnTheNullDeviceNeverDecodes) {
    auto audio = AudioSystem::CreateNull();
    h.engine.AddSystem(audio.get());
    auto clip = AudioClip::Load("Audio/effect/beep");
    ASSERT_NE(clip, nullptr);
    auto* o = SceneObject::Create("Speaker");
    auto* s = o->AddComponent<AudioSource>();
    s->clip = clip;
    s->Play();
    h.RunFrames(3);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_FALSE(clip->Decoded());
    // With the three frames before, this makes 33 frames or 0.55 s, just past the clip's 0.5 s.
    h.RunFrames(30);
    EXPECT_FALSE(s->IsPlaying()) << "the half-second clip has ended";
    // audio is a local and goes before the harness does, so the engine must let go of it first.
    h.engine.RemoveSystem(audio.get());
}

TEST_F(AudioClipTest, MissingAndDamagedFilesGiveNoClip) {
    EXPECT_EQ(AudioClip::Load("Audio/effect/nothing"), nullptr);
    // Must come before the broken file is loaded, as that load writes to the log.
    EXPECT_TRUE(h.log.Lines().empty()) << "a missing clip is the caller's to report";
    EXPECT_EQ(AudioClip::Load("Audio/effect/broken"), nullptr);
    EXPECT_TRUE(h.log.Contains("error: audio: cannot decode"));
    EXPECT_EQ(AudioClip::Load("../outside"), nullptr);
    EXPECT_TRUE(h.log.Contains("error: Refused resource path"));
}

// A level start reads its music's header on a worker: the clip is the one
// a plain load gives, and a bad file is reported at the load, not before.
TEST_F(AudioClipTest, PrefetchedClipsAreThePlainOnesAndReportAtTheLoad) {
    const std::string music = "Audio/music/Duvivo Zavuzoze Dazeda";
    // Held past the ClearCache below, so the prefetched clip is a second object to compare with
    // this one.
    std::shared_ptr<AudioClip> plain = AudioClip::Load(music);
    ASSERT_NE(plain, nullptr);
    AudioClip::ClearCache();

    AudioClip::Prefetch(music);
    AudioClip::Prefetch(music);  // twice: one read
    AudioClip::Prefetch("Audio/effect/broken");
    AudioClip::Prefetch("Audio/effect/nothing");
    EXPECT_TRUE(h.log.Lines().empty()) << "nothing said before the loads";
    std::shared_ptr<AudioClip> early = AudioClip::Load(music);
    ASSERT_NE(early, nullptr);
    EXPECT_EQ(early->Frames(), plain->Frames());
    EXPECT_EQ(early->Channels(), plain->Channels());
    EXPECT_EQ(early->Frequency(), plain->Frequency());
    EXPECT_EQ(early->name, "Duvivo Zavuzoze Dazeda");
    EXPECT_FALSE(early->Decoded()) << "only the header was read";
    // Compares the two vectors value by value, and decodes both clips to do it.
    EXPECT_EQ(early->Samples(), plain->Samples());
    EXPECT_EQ(AudioClip::Load(music), early) << "cached as a plain load is";

    EXPECT_EQ(AudioClip::Load("Audio/effect/broken"), nullptr);
    // Exactly one line, though the file was both prefetched and loaded.
    EXPECT_EQ(h.log.Count("error: audio: cannot decode"), 1);
    EXPECT_EQ(AudioClip::Load("Audio/effect/nothing"), nullptr);

    AudioClip::Prefetch("Audio/effect/beep");
    // Dropping the cache while a prefetch may be pending must not stop the next load from giving a
    // clip.
    AudioClip::ClearCache();  // with a read on its way
    EXPECT_NE(AudioClip::Load("Audio/effect/beep"), nullptr);
}

TEST_F(AudioClipTest, TemplatesNameTheClipByPathAndCopiesShareIt) {
    RegisterAudioTypes();
    h.AddTemplate("Speaker", R"({"name":"Speaker","components":[
        {"type":"engine.AudioSource","clip":"Audio/effect/beep","loop":true,"volume":0.5,"pitch":0,"mute":true},
        {"type":"engine.AudioSource","clip":"Audio/effect/gone"}]})");
    SceneObject* copy = SceneObject::Instantiate(h.engine.LoadTemplate("Speaker"));
    std::vector<AudioSource*> sources;
    copy->GetComponents(sources);
    ASSERT_EQ(sources.size(), 2u);
    AudioSource* s = sources[0];
    ASSERT_NE(s->clip, nullptr);
    // Pointer equality: the component holds the cached clip itself, not a second one from the same
    // file.
    EXPECT_EQ(s->clip, AudioClip::Load("Audio/effect/beep"));
    EXPECT_TRUE(s->loop);
    EXPECT_EQ(s->volume, 0.5f);
    EXPECT_EQ(s->pitch, 0.f);
    EXPECT_TRUE(s->mute);
    EXPECT_FALSE(s->playOnAwake);
    // A clip is written back as its resource path, the same form the template uses.
    EXPECT_EQ(ToJson(*s)["clip"].AsString(), "Audio/effect/beep");
    // An unknown clip leaves the component in place with no clip and a warning; the template still
    // loads.
    EXPECT_EQ(sources[1]->clip, nullptr);
    EXPECT_TRUE(h.log.Contains("warning: audio: no sound clip \"Audio/effect/gone\""));
}

}  // namespace
