/*
 * Turns clips into JSON and back, and keeps each clip's curves and events in the form playback
 * reads. Reading fills a local clip through the same SetCurve, SetLength and AddEvent calls that
 * run-time code uses, so both meet the same checks, and assigns it to the output at the end. A
 * property name is split into target, component and material property when its curve is set. Clips
 * draw their versions from one shared counter, which gives a clip a new number when it is built,
 * copied, assigned to or has a curve set or removed.
 */
#include "engine/animation/AnimationClip.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace engine {

namespace {
// Starts at 1, which leaves the member's initial 0 unused. Atomic, so clips built on different
// threads still get different numbers.
std::atomic<uint64_t> g_nextVersion{1};

int AxisIndex(std::string_view s) {
    if (s == "x") return 0;
    if (s == "y") return 1;
    if (s == "z") return 2;
    return -1;
}

int ChannelIndex(std::string_view s) {
    if (s == "r") return 0;
    if (s == "g") return 1;
    if (s == "b") return 2;
    if (s == "a") return 3;
    return -1;
}

CurveTarget VectorTarget(std::string_view s) {
    if (s == "localPosition") return CurveTarget::LocalPosition;
    if (s == "localEulerAngles") return CurveTarget::LocalEuler;
    if (s == "localScale") return CurveTarget::LocalScale;
    return CurveTarget::None;
}

const char* const kAxisNames[] = {"x", "y", "z"};
}  // namespace

// On failure `target` and `component` keep their old values, but `materialProperty` is already
// cleared. "localPosition.y" gives LocalPosition with component 1, "material._Alpha" gives
// MaterialFloat "_Alpha", and "material._Color.g" gives MaterialColor "_Color" with component 1.
bool ParseCurveProperty(const std::string& property, CurveTarget& target, int& component,
                        std::string& materialProperty) {
    std::string_view p = property;
    materialProperty.clear();
    if (p.starts_with("material.")) {
        std::string_view rest = p.substr(9);
        if (rest.empty()) return false;
        // Splits at the first dot, so a material property name cannot itself contain one:
        // "material.A.B.r" leaves "B.r" as the channel and is refused.
        size_t dot = rest.find('.');
        if (dot == std::string_view::npos) {
            target = CurveTarget::MaterialFloat;
            component = 0;
            materialProperty = std::string(rest);
            return true;
        }
        int c = ChannelIndex(rest.substr(dot + 1));
        if (c < 0 || dot == 0) return false;
        target = CurveTarget::MaterialColor;
        component = c;
        materialProperty = std::string(rest.substr(0, dot));
        return true;
    }
    size_t dot = p.rfind('.');
    if (dot == std::string_view::npos) return false;
    CurveTarget t = VectorTarget(p.substr(0, dot));
    int axis = AxisIndex(p.substr(dot + 1));
    if (t == CurveTarget::None || axis < 0) return false;
    target = t;
    component = axis;
    return true;
}

AnimationClip::AnimationClip() : version_(g_nextVersion++) {}
AnimationClip::AnimationClip(std::string n) : name(std::move(n)), version_(g_nextVersion++) {}
// A copy takes a fresh version although its curves are equal, because versions must stay unique
// across clips.
AnimationClip::AnimationClip(const AnimationClip& o)
    : name(o.name), wrapMode(o.wrapMode), length_(o.length_), curves_(o.curves_), events_(o.events_),
      version_(g_nextVersion++) {}

AnimationClip& AnimationClip::operator=(const AnimationClip& o) {
    if (this == &o) return *this;
    name = o.name;
    wrapMode = o.wrapMode;
    length_ = o.length_;
    curves_ = o.curves_;
    events_ = o.events_;
    Touch();
    return *this;
}

void AnimationClip::Touch() { version_ = g_nextVersion++; }

// A negative `length_` means no length was set. The result is then worked out from the curves on
// each call, so it follows later curve changes; a clip without curves gives 0.
float AnimationClip::Length() const {
    if (length_ >= 0) return length_;
    float len = 0;
    for (const ClipCurve& c : curves_) len = std::max(len, c.curve.Length());
    return len;
}

// A negative, infinite or NaN value goes back to the length taken from the keys. Zero counts as a
// set length.
void AnimationClip::SetLength(float seconds) {
    length_ = std::isfinite(seconds) && seconds >= 0 ? seconds : -1.f;
}

bool AnimationClip::SetCurve(const std::string& path, const std::string& property, AnimationCurve curve) {
    ClipCurve c;
    if (!ParseCurveProperty(property, c.target, c.component, c.materialProperty)) {
        Log::Warning("Animation clip '" + name + "': cannot animate property '" + property + "'");
        return false;
    }
    // The binding is matched on its exact path and property text, so there is at most one curve
    // for each pair.
    auto it = std::find_if(curves_.begin(), curves_.end(),
                           [&](const ClipCurve& e) { return e.path == path && e.property == property; });
    // Removing a curve that is not there still succeeds and still changes the version.
    if (curve.Empty()) {
        if (it != curves_.end()) curves_.erase(it);
    } else if (it != curves_.end()) {
        // The binding stays the same, so only the keys are swapped and the curve keeps its place
        // in the list.
        it->curve = std::move(curve);
    } else {
        c.path = path;
        c.property = property;
        c.curve = std::move(curve);
        curves_.push_back(std::move(c));
    }
    Touch();
    return true;
}

