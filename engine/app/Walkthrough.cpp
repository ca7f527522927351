/*
 * Reads a scripted walk through the game, one JSON step per line, and plays it as input.
 * ParseWalkthrough turns the text into steps and collects the errors. WalkthroughPlayer then works
 * on one step at a time: Begin resets the step's clocks and seen events, Tick is called once a
 * frame until it reports the step done, and Fail ends the run when the step's time limit passes.
 * The world object says what is ready and where to steer, while a listener on the event trace
 * collects the events that steps wait for.
 */
#include "engine/app/Walkthrough.h"

#include "engine/codec/Json.h"
#include "engine/core/EventTrace.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace engine {

namespace {

using Kind = WalkStep::Kind;

// Six significant digits without trailing zeros: 2.50 prints as 2.5.
std::string Num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// Tells an absent key from one of the wrong type, so an optional key with a bad value is reported
// instead of being taken as left out.
bool Has(const JsonValue& j, const char* key) { return j.Find(key) != nullptr; }

// The keys each step may have besides "step" and "limit": a misspelt key
// is an error, not a silent default.
bool KnownKey(Kind k, const std::string& key) {
    if (key == "step" || key == "limit") return true;
    auto any = [&key](std::initializer_list<const char*> keys) {
        for (const char* x : keys)
            if (key == x) return true;
        return false;
    };
    switch (k) {
        case Kind::Tap: return any({"target"});
        case Kind::Go: return any({"x", "z", "run", "within", "until"});
        case Kind::Face: return any({"x", "z", "dx", "dz"});
        case Kind::Key: return any({"name", "down"});
        case Kind::WaitGame:
        // Both kinds of wait accept both keys here; ReadStep has already made sure that exactly
        // one of them is present.
        case Kind::WaitReal: return any({"seconds", "real"});
        case Kind::Until: return any({"kind", "detail"});
        case Kind::Limit: return any({"seconds"});
        // Press, hold and release take no keys of their own.
        default: return false;
    }
}

bool Number(const JsonValue& j, const char* key, double& out, std::string& why) {
    if (!j[key].IsNumber()) {
        why = std::string("needs a number \"") + key + "\"";
        return false;
    }
    out = j[key].AsNumber();
    if (!std::isfinite(out)) {
        why = std::string("\"") + key + "\" is not finite";
        return false;
    }
    return true;
}

bool String(const JsonValue& j, const char* key, std::string& out, std::string& why) {
    if (!j[key].IsString() || j[key].AsString().empty()) {
        why = std::string("needs a text \"") + key + "\"";
        return false;
    }
    out = j[key].AsString();
    return true;
}

// {"kind":K[,"detail":D]} of an until step or a go's "until".
bool ReadEvent(const JsonValue& j, WalkStep& s, std::string& why) {
    if (!String(j, "kind", s.eventKind, why)) return false;
    if (Has(j, "detail")) {
        if (!j["detail"].IsString()) {
            why = "\"detail\" must be a text";
            return false;
        }
        // An empty detail is not the same as none: with hasDetail set, the event's detail must
        // match exactly, while without it any detail will do.
        s.eventDetail = j["detail"].AsString();
        s.hasDetail = true;
    }
    // This flag also makes the trace listener collect events while the step is running.
    s.endsOnEvent = true;
    return true;
}

// Fills s from one line. Every path that returns false sets why, and ParseWalkthrough tells
// success by why being empty, so a new check has to set it as well.
bool ReadStep(const JsonValue& j, WalkStep& s, std::string& why) {
    if (!j.IsObject()) {
        why = "not an object";
        return false;
    }
    if (!j["step"].IsString()) {
        why = "no \"step\"";
        return false;
    }
    const std::string& name = j["step"].AsString();
    double x = 0, z = 0;
    if (name == "tap") {
        s.kind = Kind::Tap;
        if (!String(j, "target", s.target, why)) return false;
        if (s.target.find('/') == std::string::npos) {
            why = "the target must be \"Screen/Object\"";
            return false;
        }
    } else if (name == "go") {
        s.kind = Kind::Go;
        if (!Number(j, "x", x, why) || !Number(j, "z", z, why)) return false;
        // point is a position on the ground: its y holds the world's z.
        s.point = {static_cast<float>(x), static_cast<float>(z)};
        s.run = j["run"].AsBool(true);
        if (Has(j, "within")) {
            double w = 0;
            if (!Number(j, "within", w, why)) return false;
            if (w <= 0) {
                why = "\"within\" must be above 0";
                return false;
            }
            s.within = static_cast<float>(w);
        }
        if (Has(j, "until")) {
            const JsonValue& u = j["until"];
            if (!u.IsObject()) {
                why = "\"until\" must be {\"kind\":...,\"detail\":...}";
                return false;
            }
            // KnownKey sees only the keys of the step itself, so the keys of the nested object are
            // checked here.
            for (const auto& [key, value] : u.AsObject())
                if (key != "kind" && key != "detail") {
                    why = "unknown key \"" + key + "\" in \"until\"";
                    return false;
                }
            if (!ReadEvent(u, s, why)) return false;
        }
    } else if (name == "face") {
        s.kind = Kind::Face;
        // Either of dx and dz selects the direction form, and then both are required. A zero
        // direction is refused, as it points nowhere.
        if (Has(j, "dx") || Has(j, "dz")) {
            if (!Number(j, "dx", x, why) || !Number(j, "dz", z, why)) return false;
            if (x == 0 && z == 0) {
                why = "the direction (dx, dz) is zero";
                return false;
            }
            s.isDirection = true;
        } else if (!Number(j, "x", x, why) || !Number(j, "z", z, why)) {
            why = "needs \"x\" and \"z\" (a point) or \"dx\" and \"dz\" (a direction)";
            return false;
        }
        s.point = {static_cast<float>(x), static_cast<float>(z)};
    } else if (name == "press") {
        s.kind = Kind::Press;
    } else if (name == "hold") {
        s.kind = Kind::Hold;
    } else if (name == "release") {
        s.kind = Kind::Release;
    } else if (name == "key") {
        s.kind = Kind::Key;
        if (!String(j, "name", s.target, why)) return false;
        // 1 only presses the key and -1 only releases it. Without "down" the field keeps its
        // default, and Tick presses and releases the key on successive frames.
        if (Has(j, "down")) s.keyPhase = j["down"].AsBool(true) ? 1 : -1;
    } else if (name == "wait") {
        const bool game = Has(j, "seconds"), real = Has(j, "real");
        // Equal flags mean that neither or both were given, and both cases are errors.
        if (game == real) {
            why = "wait needs \"seconds\" (game time) or \"real\" (real time)";
            return false;
        }
        s.kind = game ? Kind::WaitGame : Kind::WaitReal;
        if (!Number(j, game ? "seconds" : "real", s.seconds, why)) return false;
        if (s.seconds < 0) {
            why = "a wait cannot be negative";
            return false;
        }
    } else if (name == "until") {
        s.kind = Kind::Until;
        if (!ReadEvent(j, s, why)) return false;
    } else if (name == "limit") {
        s.kind = Kind::Limit;
        if (!Number(j, "seconds", s.seconds, why)) return false;
        if (s.seconds <= 0) {
            why = "a limit must be above 0";
            return false;
        }
    } else {
        why = "unknown step \"" + name + "\"";
        return false;
    }
    // This has to wait until s.kind is settled, since the kind decides which keys are allowed.
    // KnownKey accepts "limit" for any step, so a limit step carrying one is refused here.
    for (const auto& [key, value] : j.AsObject())
        if (!KnownKey(s.kind, key) || (s.kind == Kind::Limit && key == "limit")) {
            why = "unknown key \"" + key + "\" for " + name;
            return false;
        }
    if (Has(j, "limit") && s.kind != Kind::Limit) {
        double l = 0;
        if (!Number(j, "limit", l, why)) return false;
        if (l <= 0) {
            why = "\"limit\" must be above 0";
            return false;
        }
        s.limit = l;
    }
    return true;
}

const char* KindName(Kind k) {
    switch (k) {
        case Kind::Tap: return "tap";
        case Kind::Go: return "go";
        case Kind::Face: return "face";
        case Kind::Press: return "press";
        case Kind::Hold: return "hold";
        case Kind::Release: return "release";
        case Kind::Key: return "key";
        case Kind::WaitGame:
        case Kind::WaitReal: return "wait";
        case Kind::Until: return "until";
        case Kind::Limit: return "limit";
    }
    return "?";
}

std::string EventText(const WalkStep& s) {
    return s.eventKind + (s.hasDetail ? " \"" + s.eventDetail + "\"" : std::string());
}

}  // namespace

