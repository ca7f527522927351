// The OpenAL device, on OpenAL Soft's own null output (no sound card
// needed): voices start, report their state and accept pitch 0; long clips
// from files are streamed, never decoded whole.
#include "engine/audio/AudioDevice.h"

#include <gtest/gtest.h>

#include <sndfile.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <unistd.h>

using namespace engine;

namespace {

std::unique_ptr<AudioDevice> OpenNullOutput() {
    // Must be set before the first OpenAL call of the process.
    setenv("ALSOFT_DRIVERS", "null", 1);
    return CreateOpenALDevice();
}

TEST(OpenALDeviceTest, VoicesPlayPauseFreezeAndRelease) {
    auto device = OpenNullOutput();
    ASSERT_NE(device, nullptr) << "OpenAL Soft's null output should always open";
    EXPECT_FALSE(device->IsNull());

    auto clip = AudioClip::Create("Audio/effect/anjian", std::vector<int16_t>(22050 * 10, 0), 1, 22050);
    VoiceParams p;
    p.pitch = 0;  // frozen: accepted and stays at its start
    VoiceId v = device->Start(clip, p, 2.0);
    ASSERT_NE(v, 0u);
    EXPECT_TRUE(device->IsActive(v));
    EXPECT_NEAR(device->Time(v), 2.0, 0.01);

    device->SetPaused(v, true);
    EXPECT_TRUE(device->IsActive(v)) << "a paused voice has not ended";
    device->SetPaused(v, false);
    device->SetTime(v, 5.0);
    EXPECT_NEAR(device->Time(v), 5.0, 0.01);
    device->SetMasterGain(0.5f);

    device->Release(v);
    EXPECT_FALSE(device->IsActive(v));
    EXPECT_EQ(device->Start(AudioClip::Create("empty", {}, 1, 22050), p, 0), 0u);
}

// A mono 22.05 kHz Vorbis file of `seconds`, its samples counting up so a
// piece read from the wrong place shows.
std::string WriteOgg(const std::string& name, double seconds) {
    auto path = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()) + ".ogg");
    SF_INFO info{};
    info.channels = 1;
    info.samplerate = 22050;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    std::vector<short> data(static_cast<size_t>(seconds * 22050));
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<short>(6000 * std::sin(i * 0.03));
    sf_writef_short(f, data.data(), static_cast<sf_count_t>(data.size()));
    sf_close(f);
    return path.string();
}

// Pumps the device until `done` or about two seconds of wall time.
template <class Pred> bool PumpUntil(AudioDevice& d, Pred done) {
    for (int i = 0; i < 400; ++i) {
        d.Pump();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

TEST(OpenALDeviceTest, LongFileClipsStreamWithoutDecodingWhole) {
    auto device = OpenNullOutput();
    ASSERT_NE(device, nullptr);
    const std::string path = WriteOgg("qr-stream", 12.0);
    auto clip = AudioClip::FromFile(path, "Audio/music/long");
    ASSERT_NE(clip, nullptr);
    EXPECT_FALSE(clip->Decoded()) << "loading reads the header only";
    EXPECT_NEAR(clip->Length(), 12.0, 0.01);

    VoiceParams p;
    VoiceId v = device->Start(clip, p, 3.0);
    ASSERT_NE(v, 0u);
    EXPECT_TRUE(device->IsActive(v));
    EXPECT_NEAR(device->Time(v), 3.0, 0.01) << "before the first piece is queued";
    // The null output plays in real time: the clock moves on from 3 s.
    EXPECT_TRUE(PumpUntil(*device, [&] { return device->Time(v) > 3.02; }));
    EXPECT_LT(device->Time(v), 6.0);
    // Within a piece too, not only from piece to piece.
    const double t0 = device->Time(v);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_GT(device->Time(v), t0 + 0.02);

    device->SetTime(v, 11.5);
    EXPECT_NEAR(device->Time(v), 11.5, 0.01);
    // Half a second from the end, not looping: it ends by itself.
    EXPECT_TRUE(PumpUntil(*device, [&] { return !device->IsActive(v); }));
    EXPECT_FALSE(clip->Decoded()) << "a streamed clip is never decoded whole";
    device->Release(v);

    // Looping: it comes round past the end and is still playing.
    p.loop = true;
    v = device->Start(clip, p, 11.8);
    ASSERT_NE(v, 0u);
    EXPECT_TRUE(PumpUntil(*device, [&] { return device->Time(v) > 0.05 && device->Time(v) < 1.0; }));
    EXPECT_TRUE(device->IsActive(v));
    device->SetPaused(v, true);
    device->Pump();
    const double held = device->Time(v);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    device->Pump();
    EXPECT_NEAR(device->Time(v), held, 0.001) << "a paused stream holds still";
    EXPECT_TRUE(device->IsActive(v));
    device->Release(v);
    EXPECT_FALSE(device->IsActive(v));
    std::filesystem::remove(path);
}

}  // namespace
