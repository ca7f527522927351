/*
 * Keeps the player's options in one shared object, which is read from a JSON file on first use and
 * written back by Save. Load starts from the defaults, lays the file's values over them and brings
 * them into range before the result becomes the shared object. Key bindings hold one changeable
 * key per action, the first in its list, followed by fixed alternates. Changes to the bindings of
 * the shared object are saved at once, while other instances stay in memory only.
 */
#include "game/PlayerSettings.h"

#include "engine/codec/Json.h"
#include "engine/core/Log.h"
#include "engine/resources/AppPaths.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace orvane::indiegame {

namespace {

// Empty until the first Load and again after ResetForTests. Created on first call, so it does not
// depend on the order in which static objects of other files are built.
std::unique_ptr<PlayerSettings>& Slot() {
    static std::unique_ptr<PlayerSettings> s;
    return s;
}

bool KnownLanguage(const std::string& code) { return code == "Chs" || code == "Cht" || code == "En" || code == "Jp"; }

}  // namespace

// The first key of each action is the one that Load, Save and Rebind deal with; the others are not
// stored and come from here on each start.
std::vector<PlayerSettings::Binding> PlayerSettings::DefaultBindings() {
    return {{"up", {"W", "Up"}},          {"down", {"S", "Down"}},     {"left", {"A", "Left"}},
            {"right", {"D", "Right"}},    {"walk", {"Left Shift", "Right Shift"}},
            {"act", {"Space", "Return"}}, {"pause", {"Escape"}}};
}

PlayerSettings& PlayerSettings::Current() {
    // Load fills the slot even when the file is missing or damaged, so the dereference below it
    // always has an object.
    if (!Slot()) Load();
    return *Slot();
}

std::string PlayerSettings::FilePath() { return engine::AppPaths::PersistentDataPath() + "/" + kFileName; }

// The next Current() reads the file again. References obtained earlier are no longer valid.
void PlayerSettings::ResetForTests() { Slot().reset(); }

void PlayerSettings::Clamp() {
    // An empty language is a permitted value and is kept; an unknown code is turned into it.
    if (!language.empty() && !KnownLanguage(language)) language.clear();
    windowWidth = std::clamp(windowWidth, 320, 16384);
    windowHeight = std::clamp(windowHeight, 240, 16384);
    // A cap outside the list becomes 60 and is not moved to the nearest entry.
    if (std::find(std::begin(kFrameCaps), std::end(kFrameCaps), frameCap) == std::end(kFrameCaps)) frameCap = 60;
    // NaN is the one value not equal to itself, and std::clamp would let it through, so it is
    // caught first and becomes full volume.
    auto unit = [](float& v) { v = v == v ? std::clamp(v, 0.f, 1.f) : 1.f; };
    unit(musicVolume);
    unit(effectsVolume);
    deadZone = deadZone == deadZone ? std::clamp(deadZone, 0.05f, 0.6f) : 0.25f;
}

// A file that cannot be opened counts as success and gives the defaults; false means that the text
// was not a JSON object. A path passed in changes only where the options are read from: the result
// still becomes the shared object, and Save writes to FilePath().
bool PlayerSettings::Load(const std::string& pathIn) {
    const std::string path = pathIn.empty() ? FilePath() : pathIn;
    auto s = std::make_unique<PlayerSettings>();
    bool ok = true;
    std::ifstream in(path, std::ios::binary);
    if (in) {
        std::stringstream ss;
        ss << in.rdbuf();
        auto r = engine::ParseJson(ss.str());
        if (!r || !r.value->IsObject()) {
            engine::Log::Warning("Options file " + path + " is damaged and was set aside; the default options apply" +
                                 (r.error.empty() ? "" : ": " + r.error));
            std::error_code ec;
            // This is a copy, so the damaged file also stays in place until a Save replaces it. An
            // earlier .bad file is overwritten, and a failed copy does not stop the load.
            std::filesystem::copy_file(path, path + ".bad", std::filesystem::copy_options::overwrite_existing, ec);
            ok = false;
        } else {
            const engine::JsonValue& v = *r.value;
            // Each read passes the field's present value, here still the default, as the fallback.
            s->language = v["language"].AsString(s->language);
            s->fullScreen = v["fullScreen"].AsBool(s->fullScreen);
            s->windowWidth = v["windowWidth"].AsInt(s->windowWidth);
            s->windowHeight = v["windowHeight"].AsInt(s->windowHeight);
            s->vsync = v["vsync"].AsBool(s->vsync);
            s->frameCap = v["frameCap"].AsInt(s->frameCap);
            s->musicVolume = v["musicVolume"].AsFloat(s->musicVolume);
            s->effectsVolume = v["effectsVolume"].AsFloat(s->effectsVolume);
            s->toggleWalk = v["toggleWalk"].AsBool(s->toggleWalk);
            s->deadZone = v["deadZone"].AsFloat(s->deadZone);
            s->colourBlindAid = v["colourBlindAid"].AsBool(s->colourBlindAid);
            s->showSight = v["showSight"].AsBool(s->showSight);
            s->gentleCatch = v["gentleCatch"].AsBool(s->gentleCatch);
            s->largeSubtitles = v["largeSubtitles"].AsBool(s->largeSubtitles);
            s->reducedMotion = v["reducedMotion"].AsBool(s->reducedMotion);
            // Player keys: only a key no other action holds is taken.
            const engine::JsonValue& keys = v["keys"];
            for (Binding& b : s->bindings) {
                const engine::JsonValue* k = keys.Find(b.action);
                // An action that is missing from the file, or whose entry is not a non-empty
                // string, keeps its default key.
                if (!k || !k->IsString() || k->AsString().empty()) continue;
                const std::string other = s->ActionOfKey(k->AsString());
                if (other.empty() || other == b.action) b.keys[0] = k->AsString();
                else engine::Log::Warning("Options: key \"" + k->AsString() + "\" of " + b.action + " is already " + other + "'s; kept the default");
            }
            // Has to come after all the reads, since the file may hold any number, for example a
            // windowWidth of 10, which becomes 320.
            s->Clamp();
        }
    }
    // The old object is destroyed here, so a reference from Current() must not be held across a
    // Load.
    Slot() = std::move(s);
    return ok;
}