// Goes on after a bad line, so one pass reports all the errors of a script. Line numbers start at
// 1 and include blank lines and comments. A bad line adds no step, so the caller has to look at
// errors before playing the steps.
WalkScript ParseWalkthrough(const std::string& text) {
    WalkScript out;
    std::istringstream in(text);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') continue;
        auto r = ParseJson(line);
        WalkStep s;
        s.line = n;
        std::string why;
        if (!r) why = r.error;
        else ReadStep(*r.value, s, why);
        if (!why.empty()) {
            out.errors.push_back("line " + std::to_string(n) + ": " + why);
            continue;
        }
        out.steps.push_back(std::move(s));
    }
    return out;
}

// For the log, for example: go (3, -2.5) walking.
std::string DescribeStep(const WalkStep& s) {
    std::string d = KindName(s.kind);
    switch (s.kind) {
        case Kind::Tap: return d + " " + s.target;
        case Kind::Go:
            return d + " (" + Num(s.point.x) + ", " + Num(s.point.y) + ")" + (s.run ? "" : " walking") +
                   (s.endsOnEvent ? " until " + EventText(s) : std::string());
        case Kind::Face:
            return d + (s.isDirection ? " along (" : " towards (") + Num(s.point.x) + ", " + Num(s.point.y) + ")";
        case Kind::Key: return d + " " + s.target;
        case Kind::WaitGame: return d + " " + Num(s.seconds) + " game s";
        case Kind::WaitReal: return d + " " + Num(s.seconds) + " real s";
        case Kind::Until: return d + " " + EventText(s);
        case Kind::Limit: return d + " " + Num(s.seconds) + " s";
        default: return d;
    }
}