bool AnimationClip::AddEvent(AnimationEvent event) {
    if (std::find(events_.begin(), events_.end(), event) != events_.end()) return false;
    // upper_bound puts the new event after those with an equal time, so events at the same moment
    // keep the order in which they were added.
    auto at = std::upper_bound(events_.begin(), events_.end(), event.time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    events_.insert(at, std::move(event));
    return true;
}

// ---- JSON ----

namespace {
// Splits [time, x, y, z] rows into one curve per axis: [0.43, 0, 1.05, 0] adds the key (0.43, 0)
// to x, (0.43, 1.05) to y and (0.43, 0) to z. Every row is checked before a curve is set, so one
// bad row leaves the clip as it was. Numbers after the fourth are ignored.
bool ReadVectorKeys(AnimationClip& clip, const std::string& path, const std::string& property, const JsonValue& keys) {
    std::vector<Keyframe> axes[3];
    for (const JsonValue& k : keys.AsArray()) {
        const JsonArray& a = k.AsArray();
        if (a.size() < 4 || !a[0].IsNumber() || !a[1].IsNumber() || !a[2].IsNumber() || !a[3].IsNumber())
            return false;
        for (int i = 0; i < 3; ++i) axes[i].push_back({a[0].AsFloat(), a[static_cast<size_t>(i + 1)].AsFloat(), 0, 0});
    }
    for (int i = 0; i < 3; ++i) {
        AnimationCurve c(std::move(axes[i]));
        // The keys were built with zero tangents, which would flatten the motion at each key.
        c.SmoothTangents();
        clip.SetCurve(path, property + "." + kAxisNames[i], std::move(c));
    }
    return true;
}
}  // namespace

// Returns false only when the value is not an object, and `out` is then untouched. Bad curves,
// events or wrap modes are logged and left out while the rest is kept.
bool ReadAnimationClip(AnimationClip& out, const JsonValue& v) {
    if (!v.IsObject()) {
        Log::Warning("Animation clip: expected an object");
        return false;
    }
    AnimationClip clip(v["name"].AsString());
    if (const JsonValue* len = v.Find("length"); len && len->IsNumber()) clip.SetLength(len->AsFloat());
    if (const JsonValue* w = v.Find("wrapMode"); w && w->IsNumber()) {
        int m = w->AsInt();
        if (m == 0 || m == 1 || m == 2 || m == 4 || m == 8)
            clip.wrapMode = static_cast<WrapMode>(m);
        else
            Log::Warning("Animation clip '" + clip.name + "': unknown wrap mode " + std::to_string(m));
    }
    FieldReadContext noRefs;
    for (const JsonValue& c : v["curves"].AsArray()) {
        const std::string& path = c["path"].AsString();
        const std::string& property = c["property"].AsString();
        const JsonValue& keys = c["keys"];
        bool ok;
        // Only a bare name such as "localPosition" matches here. "localPosition.x" gives None and
        // takes the single-curve path below.
        if (VectorTarget(property) != CurveTarget::None) {
            ok = ReadVectorKeys(clip, path, property, keys);
        } else {
            AnimationCurve curve;
            ok = FieldCodec<AnimationCurve>::Read(curve, keys, noRefs);
            // The result is not stored in `ok`, because SetCurve logs its own warning for an
            // unknown property and a second one would blame the keys.
            if (ok) clip.SetCurve(path, property, std::move(curve));
        }
        if (!ok)
            Log::Warning("Animation clip '" + clip.name + "': bad keys for '" + path + "' " + property);
    }
    for (const JsonValue& e : v["events"].AsArray()) {
        if (!e["time"].IsNumber() || e["functionName"].AsString().empty()) {
            Log::Warning("Animation clip '" + clip.name + "': event without time or function name skipped");
            continue;
        }
        clip.AddEvent({e["time"].AsFloat(), e["functionName"].AsString(), e["stringParameter"].AsString()});
    }
    // The class declares copy operations and so has no implicit move: this copies the clip, and
    // `out` gets a new version.
    out = std::move(clip);
    return true;
}

// Writes the length in effect, so a clip read back has a set length even where this one took it
// from its keys. Vector curves come out as three single-axis curves, since that is how they are
// stored.
JsonValue WriteAnimationClip(const AnimationClip& clip) {
    JsonObject o;
    o.Set("name", clip.name);
    o.Set("length", clip.Length());
    o.Set("wrapMode", static_cast<int>(clip.wrapMode));
    JsonArray curves;
    for (const ClipCurve& c : clip.Curves()) {
        JsonObject co;
        co.Set("path", c.path);
        co.Set("property", c.property);
        co.Set("keys", FieldCodec<AnimationCurve>::Write(c.curve, {}));
        curves.push_back(std::move(co));
    }
    o.Set("curves", std::move(curves));
    JsonArray events;
    for (const AnimationEvent& e : clip.Events()) {
        JsonObject eo;
        eo.Set("time", e.time);
        eo.Set("functionName", e.functionName);
        eo.Set("stringParameter", e.stringParameter);
        events.push_back(std::move(eo));
    }
    o.Set("events", std::move(events));
    return o;
}

// Null is a valid value and empties the pointer. A value that fails to read leaves the old clip in
// place.
bool FieldCodec<std::shared_ptr<AnimationClip>>::Read(std::shared_ptr<AnimationClip>& out, const JsonValue& v,
                                                      const FieldReadContext&) {
    if (v.IsNull()) {
        out.reset();
        return true;
    }
    auto clip = std::make_shared<AnimationClip>();
    if (!ReadAnimationClip(*clip, v)) return false;
    out = std::move(clip);
    return true;
}

JsonValue FieldCodec<std::shared_ptr<AnimationClip>>::Write(const std::shared_ptr<AnimationClip>& in,
                                                            const FieldWriteContext&) {
    return in ? WriteAnimationClip(*in) : JsonValue();
}

}  // namespace engine
