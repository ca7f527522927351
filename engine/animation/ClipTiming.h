#pragma once
// Clip time rules shared by Animation and Animator.
#include "engine/animation/AnimationClip.h"

#include <vector>

namespace engine {

// Once, Default and ClampForever clamp to [0, length]; Loop repeats;
// PingPong runs forward then back. `time` is the state's unwrapped time.
float WrapClipTime(double time, float length, WrapMode mode);

// The events playback passes when the state's time moves from `from` to `to`
// (unwrapped seconds), in the order they are passed. Moving forward an event
// counts when from <= t < to, and the end of a non-repeating clip counts when
// reached. Moving backward the interval is mirrored. Passes are capped so a
// very short looping clip cannot flood a frame.
void CollectEventPasses(const AnimationClip& clip, WrapMode mode, double from, double to,
                        std::vector<const AnimationEvent*>& out);

}  // namespace engine