// Sends both axes as two events, even if only one has changed; callers filter out repeats
// themselves.
void PushPadStick(Vector2 pad) {
    InputEvent e;
    e.kind = InputEvent::Kind::PadAxis;
    e.name = "leftx";
    e.value = pad.x;
    Input::Push(e);
    e.name = "lefty";
    e.value = pad.y;
    Input::Push(e);
}

// Works out how far to push the pad so that the game, after removing its dead zone, reads the
// wanted joystick value. For axis (0, 0.5) and a dead zone of 0.25 the push is 0.25 + 0.5 * 0.75 =
// 0.625, which reads back as (0.625 - 0.25) / 0.75 = 0.5. The result is (0, -0.625), because the
// pad's y axis runs the other way.
Vector2 PadAxisForJoystick(Vector2 axis, float padDeadZone) {
    const float m = std::min(axis.Magnitude(), 1.f);
    // Zero has to leave early: it has no direction to divide out, and it would otherwise be raised
    // to the edge of the dead zone.
    if (m <= 0) return {};
    const float dz = std::clamp(padDeadZone, 0.f, 0.99f);
    // The joystick reads (m_pad - dz) / (1 - dz) along the stick's direction.
    const float pad = dz + m * (1 - dz);
    // Divides by the true length, not the capped m, so (3, 4) still gives the unit direction (0.6,
    // 0.8).
    const Vector2 dir = axis / axis.Magnitude();
    return {dir.x * pad, -dir.y * pad};
}

