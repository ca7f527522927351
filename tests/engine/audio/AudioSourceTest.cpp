// Sound sources on the null device: playback time follows the engine's
// unscaled clock, so clip ends, loops and pitch 0 behave as with sound.
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneObject.h"
#include "support/EngineHarness.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// A clip of `seconds` of silence at 1 kHz.
std::shared_ptr<AudioClip> Clip(const std::string& path, float seconds) {
    // One sample per millisecond, so 0.5 s is 500 samples. The clip is built in memory and needs
    // no file.
    return AudioClip::Create(path, std::vector<int16_t>(static_cast<size_t>(seconds * 1000), 0), 1, 1000);
}

// Gives each test an engine with a null audio device, so playback advances only as frames are run.
// The member initialisers run before the constructor body, so audio exists by the time it is
// registered.
class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() { h.engine.AddSystem(audio.get()); }

    AudioSource* NewSource(const std::string& clipPath = "Audio/effect/anjian", float seconds = 1) {
        auto* o = SceneObject::Create("_AudioSource");
        auto* s = o->AddComponent<AudioSource>();
        s->clip = Clip(clipPath, seconds);
        return s;
    }
    // Converts to frames at 60 a second. Adding 0.5 rounds to the nearest frame, so a product that
    // falls just under a whole number does not lose one: 0.9 s is 54 frames.
    void RunSeconds(float s) { h.RunFrames(static_cast<int>(s * 60 + 0.5f)); }

    testing_support::EngineHarness h;
    std::unique_ptr<AudioSystem> audio = AudioSystem::CreateNull();
};

TEST_F(AudioSourceTest, AClipPlaysForItsLengthThenStops) {
    AudioSource* s = NewSource("Audio/effect/anjian", 1.0f);
    s->Play();
    EXPECT_TRUE(s->IsPlaying());
    RunSeconds(0.9f);
    EXPECT_TRUE(s->IsPlaying());
    // The tolerance is a little more than one frame (0.0167 s).
    EXPECT_NEAR(s->Time(), 0.9f, 0.02f);
    RunSeconds(0.2f);
    EXPECT_FALSE(s->IsPlaying()) << "a one-second clip has ended after 1.1 s";
    EXPECT_EQ(s->Time(), 0.f);
}

TEST_F(AudioSourceTest, ALoopingClipWrapsAroundAndNeverEnds) {
    AudioSource* s = NewSource("Audio/effect/tuixiangzi", 1.0f);
    s->loop = true;
    s->Play();
    RunSeconds(2.5f);
    EXPECT_TRUE(s->IsPlaying());
    // 2.5 s is two full passes and half of a third.
    EXPECT_NEAR(s->Time(), 0.5f, 0.02f);
    s->loop = false;  // heard from the next frame: the current pass is the last
    // The third pass stands at 0.5 s, so 0.6 s more carries it past the end of the clip.
    RunSeconds(0.6f);
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSourceTest, PitchScalesPlaybackAndZeroFreezesInPlace) {
    struct Case {
        float pitch;
        float runFor;
        bool playing;
        float time;
    };
    const Case cases[] = {
        {1.0f, 0.5f, true, 0.5f},
        {2.0f, 0.4f, true, 0.8f},
        {2.0f, 0.6f, false, 0.0f},   // 1.2 s of clip in 0.6 s: over
        {0.5f, 1.5f, true, 0.75f},
        {0.0f, 30.f, true, 0.0f},    // silent and frozen, still "playing"
        {-1.f, 5.0f, true, 0.0f},    // negative counts as 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("pitch " + std::to_string(c.pitch) + " for " + std::to_string(c.runFor) + " s");
        // Each case gets a new source with a one-second clip, so no position carries over. The
        // expected time is pitch x run time, such as 0.5 x 1.5 = 0.75.
        AudioSource* s = NewSource();
        s->pitch = c.pitch;
        s->Play();
        RunSeconds(c.runFor);
        EXPECT_EQ(s->IsPlaying(), c.playing);
        EXPECT_NEAR(s->Time(), c.time, 0.02f);
        // The frozen cases would otherwise stay active while the later ones run.
        s->Stop();
    }
}

