/*
 * Maps a state's unwrapped time to a time inside the clip, and lists the events passed between two
 * unwrapped times. The two functions share one timeline but not a result: event collection needs
 * the unwrapped times, since a wrapped pair no longer shows how many periods went by. For
 * repeating clips the events are laid out period by period, filtered by a half-open interval,
 * sorted into playback order and appended to the caller's vector, which is not cleared.
 */
#include "engine/animation/ClipTiming.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr size_t kMaxPasses = 256;
constexpr double kMaxPeriods = 256;
}  // namespace

float WrapClipTime(double time, float length, WrapMode mode) {
    // Written as a negation so that a NaN length is caught too; `length <= 0` would let it
    // through.
    if (!(length > 0) || !std::isfinite(time)) return 0.f;
    const double len = length;
    switch (mode) {
        case WrapMode::Loop: {
            double r = std::fmod(time, len);
            // fmod keeps the sign of the time: -0.5 with length 2 gives -0.5, moved up to 1.5.
            if (r < 0) r += len;
            return static_cast<float>(r);
        }
        case WrapMode::PingPong: {
            double p = std::fmod(time, 2 * len);
            if (p < 0) p += 2 * len;
            // The second half of the period runs back: with length 2, time 3 returns 4 - 3 = 1.
            return static_cast<float>(p <= len ? p : 2 * len - p);
        }
        default: return static_cast<float>(std::clamp(time, 0.0, len));
    }
}

void CollectEventPasses(const AnimationClip& clip, WrapMode mode, double from, double to,
                        std::vector<const AnimationEvent*>& out) {
    const auto& events = clip.Events();
    if (events.empty() || from == to || !std::isfinite(from) || !std::isfinite(to)) return;
    const double len = clip.Length();
    const bool forward = to > from;
    // The start counts and the end does not, so an event exactly on the border of two consecutive
    // steps is passed once.
    auto inRange = [&](double at) { return forward ? (from <= at && at < to) : (to < at && at <= from); };

    struct Hit {
        double at;
        const AnimationEvent* e;
    };
    std::vector<Hit> hits;
    const bool repeats = (mode == WrapMode::Loop || mode == WrapMode::PingPong) && len > 0;
    if (!repeats) {
        for (const AnimationEvent& e : events) {
            double te = e.time;
            // Events at the far end count once, when the end is reached.
            bool hit;
            // Time may stop exactly at the end, where te < to would never hold, so events at or
            // past it count on the step that reaches it.
            if (forward)
                hit = te >= len ? (from < len && to >= len) : (from <= te && te < to);
            else
                hit = te <= 0 ? (from > 0 && to <= 0) : (to < te && te <= from);
            if (hit) hits.push_back({te, &e});
        }
    } else {
        const double period = mode == WrapMode::Loop ? len : 2 * len;
        double lo = std::min(from, to), hi = std::max(from, to);
        double kFirst = std::floor(lo / period), kLast = std::floor(hi / period);
        // The periods nearest `from` are kept in either direction.
        if (kLast - kFirst > kMaxPeriods) {
            if (forward)
                kLast = kFirst + kMaxPeriods;
            else
                kFirst = kLast - kMaxPeriods;
        }
        for (double k = kFirst; k <= kLast && hits.size() < kMaxPasses; k += 1) {
            double base = k * period;
            for (const AnimationEvent& e : events) {
                double te = std::clamp<double>(e.time, 0.0, len);
                if (inRange(base + te)) hits.push_back({base + te, &e});
                // The way back passes the event again: length 2, event at 0.5, base 4 gives 4.5
                // and 7.5. Events at 0 or the end are left out, as both ways meet there in one
                // instant.
                if (mode == WrapMode::PingPong && te > 0 && te < len && inRange(base + 2 * len - te))
                    hits.push_back({base + 2 * len - te, &e});
            }
        }
    }
    // Stable, so events at the same time keep the clip's order in both directions.
    std::stable_sort(hits.begin(), hits.end(),
                     [&](const Hit& a, const Hit& b) { return forward ? a.at < b.at : a.at > b.at; });
    if (hits.size() > kMaxPasses) hits.resize(kMaxPasses);
    for (const Hit& h : hits) out.push_back(h.e);
}

}  // namespace engine
