// The sound pool: music against effects by clip length, the on/off
// switches, release timers, CheckPlay and the pooled sources.
#include "AssetsTestSupport.h"

#include "assets/AudioAssetManager.h"
#include "assets/AudioManagerTypes.h"
#include "assets/SoundType.h"
#include "game/SaveDataHelper.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/EventTrace.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace orvane::indiegame {
namespace {

// Samples per second. The low rate keeps the files small: 16 seconds take 16,000 samples, or
// 32,000 bytes of sound data.
constexpr int kRate = 1000;

// Gives each test five pooled sources, a null audio system and silent clips on disk. The lengths
// lie around the fifteen second limit: 16 for music, exactly 15, and two short effects.
class AudioTest : public ::testing::Test {
protected:
    AudioTest() {
        engine::RegisterAudioTypes();
        RegisterAudioManagerTypes();
        // The clip cache is static, so clips loaded by an earlier test from its own folder have to
        // go before the new files are used.
        engine::AudioClip::ClearCache();
        h.engine.AddSystem(audio.get());
        WriteClip("music/theme_a", 16);
        WriteClip("music/theme_b", 16);
        WriteClip("effect/fifteen", 15);
        WriteClip("effect/tuixiangzi", 1);
        WriteClip("effect/step", 0.5f);
        manager = AudioAssetManager::Instance();
        manager->InitPool(5);
        // Records the path of each sound that is started. The listener captures this fixture, so
        // it must be removed before the fixture is gone.
        traceId = engine::EventTrace::AddListener([this](std::string_view kind, std::string_view detail) {
            if (kind == "sound") sounds.emplace_back(detail);
        });
    }
    // The switches, time scale and master volume are not owned by the fixture. Left as they were,
    // they would silence or stop the sounds of the next test.
    ~AudioTest() override {
        engine::EventTrace::RemoveListener(traceId);
        SaveDataHelper::DeleteKey("MusicOff");
        SaveDataHelper::DeleteKey("SoundOff");
        engine::Time::SetTimeScale(1);
        engine::AudioListener::SetVolume(1);
    }

    void WriteClip(const std::string& path, float seconds) { h.WriteSilentClip(path, seconds, kRate); }
    // Sources handed out (busy) and sources under the pool in all.
    int Busy() const {
        // A source that is handed out stays a child of the pool, so only its active flag tells it
        // from a queued one.
        int n = 0;
        for (engine::Transform* t : manager->GetTransform()->Children()) n += t->Owner()->ActiveSelf() ? 1 : 0;
        return n;
    }
    int Sources() const { return manager->GetTransform()->ChildCount(); }
    // Counts 60 frames to a second. Adding a half rounds to the nearest frame, so a product that
    // falls just short of a whole number does not lose one.
    void RunSeconds(float s) { h.RunFrames(static_cast<int>(s * 60 + 0.5f)); }