TEST_F(AudioSourceTest, PitchZeroHoldsThePositionUntilPitchReturns) {
    AudioSource* s = NewSource("Audio/music/zuriro_ui", 20.f);
    s->Play();
    RunSeconds(3.f);
    s->pitch = 0;
    // Three times the clip's length, so a position that still crept on would have reached the end.
    RunSeconds(60.f);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_NEAR(s->Time(), 3.f, 0.05f);
    s->pitch = 1;
    RunSeconds(1.f);
    EXPECT_NEAR(s->Time(), 4.f, 0.05f);
}

TEST_F(AudioSourceTest, SoundKeepsPlayingAtTimeScaleZero) {
    AudioSource* s = NewSource("Audio/effect/anjian", 1.f);
    s->Play();
    Time::SetTimeScale(0);
    // Longer than the one-second clip, so it can only have ended if it ignored the time scale.
    RunSeconds(1.2f);
    EXPECT_FALSE(s->IsPlaying()) << "sound runs on unscaled time";
    Time::SetTimeScale(1);
}

TEST_F(AudioSourceTest, PauseKeepsThePositionAndStopRewinds) {
    AudioSource* s = NewSource("Audio/effect/anjian", 2.f);
    s->Play();
    RunSeconds(0.5f);
    s->Pause();
    EXPECT_FALSE(s->IsPlaying());
    // Longer than the clip, so a pause that let time run on would show.
    RunSeconds(5.f);
    EXPECT_NEAR(s->Time(), 0.5f, 0.02f);
    s->UnPause();
    RunSeconds(0.5f);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_NEAR(s->Time(), 1.0f, 0.02f);
    s->Stop();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(s->Time(), 0.f);
    s->SetTime(1.5f);
    s->Play();
    RunSeconds(0.3f);
    EXPECT_NEAR(s->Time(), 1.8f, 0.02f) << "Play starts from the time set while stopped";
}

TEST_F(AudioSourceTest, OneShotsPlayAlongsideAndFollowPitchAndStop) {
    AudioSource* s = NewSource("Audio/effect/caishui", 0.5f);
    s->PlayOneShot(s->clip);
    // Play was never called: a one-shot alone is enough for the source to count as playing.
    EXPECT_TRUE(s->IsPlaying());
    s->pitch = 0;
    // Four times the clip's length, yet pitch 0 holds the one-shot as it would the main clip.
    RunSeconds(2.f);
    EXPECT_TRUE(s->IsPlaying()) << "a frozen one-shot has not ended";
    s->pitch = 1;
    RunSeconds(0.6f);
    EXPECT_FALSE(s->IsPlaying());

    s->PlayOneShot(Clip("Audio/effect/Drum-1", 3.f));
    s->PlayOneShot(Clip("Audio/effect/Drum-2", 3.f));
    RunSeconds(0.1f);
    // Both one-shots have about 2.9 s left, so only Stop can have ended them.
    s->Stop();
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSourceTest, GivingAPlayingSourceAnotherClipStopsIt) {
    AudioSource* s = NewSource("Audio/music/zuriro_chapter1", 20.f);
    s->loop = true;
    s->Play();
    RunSeconds(0.5f);
    s->clip = Clip("Audio/music/zuriro_chapter2", 20.f);
    // Checked with no frame run in between: the change of clip counts at once.
    EXPECT_FALSE(s->IsPlaying());
    s->Play();
    RunSeconds(0.5f);
    EXPECT_TRUE(s->IsPlaying());
    // The new clip starts from its own beginning; a position carried over would give about 1.0.
    EXPECT_NEAR(s->Time(), 0.5f, 0.02f);
}