WalkthroughPlayer::WalkthroughPlayer(WalkScript script, std::unique_ptr<WalkthroughWorld> world)
    : script_(std::move(script)), world_(std::move(world)) {
    // Events are kept only while a step that can end on one is under way. The text is copied
    // because the views need not outlive the call. The listener holds this, so the destructor must
    // remove it.
    traceListener_ = EventTrace::AddListener([this](std::string_view kind, std::string_view detail) {
        if (started_ && next_ < script_.steps.size() && script_.steps[next_].endsOnEvent)
            seen_.push_back({std::string(kind), std::string(detail)});
    });
}

WalkthroughPlayer::~WalkthroughPlayer() { EventTrace::RemoveListener(traceListener_); }

// A step's own limit wins. A wait gets its length on top of the default, so with a default of 30 s
// a wait of 60 s times out after 90 s, not halfway through.
double WalkthroughPlayer::StepLimit(const WalkStep& s) const {
    if (s.limit) return *s.limit;
    if (s.kind == Kind::WaitGame || s.kind == Kind::WaitReal) return defaultLimit_ + s.seconds;
    return defaultLimit_;
}

void WalkthroughPlayer::Push(InputEvent::Kind kind, const std::string& name) {
    InputEvent e;
    e.kind = kind;
    e.name = name;
    Input::Push(e);
}

// Takes a joystick value and compares the converted pad value with the last one sent, so holding a
// direction pushes no further events.
void WalkthroughPlayer::Stick(Vector2 axis) {
    const Vector2 pad = PadAxisForJoystick(axis, world_ ? world_->PadDeadZone() : 0.25f);
    if (pad.x == stick_.x && pad.y == stick_.y) return;
    stick_ = pad;
    PushPadStick(pad);
}

bool WalkthroughPlayer::EventSeen(const WalkStep& s) const {
    for (const Seen& e : seen_)
        if (e.kind == s.eventKind && (!s.hasDetail || e.detail == s.eventDetail)) return true;
    return false;
}

// Clearing seen_ means that only events from here on can end the step. Both clocks are noted, as a
// wait may count either game time or real time.
void WalkthroughPlayer::Begin(const WalkStep& s) {
    stepStart_ = Time::RealtimeSinceStartup();
    stepGameStart_ = Time::GameTime();
    phase_ = 0;
    lastState_.clear();
    seen_.clear();
    started_ = true;
    (void)s;
}

// Returns true once the step is done. A step whose world is missing or not ready returns false and
// is tried again next frame, until FrameBegin finds it over its limit.
bool WalkthroughPlayer::Tick(const WalkStep& s, double now) {
    switch (s.kind) {
        case Kind::Tap:
            if (!world_ || !world_->TapReady(s.target)) return false;
            Push(InputEvent::Kind::Tap, s.target);
            return true;
        case Kind::Go:
        case Kind::Face: {
            // The event ends the step even short of the target; without it, arriving ends the step
            // just the same. Both ways let go of the stick, or she would keep walking into the
            // next step.
            if (s.endsOnEvent && EventSeen(s)) {
                Stick({});
                return true;
            }
            if (!world_) return false;
            WalkthroughWorld::Aim aim = s.kind == Kind::Go ? world_->Go(s.point, s.run, s.within)
                                                           : world_->Face(s.point, s.isDirection);
            // Kept for Fail, which adds it to the message to show how things stood at the timeout.
            lastState_ = aim.state;
            if (aim.done) {
                Stick({});
                return true;
            }
            Stick(aim.axis);
            return false;
        }
        case Kind::Press:
            // The press takes two frames: down in one, up in a later one, so the game sees the
            // button held for a frame. phase_ remembers which half is due.
            if (phase_ == 0) {
                if (!world_ || !world_->ActionButtonReady()) return false;
                Push(InputEvent::Kind::KeyDown, "pad:a");
                phase_ = 1;
                return false;
            }
            Push(InputEvent::Kind::KeyUp, "pad:a");
            return true;
        case Kind::Hold:
            if (!world_ || !world_->ActionButtonReady()) return false;
            Push(InputEvent::Kind::KeyDown, "pad:a");
            return true;
        case Kind::Release:
            Push(InputEvent::Kind::KeyUp, "pad:a");
            return true;
        case Kind::Key:
            if (s.keyPhase < 0) {
                Push(InputEvent::Kind::KeyUp, s.target);
                return true;
            }
            if (phase_ == 0) {
                Push(InputEvent::Kind::KeyDown, s.target);
                phase_ = 1;
                // A step that only presses is done at once and leaves the key down until a later
                // step releases it; otherwise the release follows on the next frame.
                return s.keyPhase > 0;
            }
            Push(InputEvent::Kind::KeyUp, s.target);
            return true;
        // The small margin absorbs rounding: sixty frames of 1/60 s may add up to slightly less
        // than 1.
        case Kind::WaitGame: return Time::GameTime() - stepGameStart_ >= s.seconds - 1e-9;
        case Kind::WaitReal: return now - stepStart_ >= s.seconds - 1e-9;
        case Kind::Until: return EventSeen(s);
        case Kind::Limit:
            // Holds for the steps that follow, until another limit step changes it.
            defaultLimit_ = s.seconds;
            return true;
    }
    return true;
}

