// The OpenAL device, on OpenAL Soft's own null output (no sound card
// needed): voices start, report their state and accept pitch 0.
#include "engine/audio/AudioDevice.h"

#include <gtest/gtest.h>

#include <cstdlib>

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

}  // namespace
