/*
 * Turns input events into lines of JSON and back, and plays or records them by frame number.
 * ParseReplay yields events sorted by frame, which ReplayPlayer walks with a single forward index,
 * pushing those that are due into Input. ReplayRecorder goes the other way: it takes the events
 * Input holds for the frame, formats them and appends them to a file. ToInput and
 * FormatReplayEvent must stay mirror images, or a recording would not play back as the same input.
 */
#include "engine/app/Replay.h"

#include "engine/codec/Json.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <sstream>

namespace engine {

namespace {
// Frames past 2^53 have no exact number in the file (and would never come).
constexpr uint64_t kMaxFrame = uint64_t(1) << 53;

// Fills e from one parsed line. Each failing path sets why and the successful one leaves it empty;
// ParseReplay goes by why, not by the returned value, so a new failing path must set it too.
bool ToInput(const JsonValue& j, InputEvent& e, std::string& why) {
    const std::string& ev = j["event"].AsString();
    using K = InputEvent::Kind;
    if (ev == "key" || ev == "button") {
        if (!j["name"].IsString()) { why = "no \"name\""; return false; }
        // Buttons and keys share the same event kinds and differ only by prefix: button "a"
        // becomes "pad:a". FormatReplayEvent strips the prefix again.
        e.name = (ev == "button" ? "pad:" : "") + j["name"].AsString();
        e.kind = j["down"].AsBool(true) ? K::KeyDown : K::KeyUp;
    } else if (ev == "axis") {
        if (!j["name"].IsString() || !j["value"].IsNumber()) { why = "needs \"name\" and \"value\""; return false; }
        e.kind = K::PadAxis;
        e.name = j["name"].AsString();
        e.value = std::clamp(j["value"].AsFloat(), -1.f, 1.f);
    } else if (ev == "touch") {
        const std::string& ph = j["phase"].AsString();
        if (ph == "down") e.kind = K::TouchDown;
        else if (ph == "move") e.kind = K::TouchMove;
        else if (ph == "up") e.kind = K::TouchUp;
        else { why = "unknown touch phase \"" + ph + "\""; return false; }
        e.id = j["id"].AsInt(0);
        e.position = {j["x"].AsFloat(), j["y"].AsFloat()};
    } else if (ev == "tap") {
        if (!j["target"].IsString()) { why = "no \"target\""; return false; }
        e.kind = K::Tap;
        e.name = j["target"].AsString();
    } else if (ev == "pad") {
        const std::string& kind = j["kind"].AsString();
        if (kind != "xbox" && kind != "playstation" && kind != "nintendo" && kind != "generic" && kind != "none") {
            why = "unknown pad kind \"" + kind + "\"";
            return false;
        }
        e.kind = K::PadKind;
        e.name = kind;
    } else if (ev == "pause") {
        e.kind = K::Pause;
    } else if (ev == "resume") {
        e.kind = K::Resume;
    } else if (ev == "quit") {
        e.kind = K::Quit;
    } else {
        why = "unknown event \"" + ev + "\"";
        return false;
    }
    return true;
}
}  // namespace

std::vector<ReplayEvent> ParseReplay(const std::string& text) {
    std::vector<ReplayEvent> out;
    std::istringstream in(text);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') continue;
        auto r = ParseJson(line);
        std::string why;
        ReplayEvent re;
        // The order of these tests matters: a field is read only once the line is known to be an
        // object, and the number is converted only once it is known to be in range, since
        // converting a negative double to an unsigned type is undefined. A fraction is cut off, so
        // 12.9 means frame 12.
        if (!r || !r.value->IsObject()) why = r ? "not an object" : r.error;
        else if (!(*r.value)["frame"].IsNumber() || (*r.value)["frame"].AsNumber() < 0) why = "no \"frame\"";
        else if ((*r.value)["frame"].AsNumber() > kMaxFrame) why = "\"frame\" beyond " + std::to_string(kMaxFrame);
        else {
            re.frame = static_cast<uint64_t>((*r.value)["frame"].AsNumber());
            ToInput(*r.value, re.input, why);
        }
        if (!why.empty()) {
            Log::Warning("Replay line " + std::to_string(n) + " skipped: " + why);
            continue;
        }
        out.push_back(re);
    }
    // The sort must be stable: a press and a release stamped with the same frame have to keep
    // their order in the file. ReplayPlayer relies on the sorting both for its index and for
    // LastFrame.
    std::stable_sort(out.begin(), out.end(), [](const ReplayEvent& a, const ReplayEvent& b) { return a.frame < b.frame; });
    return out;
}