void WalkthroughPlayer::Fail(const WalkStep& s, double elapsed) {
    std::string what;
    switch (s.kind) {
        case Kind::Tap: what = "waited for " + s.target + " to be shown and active"; break;
        case Kind::Go: what = "waited to arrive within " + Num(s.within) + " of (" + Num(s.point.x) + ", " +
                              Num(s.point.y) + ")"; break;
        case Kind::Face: what = "waited for her to face the way"; break;
        case Kind::Press:
        case Kind::Hold: what = "waited for the action button"; break;
        case Kind::WaitGame: what = "waited for " + Num(s.seconds) + " game seconds to pass"; break;
        case Kind::Until: what = "waited for the event " + EventText(s); break;
        default: what = "waited"; break;
    }
    if (!lastState_.empty()) what += " (" + lastState_ + ")";
    Log::Error("walkthrough line " + std::to_string(s.line) + ": " + DescribeStep(s) + " timed out after " +
               Num(std::round(elapsed * 100) / 100) + " s: " + what);
    // Centres the stick before quitting. Setting finished_ as well as failed_ stops FrameBegin
    // from going on with the script, and exit status 3 marks the timeout.
    Stick({});
    failed_ = true;
    finished_ = true;
    Engine::Get().RequestQuit(3);
}

void WalkthroughPlayer::FrameBegin() {
    if (finished_) return;
    const double now = Time::RealtimeSinceStartup();
    // Reached on the frame after the last step is done, so the input of that step has been through
    // a frame before the quit. An empty script quits on the first frame.
    if (next_ >= script_.steps.size()) {
        finished_ = true;
        Log::Info("walkthrough: all " + std::to_string(script_.steps.size()) + " steps done");
        Engine::Get().RequestQuit();
        return;
    }
    const WalkStep& s = script_.steps[next_];
    // Needed only for the first step; later ones are begun below, as soon as the step before them
    // is done.
    if (!started_) Begin(s);
    if (Tick(s, now)) {
        // The next step starts now, so an event the input of this frame
        // causes counts for an "until" that follows; it acts next frame.
        ++next_;
        started_ = false;
        if (next_ < script_.steps.size()) Begin(script_.steps[next_]);
        return;
    }
    const double elapsed = now - stepStart_;
    // Tested after Tick, so a step that completes on the very frame its limit runs out still
    // counts as done. The limit is measured on the same clock as real waits, even for a wait in
    // game time, so a stalled game clock cannot hang the run.
    if (elapsed > StepLimit(s) + 1e-9) Fail(s, elapsed);
}

}  // namespace engine