TEST_F(AudioSourceTest, DeactivationStopsAndPlayOnAwakeRestartsOnActivation) {
    AudioSource* s = NewSource("Audio/effect/tuixiangzi", 1.f);
    s->loop = true;
    s->Play();
    RunSeconds(0.4f);
    s->Owner()->SetActive(false);
    EXPECT_FALSE(s->IsPlaying());
    s->Owner()->SetActive(true);
    // Activating again does not resume what deactivation stopped, even for a loop.
    EXPECT_FALSE(s->IsPlaying()) << "playOnAwake is off by default";
    s->playOnAwake = true;
    s->Owner()->SetActive(false);
    s->Owner()->SetActive(true);
    EXPECT_TRUE(s->IsPlaying());
    // A fresh start from 0, not from the 0.4 s reached before.
    EXPECT_EQ(s->Time(), 0.f);
}

TEST_F(AudioSourceTest, DestroyingAPlayingSourceIsSafe) {
    AudioSource* s = NewSource("Audio/effect/anjian", 1.f);
    // The one-shot and the main clip are both sounding when the owner is destroyed.
    s->PlayOneShot(s->clip);
    s->Play();
    SceneObject::Destroy(s->Owner());
    // Runs past the end of both sounds; the test passes by getting here without a crash.
    RunSeconds(2.f);
    SUCCEED();
}

TEST_F(AudioSourceTest, PlayListenersSeeEveryStartedSoundWithItsPath) {
    std::vector<std::string> heard;
    // The listener captures a local by reference and is not tied to any one source, so it is
    // removed by its id before the test ends.
    int id = AudioSource::AddPlayListener([&](const AudioSource::PlayEvent& e) {
        heard.push_back(e.clip.ResourcePath() + (e.oneShot ? " once" : ""));
    });
    AudioSource* s = NewSource("Audio/music/zuriro_ui", 20.f);
    s->Play();
    s->PlayOneShot(Clip("Audio/effect/lagan", 1.f));
    s->Owner()->SetActive(false);
    s->Play();  // refused: the source is inactive
    AudioSource::RemovePlayListener(id);
    s->Owner()->SetActive(true);
    // This one does start, but the listener is gone, so the list keeps its two entries.
    s->Play();
    EXPECT_EQ(heard, (std::vector<std::string>{"Audio/music/zuriro_ui", "Audio/effect/lagan once"}));
    EXPECT_TRUE(h.log.Contains("warning: audio: Play on a disabled sound source (\"_AudioSource\") is ignored"));
    // The name is the last part of the resource path.
    EXPECT_EQ(s->clip->name, "zuriro_ui");
}

TEST_F(AudioSourceTest, ASourceWithoutClipOrSystemPlaysNothing) {
    AudioSource* s = NewSource();
    s->clip.reset();
    s->Play();
    EXPECT_FALSE(s->IsPlaying());
    s->PlayOneShot(nullptr);
    EXPECT_TRUE(h.log.Contains("warning: audio: PlayOneShot without a clip"));

    AudioSource* t = NewSource();
    // t has a clip and an active owner, so the missing audio system is the only thing left to stop
    // it from playing.
    audio.reset();
    t->Play();
    EXPECT_FALSE(t->IsPlaying());
    EXPECT_TRUE(h.log.Contains("no audio system"));
}

TEST(AudioListenerTest, MasterVolumeIsClampedToZeroToOne) {
    // The volume is shared by the whole process, and the last pair leaves it at full.
    const std::pair<float, float> cases[] = {{0.5f, 0.5f}, {-1.f, 0.f}, {3.f, 1.f}, {0.f, 0.f}, {1.f, 1.f}};
    for (auto [in, out] : cases) {
        AudioListener::SetVolume(in);
        EXPECT_EQ(AudioListener::Volume(), out) << in;
    }
}

}  // namespace
