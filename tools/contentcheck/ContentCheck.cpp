/*
 * Gathers everything wrong with a content tree into one list instead of stopping at the first
 * problem. A single Checker holds the root, the problems and the text keys seen so far. It
 * compares the item types with the type registry, walks the scenes and then the resources, and
 * reads the required names last, because the keys collected from labels and stories are looked up
 * in the language files there. The component types must be registered before CheckContent is
 * called, or they are reported as unknown.
 */
#include "ContentCheck.h"

#include "storymaker/SMAssets.h"
#include "game/EnumNames.h"
#include "game/InteractItemType.h"
#include "levelmaker/ScenceInteractItem.h"

#include "engine/codec/Json.h"
#include "engine/core/Log.h"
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

// Binary mode keeps the bytes as they are in the file. A file that cannot be opened gives an empty
// string.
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
    // Talk keys of the story assets, checked in every language like them.
    std::map<std::string, fs::path> storyKeys;

    // Names the file relative to the root with forward slashes: with root "content",
    // "content/Scenes/A.json" is shown as "Scenes/A.json".
    void Add(const fs::path& f, std::string what) {
        problems.push_back({fs::relative(f, root).generic_string(), std::move(what)});
    }

    // One matching extension is enough. It is appended as text, not swapped in, so a dot inside
    // the resource name does no harm.
    bool ResourceExists(const std::string& path, std::initializer_list<const char*> exts) {
        for (const char* e : exts)
            if (fs::is_regular_file(root / "Resources" / (path + e))) return true;
        return false;
    }

    // Collects the names of a node's subtree (relative paths) for ref checks.
    void CollectPaths(const JsonValue& n, const std::string& prefix, std::set<std::string>& out) {
        for (const JsonValue& ch : n["children"].AsArray()) {
            // A child without a name goes by its template string, and by "New Object" when it has
            // neither.
            std::string name = ch["name"].AsString(ch["template"].AsString("New Object"));
            // Child "Arm" of "Body" is stored as "Body/Arm", the form a "ref" is compared with.
            // Siblings of the same name share one entry.
            std::string p = prefix.empty() ? name : prefix + "/" + name;
            out.insert(p);
            CollectPaths(ch, p, out);
        }
    }

    void CheckValueRefs(const fs::path& f, const JsonValue& v, const std::set<std::string>& paths, const std::string& where) {
        if (v.IsObject()) {
            // Only an object whose single member is "ref" is a reference. One with further members
            // is ordinary data and is searched like any other value.
            if (const JsonValue* r = v.Find("ref"); r && v.AsObject().Size() == 1) {
                if (!paths.count(r->AsString())) Add(f, where + ": reference \"" + r->AsString() + "\" names no object");
                return;
            }
            // The label is passed on unchanged, so a problem deep inside a value is reported under
            // the component's field.
            for (auto& [k, e] : v.AsObject()) CheckValueRefs(f, e, paths, where);
        } else if (v.IsArray()) {
            for (const JsonValue& e : v.AsArray()) CheckValueRefs(f, e, paths, where);
        }
    }

    // Checks one node and then its children against the same set of paths, which has to be
    // complete before the first call because a reference may name an object further on in the
    // file.
    void CheckNode(const fs::path& f, const JsonValue& n, const std::set<std::string>& paths) {
        if (!n.IsObject()) { Add(f, "an object node is not a JSON object"); return; }
        if (const JsonValue* t = n.Find("template")) {
            if (!t->IsString() || !ResourceExists(t->AsString(), {".json"}))
                Add(f, "template \"" + t->AsString() + "\" is missing");
        }
        for (const JsonValue& c : n["components"].AsArray()) {
            const std::string& type = c["type"].AsString();
            const engine::TypeInfo* info = engine::TypeRegistry::Instance().Find(type);
            // Without type information the fields cannot be checked, so this component is left;
            // the node's other components and its children still are checked.
            if (!info) { Add(f, "unknown component type \"" + type + "\""); continue; }
            if (type == "engine.Label") {
                const std::string& text = c["text"].AsString();
                // A lone "#" is plain text, not a key.
                if (text.size() > 1 && text[0] == '#') labelKeys.emplace(text, f);
            }
            for (auto& [k, v] : c.AsObject()) {
                // These two belong to the component entry itself and are not looked up among the
                // type's fields.
                if (k == "type" || k == "enabled") continue;
                if (!info->FindField(k)) Add(f, "unknown field \"" + k + "\" of " + type);
                // Runs for an unknown field too, so a bad reference inside it is reported as well.
                CheckValueRefs(f, v, paths, type + "." + k);
            }
        }
        for (const JsonValue& ch : n["children"].AsArray()) CheckNode(f, ch, paths);
    }

    void CheckTemplate(const fs::path& f, const JsonValue& t) {
        // The empty path stands for the template's root, so a reference to "" is valid here. Paths
        // of the objects below start at the root's children and leave out its own name.
        std::set<std::string> paths{""};
        CollectPaths(t, "", paths);
        CheckNode(f, t, paths);
    }

    // Unlike in a template, paths begin with a root's name, and there is no entry for "". The
    // names of all roots are collected before any node is checked, so one root can refer to a
    // later one.
    void CheckScene(const fs::path& f, const JsonValue& s) {
        std::set<std::string> paths;
        for (const JsonValue& r : s["roots"].AsArray()) {
            std::string name = r["name"].AsString(r["template"].AsString("New Object"));
            paths.insert(name);
            CollectPaths(r, name, paths);
        }
        for (const JsonValue& r : s["roots"].AsArray()) CheckNode(f, r, paths);
    }

    // The clip names of every animation player in a template's subtree, and
    // whether it has a particle system.
    void TemplateFacts(const JsonValue& n, std::set<std::string>& clips, bool& particles) {
        // Both results only grow: names are added and the flag is only ever set to true. The
        // caller has to start with an empty set and false.
        for (const JsonValue& c : n["components"].AsArray()) {
            if (c["type"].AsString() == "engine.Animation")
                for (const JsonValue& clip : c["clips"].AsArray()) clips.insert(clip["name"].AsString());
            if (c["type"].AsString() == "engine.ParticleSystem") particles = true;
        }
        for (const JsonValue& ch : n["children"].AsArray()) TemplateFacts(ch, clips, particles);
    }

    // A story asset: it reads without a complaint, and every model, clip,
    // sound and text key it names exists.
    void CheckStory(const fs::path& f, const JsonValue& v) {
        const std::string name = f.stem().string();
        // Must exist before FromJson runs, since the lines logged during the read become this
        // file's problems.
        engine::LogCapture log;
        auto asset = pellum::storymaker::SMAssets::FromJson(v, name);
        for (const std::string& line : log.Lines()) Add(f, line);
        // The captured lines have been added by now, so an asset that could not be built still has
        // its complaints reported.
        if (!asset) return;
        using namespace pellum::storymaker;
        for (const auto& a : asset->actionList) {
            if (!a) continue;
            const std::string where = "action " + std::to_string(a->index) + ": ";
            auto model = [&](const std::string& obj, const std::string& anim, bool needParticles) {
                if (obj.empty()) { Add(f, where + "names no model"); return; }
                fs::path file = root / "Resources" / (obj + ".json");
                // A model file that does not parse ends in the same "is missing" message as an
                // absent one; Run reports the parse error under the model's own path.
                auto r = fs::is_regular_file(file) ? engine::ParseJson(Slurp(file)) : engine::JsonParseResult{};
                if (!r) { Add(f, where + "model \"" + obj + "\" is missing"); return; }
                std::set<std::string> clips;
                bool particles = false;
                TemplateFacts(*r.value, clips, particles);
                // An empty clip name means the action asks for no clip, so only the model itself
                // is checked.
                if (!anim.empty() && !clips.count(anim)) Add(f, where + "model \"" + obj + "\" has no clip \"" + anim + "\"");
                if (needParticles && !particles) Add(f, where + "model \"" + obj + "\" has no particle system");
            };
            // The first matching type decides what is checked. A camera focus needs a model only
            // when its type is Target, and an action that matches none of the branches passes
            // unchecked.
            if (auto* b = dynamic_cast<SABorn*>(a.get())) model(b->obj, b->anim, false);
            else if (auto* an = dynamic_cast<SAAnimation*>(a.get())) model(an->obj, an->anim, false);
            else if (auto* m = dynamic_cast<SAMove*>(a.get())) model(m->obj, m->anim, false);
            else if (auto* ro = dynamic_cast<SARotate*>(a.get())) model(ro->obj, ro->anim, false);
            else if (auto* p = dynamic_cast<SAParticle*>(a.get())) model(p->obj, "", true);
            else if (auto* c = dynamic_cast<SACameraFocus*>(a.get()); c && c->cameraType == SACameraFocusType::Target)
                model(c->obj, "", false);
            else if (auto* au = dynamic_cast<SAAudio*>(a.get())) {
                if (!ResourceExists(au->clip, {".ogg", ".wav"})) Add(f, where + "sound \"" + au->clip + "\" is missing");
            } else if (auto* t = dynamic_cast<SATalk*>(a.get())) {
                // Only noted here, as the languages are not known until CheckRequired reads them.
                // The first story to use a key is the one named in the message.
                storyKeys.emplace(t->text, f);
            }
        }
    }

    void CheckRequired() {
        fs::path req = root / "required-names.json";
        // The list of languages is in this file, so without it the collected label and story keys
        // are not checked either.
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
            // Leading slashes must go: joining a path with an absolute one drops the left side, so
            // "/a/b.xml" would be looked up outside the root. It becomes "a/b.xml", while the
            // message keeps the name as written.
            std::string rel = s.AsString();
            while (!rel.empty() && rel.front() == '/') rel.erase(rel.begin());
            if (!fs::is_regular_file(root / "Package" / rel)) Add(req, "package file \"" + s.AsString() + "\" is missing");
        }
        // Localisation: every language file has every key.
        std::vector<std::string> keys;
        for (const JsonValue& k : j["localisationKeys"].AsArray()) keys.push_back(k.AsString());
        for (const JsonValue& lang : j["languages"].AsArray()) {
            fs::path file = root / "Package" / "Localization" / lang.AsString() / "UI.xml";
            // A missing language file counts as one problem, not as one for each key.
            if (!fs::is_regular_file(file)) { Add(req, "localisation file " + lang.AsString() + " is missing"); continue; }
            auto table = engine::ReadXmlTextTable(Slurp(file));
            // Goes on after a read error with the entries that were read, so keys absent from them
            // are reported as well.
            if (!table.error.empty()) Add(file, "localisation: " + table.error);
            std::set<std::string> have;
            for (auto& [k, v] : table.entries) have.insert(k);
            for (const std::string& k : keys)
                if (!have.count(k)) Add(file, "localisation key \"" + k + "\" is missing");
            // Looked up with the leading "#" still on, so the language files must hold the keys in
            // that form.
            for (auto& [k, user] : labelKeys)
                if (!have.count(k))
                    Add(file, "localisation key \"" + k + "\" (a label of " + fs::relative(user, root).generic_string() +
                                  ") is missing");
            for (auto& [k, user] : storyKeys)
                if (!have.count(k))
                    Add(file, "localisation key \"" + k + "\" (a line of " + fs::relative(user, root).generic_string() +
                                  ") is missing");
        }
    }

    // Every item type of the level format has a registered controller class
    // and, where the content has item templates, its template.
    void CheckItemTypes() {
        // Content without this folder is spared the template check, but the controller classes are
        // checked all the same.
        const bool haveItems = fs::is_directory(root / "Resources" / "Interact");
        for (const auto& [name, type] : pellum::levelmaker::EnumInfo<pellum::levelmaker::InteractItemType>::kMembers) {
            const std::string cls = pellum::levelmaker::ScenceInteractItem::ControlClassName(type);
            const engine::TypeInfo* info = engine::TypeRegistry::Instance().Find(cls);
            // A registered type that has no way to create a component counts as missing too. The
            // problem lies in no content file, so it bypasses Add, which would turn "(code)" into
            // a path relative to the root.
            if (!info || !info->createComponent)
                problems.push_back({"(code)", "item type " + std::string(name) + " has no controller class " + cls});
            if (haveItems && !ResourceExists("Interact/" + std::string(name), {".json"}))
                Add(root / "Resources" / "Interact", "item type " + std::string(name) + " has no template");
        }
    }

    void Run() {
        CheckItemTypes();
        // With an error code, a folder that does not exist gives an empty walk instead of an
        // exception.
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
            // Components or children are tested for first, so an object that also has an
            // "actionList" is checked as a template only.
            if (v.IsObject() && (v.Find("components") || v.Find("children"))) CheckTemplate(e.path(), v);
            else if (v.IsObject() && v.Find("actionList")) CheckStory(e.path(), v);
        }
        // Has to come last, because it uses the label and story keys the two walks above collect.
        CheckRequired();
    }
};

}  // namespace

// Each call starts with a fresh Checker, so nothing carries over. An empty result means no problem
// was found. The order of problems within a folder follows the directory walk, which is not
// specified.
std::vector<Problem> CheckContent(const std::string& contentRoot) {
    Checker c;
    c.root = contentRoot;
    c.Run();
    return c.problems;
}

}  // namespace contentcheck