bool PlayerSettings::Save() {
    // Going through Current() means that a Save before any Load reads the file first and does not
    // overwrite it with bare defaults.
    const PlayerSettings& s = Current();
    engine::JsonObject o;
    o.Set("language", s.language);
    o.Set("fullScreen", s.fullScreen);
    o.Set("windowWidth", s.windowWidth);
    o.Set("windowHeight", s.windowHeight);
    o.Set("vsync", s.vsync);
    o.Set("frameCap", s.frameCap);
    // Two decimals: the sliders step by tenths.
    auto two = [](float v) { return std::round(static_cast<double>(v) * 100.0) / 100.0; };
    // A float 0.7 is really about 0.69999999; times 100 it rounds to 70, and the file gets 0.7.
    o.Set("musicVolume", two(s.musicVolume));
    o.Set("effectsVolume", two(s.effectsVolume));
    o.Set("toggleWalk", s.toggleWalk);
    o.Set("deadZone", two(s.deadZone));
    o.Set("colourBlindAid", s.colourBlindAid);
    o.Set("showSight", s.showSight);
    o.Set("gentleCatch", s.gentleCatch);
    o.Set("largeSubtitles", s.largeSubtitles);
    o.Set("reducedMotion", s.reducedMotion);
    engine::JsonObject keys;
    for (const Binding& b : s.bindings) keys.Set(b.action, b.keys.front());
    o.Set("keys", engine::JsonValue(std::move(keys)));

    // The text goes to a temporary file that is then renamed over the real one, so a write that
    // fails halfway leaves the previous options intact.
    const std::string path = FilePath(), tmp = path + ".tmp";
    engine::AppPaths::EnsureDir(engine::AppPaths::PersistentDataPath());
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << engine::WriteJson(engine::JsonValue(std::move(o)), 1) << "\n";
        // Pushes the buffered text out so that a full disk shows up in the check below and not
        // after it.
        out.flush();
        if (!out) {
            engine::Log::Error("Options could not be written to " + tmp);
            return false;
        }
    }
    std::error_code ec;
    // The block above has closed the stream by now, which matters on Windows, where an open file
    // generally cannot be renamed. An existing options file is replaced.
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        engine::Log::Error("Options could not be saved: " + ec.message());
        return false;
    }
    return true;
}

const std::vector<std::string>& PlayerSettings::KeysOf(const std::string& action) const {
    // A static empty list, because the function returns a reference that must outlive the call.
    static const std::vector<std::string> none;
    for (const Binding& b : bindings)
        if (b.action == action) return b.keys;
    return none;
}

// Alternates count as held too, so "Return" belongs to "act" just as "Space" does. The comparison
// is exact, including case, and an empty result means that the key is free.
std::string PlayerSettings::ActionOfKey(const std::string& key) const {
    for (const Binding& b : bindings)
        if (std::find(b.keys.begin(), b.keys.end(), key) != b.keys.end()) return b.action;
    return {};
}

// A non-empty result names the action that already holds the key, and nothing was changed: with
// the defaults, binding "up" to "S" returns "down". An empty result covers both a successful
// change and a call with nothing to do, such as an unknown action or an empty key.
std::string PlayerSettings::Rebind(const std::string& action, const std::string& key) {
    auto it = std::find_if(bindings.begin(), bindings.end(), [&](const Binding& b) { return b.action == action; });
    if (it == bindings.end() || key.empty()) return {};
    const std::string other = ActionOfKey(key);
    if (!other.empty() && other != action) return other;
    if (it->keys.front() == key) return {};
    // A fixed alternate of the same action chosen as its own key: no change.
    if (other == action) return {};
    it->keys.front() = key;
    // Only the shared object is written out; Save stores Current(), so calling it for another
    // instance would not store that one's keys.
    if (this == Slot().get()) Save();
    return {};
}

void PlayerSettings::ResetBindings() {
    // Replaces the whole list, which drops the player's own keys for every action at once; the
    // other options are untouched.
    bindings = DefaultBindings();
    if (this == Slot().get()) Save();
}

}  // namespace orvane::indiegame