    testing_support::AssetsHarness h;
    std::unique_ptr<engine::AudioSystem> audio = engine::AudioSystem::CreateNull();
    AudioAssetManager* manager = nullptr;
    std::vector<std::string> sounds;
    int traceId = 0;
};

// The limit is exclusive: 16 seconds count as music, exactly 15 do not.
TEST_F(AudioTest, ClipsLongerThanFifteenSecondsAreTheBackgroundMusic) {
    struct Case {
        const char* name;
        bool background;
    } cases[] = {{"music/theme_a", true}, {"effect/fifteen", false}, {"effect/step", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous case, whose music would otherwise still be reported and counted as
        // busy.
        manager->Stop();
        manager->Play(c.name, false, 0);
        EXPECT_EQ(manager->IsPlayBackground(), c.background);
        EXPECT_EQ(Busy(), 1);
        EXPECT_TRUE(manager->IsPlaying(engine::ClipNameFromPath(c.name)));
    }
    EXPECT_EQ(sounds, (std::vector<std::string>{"music/theme_a", "effect/fifteen", "effect/step"}));
    EXPECT_TRUE(h.log.Contains("warning: audioclip not preloaded :effect/step"));
}

TEST_F(AudioTest, ANewBackgroundReplacesTheOldAtOnceAndAOneOffLeavesAfterItsLength) {
    manager->Play(SoundType::GetMusic("theme_a"), true, 0);
    // The pointer stays valid after the music is replaced, because the source goes back to the
    // pool and is not destroyed.
    engine::AudioSource* first = manager->BackgroundSource();
    ASSERT_TRUE(first);
    RunSeconds(1);
    manager->Play(SoundType::GetMusic("theme_b"), false, 0);
    EXPECT_FALSE(first->Owner()->ActiveSelf()) << "the old background is back in the pool at once";
    EXPECT_FALSE(manager->IsPlaying("theme_a"));
    EXPECT_TRUE(manager->IsPlaying("theme_b"));
    EXPECT_EQ(Busy(), 1);

    // The one-off lasts 16 seconds: after 15.5 it still plays, and one second later, at 16.5, it
    // has been released.
    RunSeconds(15.5f);
    EXPECT_TRUE(manager->IsPlayBackground());
    RunSeconds(1);
    EXPECT_FALSE(manager->IsPlayBackground());
    EXPECT_EQ(Busy(), 0);
    EXPECT_EQ(manager->BackgroundSource(), nullptr) << "a released source is no longer the background";
}

// The switches are read when a sound starts and do not reach those already playing.
TEST_F(AudioTest, SwitchedOffMusicAndSoundPlaySilentlyAtPitchZero) {
    SaveDataHelper::SetBool("MusicOff", true);
    manager->Play("music/theme_a", true, 0);
    EXPECT_TRUE(manager->IsPlayBackground()) << "silent, but playing";
    EXPECT_EQ(manager->BackgroundSource()->pitch, 0.f);

    manager->Play("effect/tuixiangzi", true, 5);
    engine::AudioSource* effect = nullptr;
    for (engine::Transform* t : manager->GetTransform()->Children()) {
        // Two sources are active here, so the one that is not the background must be the effect.
        auto* s = t->Owner()->GetComponent<engine::AudioSource>();
        if (t->Owner()->ActiveSelf() && s != manager->BackgroundSource()) effect = s;
    }
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->pitch, 1.f) << "music off leaves effects alone";

    SaveDataHelper::SetBool("SoundOff", true);
    manager->Play("effect/step", false, 0);
    int silent = 0;
    for (engine::Transform* t : manager->GetTransform()->Children())
        if (t->Owner()->ActiveSelf() && t->Owner()->GetComponent<engine::AudioSource>()->pitch == 0.f) ++silent;
    // The two are the music and the step. The looping effect started before the sound was switched
    // off and keeps pitch 1.
    EXPECT_EQ(silent, 2);

    // Resuming sets the pitch to 1 even though "MusicOff" is still set.
    manager->SetPauseBackground(false);
    EXPECT_EQ(manager->BackgroundSource()->pitch, 1.f);
}

TEST_F(AudioTest, SetScaleCanSpareTheBackground) {
    manager->Play("music/theme_a", true, 0);
    // The switch is on for the first effect only, so that one starts at pitch 0 and the next at 1.
    SaveDataHelper::SetBool("SoundOff", true);
    manager->Play("effect/tuixiangzi", true, 10);
    SaveDataHelper::SetBool("SoundOff", false);
    manager->Play("effect/step", true, 10);

    auto pitches = [&] {
        std::vector<float> p;
        for (engine::Transform* t : manager->GetTransform()->Children())
            if (t->Owner()->ActiveSelf()) p.push_back(t->Owner()->GetComponent<engine::AudioSource>()->pitch);
        return p;
    };
    // With true the background is left out of the change; with false, further down, it gets the
    // new pitch like the effects.
    manager->SetScale(0, true);
    EXPECT_EQ(manager->BackgroundSource()->pitch, 1.f);
    manager->SetScale(1, true);
    for (float p : pitches()) EXPECT_EQ(p, 1.f) << "the effect started while sound was off too";
    manager->SetScale(0.5f, false);
    for (float p : pitches()) EXPECT_EQ(p, 0.5f);
}

TEST_F(AudioTest, CheckPlayStartsOnceUntilStoppedByTheClipsShortName) {
    const std::string push = SoundType::GetEffect("tuixiangzi");
    // The huge time keeps the release timer from ending the loop during the test.
    manager->CheckPlay(push, true, std::numeric_limits<int>::max());
    manager->CheckPlay(push, true, std::numeric_limits<int>::max());
    EXPECT_EQ(sounds.size(), 1u);
    EXPECT_TRUE(manager->IsPlaying("tuixiangzi"));

    // The sound was started by its path but is stopped by its short name. Stopping also takes it
    // off the check list; if it stayed there, the next CheckPlay would start nothing.
    manager->Stop("tuixiangzi");
    EXPECT_FALSE(manager->IsPlaying("tuixiangzi"));
    EXPECT_EQ(Busy(), 0);
    EXPECT_TRUE(manager->CheckList().empty());
    manager->CheckPlay(push, true, std::numeric_limits<int>::max());
    EXPECT_EQ(sounds.size(), 2u);

    manager->Stop();
    EXPECT_TRUE(manager->CheckList().empty());
    EXPECT_EQ(Busy(), 0);
}

// The release is due after 3 seconds of game time. At 2.8 the source is busy, 5 seconds at time
// scale 0 add nothing, and 0.4 more make 3.2.
TEST_F(AudioTest, ALoopingEffectIsReleasedAfterItsTimeInGameTime) {
    manager->Play("effect/tuixiangzi", true, 3);
    RunSeconds(2.8f);
    EXPECT_EQ(Busy(), 1);
    engine::Time::SetTimeScale(0);
    RunSeconds(5);
    EXPECT_EQ(Busy(), 1) << "release timers wait while the game time stands";
    engine::Time::SetTimeScale(1);
    RunSeconds(0.4f);
    EXPECT_EQ(Busy(), 0);

    manager->Play("effect/tuixiangzi", true, 3);
    RunSeconds(1);
    manager->Stop();
    EXPECT_EQ(Busy(), 0);
    // This runs past the old due time, 4 seconds after the start against 3. A timer still alive
    // would push the pooled source a second time and log the warning.
    RunSeconds(3);
    EXPECT_FALSE(h.log.Contains("Pushed Object Is Already In Pool!")) << "Stop cancels the release timer";
}

// The warning comes with the first try only, the error with each one. No source is left active and
// the pool does not grow.
TEST_F(AudioTest, AMissingClipIsReportedAndKeepsNoSourceBusy) {
    manager->Play("effect/nothing", false, 0);
    manager->Play("effect/nothing", false, 0);
    EXPECT_EQ(h.log.Count("warning: audioclip not preloaded :effect/nothing"), 1);
    EXPECT_EQ(h.log.Count("error: audioclip is null :effect/nothing"), 2);
    EXPECT_EQ(Busy(), 0);
    EXPECT_EQ(Sources(), 5);
    EXPECT_TRUE(sounds.empty());
}

// The clip lasts 0.5 seconds, so after 0.6 its source is back for the next play. Of five sources,
// four plays at once leave one, and the fifth play copies that one, which makes six.
TEST_F(AudioTest, SourcesAreReusedAndThePoolGrowsOnlyWhenOneIsLeft) {
    for (int i = 0; i < 3; ++i) {
        manager->Play("effect/step", false, 0);
        RunSeconds(0.6f);
    }
    EXPECT_EQ(Busy(), 0);
    EXPECT_EQ(Sources(), 5);

    for (int i = 0; i < 4; ++i) manager->Play("effect/step", false, 0);
    EXPECT_EQ(Sources(), 5);
    manager->Play("effect/step", false, 0);
    EXPECT_EQ(Sources(), 6) << "the last pooled source is copied, not handed out";
    RunSeconds(0.6f);
    EXPECT_EQ(Busy(), 0);
    EXPECT_EQ(manager->PooledCount(AudioAssetManager::key_audioSource), 6u);
}

TEST_F(AudioTest, SoundOffSetsTheMasterVolume) {
    manager->defaultVolume = 0.8f;
    manager->SetSoundOff(true);
    EXPECT_TRUE(manager->SoundOff());
    EXPECT_EQ(engine::AudioListener::Volume(), 0.f);
    // Switching on again brings back defaultVolume, not full volume.
    manager->SetSoundOff(false);
    EXPECT_FLOAT_EQ(engine::AudioListener::Volume(), 0.8f);
}

}  // namespace
}  // namespace orvane::indiegame