std::string FormatReplayEvent(uint64_t frame, const InputEvent& e) {
    JsonObject o;
    o.Set("frame", static_cast<double>(frame));
    using K = InputEvent::Kind;
    switch (e.kind) {
        case K::KeyDown:
        case K::KeyUp:
            if (e.name.starts_with("pad:")) { o.Set("event", "button"); o.Set("name", e.name.substr(4)); }
            else { o.Set("event", "key"); o.Set("name", e.name); }
            o.Set("down", e.kind == K::KeyDown);
            break;
        case K::PadAxis: o.Set("event", "axis"); o.Set("name", e.name); o.Set("value", e.value); break;
        case K::TouchDown:
        case K::TouchMove:
        case K::TouchUp:
            o.Set("event", "touch");
            o.Set("id", e.id);
            o.Set("phase", e.kind == K::TouchDown ? "down" : e.kind == K::TouchMove ? "move" : "up");
            o.Set("x", e.position.x);
            o.Set("y", e.position.y);
            break;
        case K::Tap: o.Set("event", "tap"); o.Set("target", e.name); break;
        case K::Pause: o.Set("event", "pause"); break;
        case K::PadKind: o.Set("event", "pad"); o.Set("kind", e.name); break;
        case K::Resume: o.Set("event", "resume"); break;
        case K::Quit: o.Set("event", "quit"); break;
        // A resize has no form in a replay. The empty string tells WriteLine to record nothing.
        case K::Resize: return {};
    }
    return WriteJson(JsonValue(std::move(o)));
}

void ReplayPlayer::FrameBegin() {
    // Events stamped earlier than the current frame are pushed as well, so none is lost if playing
    // starts late.
    uint64_t frame = Engine::Get().TimeData().frameCount;
    while (next_ < events_.size() && events_[next_].frame <= frame) Input::Push(events_[next_++].input);
}

// With a last event at frame 100 this turns true at frame 101. An empty replay has last frame 0
// and is finished from frame 1.
bool ReplayPlayer::Finished() const {
    return next_ >= events_.size() && Engine::Get().TimeData().frameCount > LastFrame();
}

ReplayRecorder::ReplayRecorder(const std::string& path) {
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) Log::Error("Cannot write the replay " + path);
}

ReplayRecorder::~ReplayRecorder() {
    if (file_) std::fclose(file_);
}

// The callers have checked that file_ is open.
void ReplayRecorder::WriteLine(uint64_t frame, const InputEvent& e) {
    std::string line = FormatReplayEvent(frame, e);
    if (line.empty()) return;
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), file_);
    if (e.kind == InputEvent::Kind::Quit) {
        quitWritten_ = true;
        lastQuitFrame_ = frame;
    }
}

void ReplayRecorder::FrameBegin() {
    if (!file_) return;
    uint64_t frame = Engine::Get().TimeData().frameCount;
    for (const InputEvent& e : Input::FrameEvents()) WriteLine(frame, e);
    // Flushing every frame hands the lines to the system, so a crash of the process later on does
    // not lose them.
    std::fflush(file_);
}

void ReplayRecorder::Finish(uint64_t lastFrame) {
    if (!file_ || lastFrame == 0) return;
    // Only a quit at the last frame itself counts. With one recorded at frame 100 and a run that
    // went on to 120, another is written for 120.
    if (quitWritten_ && lastQuitFrame_ == lastFrame) return;
    InputEvent quit;
    quit.kind = InputEvent::Kind::Quit;
    WriteLine(lastFrame, quit);
    std::fflush(file_);
}

}  // namespace engine
