/*
 * Keeps typed preferences in one in-memory map that Open fills from a JSON file and Save writes
 * back. Setters, getters and deletions touch only the map, so changes are lost if Close or another
 * Open comes before Save. Each value is stored with its type, and a getter for another type
 * returns its fallback.
 */
#include "engine/core/Prefs.h"

#include "engine/codec/Json.h"
#include "engine/core/Log.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <variant>

namespace engine {

namespace {
using Value = std::variant<int, float, std::string>;
struct Store {
    std::string path;
    std::map<std::string, Value> values;
};
Store& S() {
    static Store s;
    return s;
}
}  // namespace

void Prefs::Open(const std::string& path) {
    Store& s = S();
    s.path = path;
    // Cleared before reading, so a missing or damaged file leaves no values from the file opened
    // before.
    s.values.clear();
    std::ifstream in(path, std::ios::binary);
    // A missing file is no error: the path is already set, so Save can create it.
    if (!in) return;
    std::stringstream ss;
    ss << in.rdbuf();
    auto r = ParseJson(ss.str());
    if (!r || !r.value->IsObject()) {
        Log::Warning("Preferences file " + path + " is damaged and was set aside: " + r.error);
        std::error_code ec;
        // The damaged file is copied, not moved, and stays in place until a Save replaces it. A
        // failed copy is ignored through ec.
        std::filesystem::copy_file(path, path + ".bad", std::filesystem::copy_options::overwrite_existing, ec);
        return;
    }
    for (auto& [k, v] : r.value->AsObject()) {
        const std::string& t = v["type"].AsString();
        const JsonValue& val = v["value"];
        // The stored type decides, because a JSON number alone does not tell 1 the int from 1 the
        // float. Entries whose type and value disagree are skipped, and so vanish at the next
        // Save.
        if (t == "int" && val.IsNumber()) s.values[k] = val.AsInt();
        else if (t == "float" && val.IsNumber()) s.values[k] = val.AsFloat();
        else if (t == "string" && val.IsString()) s.values[k] = val.AsString();
    }
}

void Prefs::Close() {
    S().path.clear();
    S().values.clear();
}

bool Prefs::Save() {
    Store& s = S();
    if (s.path.empty()) return false;
    JsonObject o;
    for (auto& [k, v] : s.values) {
        JsonObject e;
        if (auto* i = std::get_if<int>(&v)) { e.Set("type", "int"); e.Set("value", *i); }
        else if (auto* f = std::get_if<float>(&v)) { e.Set("type", "float"); e.Set("value", *f); }
        else { e.Set("type", "string"); e.Set("value", std::get<std::string>(v)); }
        o.Set(k, JsonValue(std::move(e)));
    }
    // Written to a second file and then renamed over the real one, so a write that fails halfway
    // leaves the old preferences whole.
    std::string tmp = s.path + ".tmp";
    {
        // The enclosing block closes the stream before the rename, which some platforms refuse for
        // an open file.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << WriteJson(JsonValue(std::move(o)), 1);
        // Pushes buffered data out so that an error such as a full disk shows in the test below.
        out.flush();
        if (!out) {
            Log::Error("Preferences could not be written to " + tmp);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, s.path, ec);
    if (ec) {
        Log::Error("Preferences could not be saved: " + ec.message());
        return false;
    }
    return true;
}

// Replaces the type along with the value: after SetInt on a key that held a float, GetFloat
// returns its fallback.
void Prefs::SetInt(const std::string& k, int v) { S().values[k] = v; }
int Prefs::GetInt(const std::string& k, int fb) {
    auto it = S().values.find(k);
    if (it == S().values.end()) return fb;
    if (auto* i = std::get_if<int>(&it->second)) return *i;
    return fb;
}
void Prefs::SetFloat(const std::string& k, float v) { S().values[k] = v; }
float Prefs::GetFloat(const std::string& k, float fb) {
    auto it = S().values.find(k);
    if (it == S().values.end()) return fb;
    if (auto* f = std::get_if<float>(&it->second)) return *f;
    return fb;
}
void Prefs::SetString(const std::string& k, const std::string& v) { S().values[k] = v; }
std::string Prefs::GetString(const std::string& k, const std::string& fb) {
    auto it = S().values.find(k);
    if (it == S().values.end()) return fb;
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return fb;
}
bool Prefs::HasKey(const std::string& k) { return S().values.count(k) != 0; }
void Prefs::DeleteKey(const std::string& k) { S().values.erase(k); }
void Prefs::DeleteAll() { S().values.clear(); }

}  // namespace engine
