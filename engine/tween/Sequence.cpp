/*
 * Builds a timeline and plays it. The handle methods take tweens out of the runner and store them
 * as items sorted by start time, which works only until the sequence has begun. From then on
 * GotoElapsed is what moves the nested tweens: it turns the sequence's time into each item's own
 * time and fires callbacks on the way. RewindValues undoes the run so that the same items can play
 * again.
 */
#include "engine/core/Log.h"
#include "engine/tween/TweenKinds.h"

#include <algorithm>

namespace engine {

namespace tween_detail {

namespace {
// Seconds of tolerance, so that rounding in summed frame times cannot hold back an item or the end
// by one update.
constexpr double kEndSlack = 1e-6;

// Runs a copy, so the callable stays alive even if the callback replaces or destroys the stored
// one.
void Call(const std::function<void()>& f) {
    if (!f) return;
    auto copy = f;
    copy();
}
}  // namespace

// upper_bound places an item behind those with the same start, so equal times run in the order
// they were added. The length only grows: a 2 s item at 1 leaves a 5 s sequence at 5.
void SequenceCore::Add(Item item, double itemLength) {
    auto at = std::upper_bound(items.begin(), items.end(), item.at,
                               [](double t, const Item& e) { return t < e.at; });
    double start = item.at;
    items.insert(at, std::move(item));
    lastStart = start;
    length = std::max(length, start + std::max(0.0, itemLength));
    duration = static_cast<float>(length);
}

// Each call catches up on everything due, in start order, so a long frame skips no callback. Near
// the end the time snaps to the exact length, which lets the last tweens reach their final values.
void SequenceCore::GotoElapsed(double t) {
    const bool atEnd = t + kEndSlack >= length;
    const double now = atEnd ? length : t;
    for (size_t i = 0; i < items.size() && !killed; ++i) {
        Item& it = items[i];
        if (it.done || now + kEndSlack < it.at) continue;
        if (it.callback) {
            // Marked before the call, so a callback that advances this sequence again does not
            // fire twice.
            it.done = true;
            Call(it.callback);
            continue;
        }
        TweenCore& c = *it.tween;
        if (!c.Alive()) {
            it.done = true;
            continue;
        }
        // The nested delay is applied here: a tween at 1 with a delay of 0.5 is at 0.5 when the
        // sequence is at 2. A negative result means it is still waiting.
        double local = now - it.at - c.delay;
        if (local + kEndSlack < 0) continue;
        if (!it.started) {
            it.started = true;
            c.delayDone = true;
            // Rewinding clears started but not begun, so onStart runs only the first time. Start
            // is left until the item is due, so its start values include what earlier items did.
            bool first = !c.begun;
            c.Start();
            if (first) Call(c.onStart);
            if (killed) return;
        }
        c.elapsed = std::max(0.0, local);
        c.GotoElapsed(c.elapsed);
        Call(c.onUpdate);
        if (c.complete) {
            items[i].done = true;
            Call(c.onComplete);
        }
    }
    if (atEnd && !killed) complete = true;
}

// Goes backward so that the earliest tween on a shared target writes last: after A moves 0 to 5
// and B 5 to 9, B restores 5, then A restores 0.
void SequenceCore::RewindValues() {
    for (size_t i = items.size(); i-- > 0;) {
        Item& it = items[i];
        if (it.tween && it.started && it.tween->Alive()) {
            it.tween->RewindValues();
            it.tween->elapsed = 0;
            it.tween->complete = false;
        }
        it.started = false;
        it.done = false;
    }
}

}  // namespace tween_detail

namespace {
using tween_detail::SequenceCore;
using tween_detail::TweenCore;

// Fits a tween for nesting; returns its length in the sequence.
double PrepareNested(TweenCore& c) {
    if (c.speedBased) {
        Log::Warning("Sequence: a speed-based tween cannot be nested; its speed is used as seconds");
        c.speedBased = false;
    }
    if (c.loops < 0) {
        Log::Warning("Sequence: an endless tween cannot be nested; it plays one loop");
        c.loops = 1;
    }
    c.realTime = false;
    if (auto* s = dynamic_cast<SequenceCore*>(&c)) return c.delay + s->length;
    return c.delay + std::max(1, c.loops) * std::max(0.f, c.duration);
}
}  // namespace

float Sequence::Length() const {
    auto* s = dynamic_cast<SequenceCore*>(Core());
    return s ? static_cast<float>(s->length) : 0.f;
}

Sequence& Sequence::Insert(float atSeconds, Tween tween) {
    auto* s = dynamic_cast<SequenceCore*>(Core());
    if (!s) return *this;
    if (s->begun) {
        Log::Warning("Sequence: cannot add to a sequence that has started");
        return *this;
    }
    if (tween.Id() == id_) {
        Log::Warning("Sequence: a sequence cannot hold itself");
        return *this;
    }
    // Taken only after the checks above, so a tween refused there stays with the runner and keeps
    // playing.
    auto* r = Tweens::Runner(false);
    std::unique_ptr<TweenCore> core = r ? r->Take(tween.Id()) : nullptr;
    if (!core || core->killed) {
        Log::Warning("Sequence: the tween to add is not active (killed, finished or already in a sequence)");
        return *this;
    }
    double len = PrepareNested(*core);
    SequenceCore::Item item;
    item.at = std::max(0.f, atSeconds);
    item.tween = std::move(core);
    s->Add(std::move(item), len);
    return *this;
}

Sequence& Sequence::Append(Tween tween) {
    auto* s = dynamic_cast<SequenceCore*>(Core());
    return s ? Insert(static_cast<float>(s->length), tween) : *this;
}

Sequence& Sequence::Join(Tween tween) {
    auto* s = dynamic_cast<SequenceCore*>(Core());
    return s ? Insert(static_cast<float>(s->lastStart), tween) : *this;
}

// Adds no item and leaves lastStart alone: after a 2 s tween, an interval of 1 makes the next
// Append start at 3, while Join still starts at 0.
Sequence& Sequence::AppendInterval(float seconds) {
    if (auto* s = dynamic_cast<SequenceCore*>(Core()); s && !s->begun) {
        s->length += std::max(0.f, seconds);
        s->duration = static_cast<float>(s->length);
    }
    return *this;
}

// A callback has no length of its own, but one placed past the end extends the sequence to its
// time.
Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
    auto* s = dynamic_cast<SequenceCore*>(Core());
    if (!s || !callback) return *this;
    if (s->begun) {
        Log::Warning("Sequence: cannot add to a sequence that has started");
        return *this;
    }
    SequenceCore::Item item;
    item.at = std::max(0.f, atSeconds);
    item.callback = std::move(callback);
    double keepLast = s->lastStart;
    s->Add(std::move(item), 0);
    s->lastStart = keepLast;  // Join follows tweens, not callbacks
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    auto* s = dynamic_cast<SequenceCore*>(Core());
    return s ? InsertCallback(static_cast<float>(s->length), std::move(callback)) : *this;
}

}  // namespace engine
