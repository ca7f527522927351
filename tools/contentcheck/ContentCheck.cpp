#include "ContentCheck.h"

#include "engine/codec/Json.h"
#include "engine/codec/XmlTextTable.h"
#include "engine/core/TypeRegistry.h"

#include <filesystem>
#include <map>
#include <fstream>
#include <set>
#include <sstream>

namespace contentcheck {

namespace fs = std::filesystem;
using engine::JsonValue;

namespace {

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct Checker {
    fs::path root;
    std::vector<Problem> problems;
    // Localisation keys ("#...") written into labels, with the first file
    // that uses each; every language must have them like the code's keys.
    std::map<std::string, fs::path> labelKeys;

    void Add(const fs::path& f, std::string what) {
        problems.push_back({fs::relative(f, root).generic_string(), std::move(what)});
    }

    bool ResourceExists(const std::string& path, std::initializer_list<const char*> exts) {
        for (const char* e : exts)
            if (fs::is_regular_file(root / "Resources" / (path + e))) return true;
        return false;
    }

    // Collects the names of a node's subtree (relative paths) for ref checks.
    void CollectPaths(const JsonValue& n, const std::string& prefix, std::set<std::string>& out) {
        for (const JsonValue& ch : n["children"].AsArray()) {
            std::string name = ch["name"].AsString(ch["template"].AsString("New Object"));
            std::string p = prefix.empty() ? name : prefix + "/" + name;
            out.insert(p);
            CollectPaths(ch, p, out);
        }
    }

    void CheckValueRefs(const fs::path& f, const JsonValue& v, const std::set<std::string>& paths, const std::string& where) {
        if (v.IsObject()) {
            if (const JsonValue* r = v.Find("ref"); r && v.AsObject().Size() == 1) {
                if (!paths.count(r->AsString())) Add(f, where + ": reference \"" + r->AsString() + "\" names no object");
                return;
            }
            for (auto& [k, e] : v.AsObject()) CheckValueRefs(f, e, paths, where);
        } else if (v.IsArray()) {
            for (const JsonValue& e : v.AsArray()) CheckValueRefs(f, e, paths, where);
        }
    }

    void CheckNode(const fs::path& f, const JsonValue& n, const std::set<std::string>& paths) {
        if (!n.IsObject()) { Add(f, "an object node is not a JSON object"); return; }
        if (const JsonValue* t = n.Find("template")) {
            if (!t->IsString() || !ResourceExists(t->AsString(), {".json"}))
                Add(f, "template \"" + t->AsString() + "\" is missing");
        }
        for (const JsonValue& c : n["components"].AsArray()) {
            const std::string& type = c["type"].AsString();
            const engine::TypeInfo* info = engine::TypeRegistry::Instance().Find(type);
            if (!info) { Add(f, "unknown component type \"" + type + "\""); continue; }
            if (type == "engine.Label") {
                const std::string& text = c["text"].AsString();
                if (text.size() > 1 && text[0] == '#') labelKeys.emplace(text, f);
            }
            for (auto& [k, v] : c.AsObject()) {
                if (k == "type" || k == "enabled") continue;
                if (!info->FindField(k)) Add(f, "unknown field \"" + k + "\" of " + type);
                CheckValueRefs(f, v, paths, type + "." + k);
            }
        }
        for (const JsonValue& ch : n["children"].AsArray()) CheckNode(f, ch, paths);
    }

    void CheckTemplate(const fs::path& f, const JsonValue& t) {
        std::set<std::string> paths{""};
        CollectPaths(t, "", paths);
        CheckNode(f, t, paths);
    }

    void CheckScene(const fs::path& f, const JsonValue& s) {
        std::set<std::string> paths;
        for (const JsonValue& r : s["roots"].AsArray()) {
            std::string name = r["name"].AsString(r["template"].AsString("New Object"));
            paths.insert(name);
            CollectPaths(r, name, paths);
        }
        for (const JsonValue& r : s["roots"].AsArray()) CheckNode(f, r, paths);
    }

    void CheckRequired() {
        fs::path req = root / "required-names.json";
        if (!fs::exists(req)) return;
        auto r = engine::ParseJson(Slurp(req));
        if (!r) { Add(req, "does not parse: " + r.error); return; }
        const JsonValue& j = *r.value;
        for (const JsonValue& s : j["scenes"].AsArray())
            if (!fs::is_regular_file(root / "Scenes" / (s.AsString() + ".json"))) Add(req, "scene \"" + s.AsString() + "\" is missing");
        for (const JsonValue& s : j["templates"].AsArray())
            if (!ResourceExists(s.AsString(), {".json"})) Add(req, "template \"" + s.AsString() + "\" is missing");
        for (const JsonValue& s : j["text"].AsArray())
            if (!ResourceExists(s.AsString(), {".txt", ".json"})) Add(req, "text asset \"" + s.AsString() + "\" is missing");
        for (const JsonValue& s : j["sounds"].AsArray())
            if (!ResourceExists(s.AsString(), {".ogg", ".wav"})) Add(req, "sound \"" + s.AsString() + "\" is missing");
        for (const JsonValue& s : j["textures"].AsArray())
            if (!ResourceExists(s.AsString(), {".png"})) Add(req, "texture \"" + s.AsString() + "\" is missing");
        for (const JsonValue& s : j["package"].AsArray()) {
            std::string rel = s.AsString();
            while (!rel.empty() && rel.front() == '/') rel.erase(rel.begin());
            if (!fs::is_regular_file(root / "Package" / rel)) Add(req, "package file \"" + s.AsString() + "\" is missing");
        }
        // Localisation: every language file has every key.
        std::vector<std::string> keys;
        for (const JsonValue& k : j["localisationKeys"].AsArray()) keys.push_back(k.AsString());
        for (const JsonValue& lang : j["languages"].AsArray()) {
            fs::path file = root / "Package" / "Localization" / lang.AsString() / "UI.xml";
            if (!fs::is_regular_file(file)) { Add(req, "localisation file " + lang.AsString() + " is missing"); continue; }
            auto table = engine::ReadXmlTextTable(Slurp(file));
            if (!table.error.empty()) Add(file, "localisation: " + table.error);
            std::set<std::string> have;
            for (auto& [k, v] : table.entries) have.insert(k);
            for (const std::string& k : keys)
                if (!have.count(k)) Add(file, "localisation key \"" + k + "\" is missing");
            for (auto& [k, user] : labelKeys)
                if (!have.count(k))
                    Add(file, "localisation key \"" + k + "\" (a label of " + fs::relative(user, root).generic_string() +
                                  ") is missing");
        }
    }

    void Run() {
        std::error_code ec;
        for (auto& e : fs::recursive_directory_iterator(root / "Scenes", ec)) {
            if (e.path().extension() != ".json") continue;
            auto r = engine::ParseJson(Slurp(e.path()));
            if (!r) { Add(e.path(), "does not parse: " + r.error); continue; }
            CheckScene(e.path(), *r.value);
        }
        for (auto& e : fs::recursive_directory_iterator(root / "Resources", ec)) {
            if (e.path().extension() != ".json") continue;
            auto r = engine::ParseJson(Slurp(e.path()));
            if (!r) { Add(e.path(), "does not parse: " + r.error); continue; }
            // Object templates are JSON objects with components or children;
            // level lists, settings and data assets are checked by their own tools.
            const JsonValue& v = *r.value;
            if (v.IsObject() && (v.Find("components") || v.Find("children"))) CheckTemplate(e.path(), v);
        }
        CheckRequired();
    }
};

}  // namespace

std::vector<Problem> CheckContent(const std::string& contentRoot) {
    Checker c;
    c.root = contentRoot;
    c.Run();
    return c.problems;
}

}  // namespace contentcheck
