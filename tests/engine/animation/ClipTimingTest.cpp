#include "engine/animation/ClipTiming.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(ClipTiming, WrapModesMapTimeOntoTheClip) {
    struct Case {
        WrapMode mode;
        double time;
        float expected;
    } cases[] = {
        {WrapMode::Once, 1.5, 1.f},        {WrapMode::Once, -0.2, 0.f},
        {WrapMode::ClampForever, 9, 1.f},  {WrapMode::Default, 0.25, 0.25f},
        {WrapMode::Loop, 2.25, 0.25f},     {WrapMode::Loop, -0.25, 0.75f},
        {WrapMode::PingPong, 1.25, 0.75f}, {WrapMode::PingPong, 2.25, 0.25f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(WrapClipTime(c.time, 1.f, c.mode), c.expected, 1e-6) << int(c.mode) << " t=" << c.time;
    EXPECT_EQ(WrapClipTime(5, 0.f, WrapMode::Loop), 0.f);
}

namespace {
std::vector<std::string> Passes(const AnimationClip& clip, WrapMode mode, double from, double to) {
    std::vector<const AnimationEvent*> out;
    CollectEventPasses(clip, mode, from, to, out);
    std::vector<std::string> names;
    for (auto* e : out) names.push_back(e->functionName);
    return names;
}
using Names = std::vector<std::string>;
}  // namespace

TEST(ClipTiming, EventsCountOncePerPassInPlaybackOrder) {
    AnimationClip clip("c");
    clip.SetLength(1.f);
    clip.AddEvent({0.f, "start", ""});
    clip.AddEvent({0.25f, "a", ""});
    clip.AddEvent({1.f, "end", ""});

    // Once: the start counts when play begins at 0, the end when reached.
    EXPECT_EQ(Passes(clip, WrapMode::Once, 0, 0.3), (Names{"start", "a"}));
    EXPECT_EQ(Passes(clip, WrapMode::Once, 0.3, 1.0), (Names{"end"}));
    EXPECT_EQ(Passes(clip, WrapMode::ClampForever, 1.0, 1.5), Names{});
    // Consecutive frames never count a boundary twice.
    EXPECT_EQ(Passes(clip, WrapMode::Once, 0, 0.25), Names{"start"});
    EXPECT_EQ(Passes(clip, WrapMode::Once, 0.25, 0.5), Names{"a"});
    // Loop: every lap, with the end of one lap before the start of the next.
    EXPECT_EQ(Passes(clip, WrapMode::Loop, 0.5, 2.3), (Names{"end", "start", "a", "end", "start", "a"}));
    // Ping-pong passes `a` going out and coming back.
    EXPECT_EQ(Passes(clip, WrapMode::PingPong, 0.1, 1.9), (Names{"a", "end", "a"}));
    // Backward play mirrors the interval.
    EXPECT_EQ(Passes(clip, WrapMode::Once, 0.5, 0.0), (Names{"a", "start"}));
}
