// Scenes, templates and the template form of object hierarchies.
//
// Template form (JSON):
//   { "name": "Door", "active": true, "layer": 8, "tag": "Untagged",
//     "position": [x, y, z], "rotation": [ex, ey, ez], "scale": [x, y, z],
//     "components": [ { "type": "pellum.levelmaker.Door", "enabled": true,
//                       "<field>": <value>, ... } ],
//     "children": [ <node>, ... ] }
// A node may instead start from another template: { "template": "Interact/Lever",
// ...overrides and extra components/children... }. References to objects of
// the same template are {"ref": "Child/Grandchild"} ("" is the root); in a
// scene file they start with a root's name.
// Scene form: { "name": "Level-1-1", "roots": [ <node>, ... ] }.
#include "engine/core/Engine.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

#include <algorithm>

namespace engine {

namespace {

// One component whose JSON fields are still to be read. Building only records these, and
// ReadFields fills them once the whole hierarchy stands, so a reference may point to a node built
// later. The json pointer leads into the caller's document, which must outlive the build.
struct PendingFields {
    Component* component;
    const JsonValue* json;
    SceneObject* root;  // template root the node belongs to
};

// Working state of one build. A nested template is built by its own BuildFromJson call with its
// own state, so its references are resolved inside it before it is instantiated into the outer
// hierarchy.
struct BuildState {
    std::vector<PendingFields> fields;
    std::vector<SceneObject*> sceneRoots;  // for scene-level references
    bool sceneMode = false;
};

// An empty path means the starting transform itself, which is how {"ref": ""} reaches the root.
Transform* FindPath(Transform* from, const std::string& path) {
    if (path.empty()) return from;
    return from->Find(path);
}

void ApplyNode(SceneObject* o, const JsonValue& n, BuildState& st, SceneObject* root, Engine& e, Scene* scene);

// Makes the object for one node, either empty or as an instance of a template, then lets ApplyNode
// lay the node's own values over it. A null root marks the top node, which becomes the root for
// everything below it. Where there is a parent, the scene argument is passed on as null.
SceneObject* BuildNode(Engine& e, const JsonValue& n, Scene* scene, Transform* parent, BuildState& st,
                       SceneObject* root) {
    SceneObject* o = nullptr;
    if (const JsonValue* tp = n.Find("template"); tp && tp->IsString()) {
        SceneObject* src = e.LoadTemplate(tp->AsString());
        // Also reached when the template contains itself. The node's overrides, components and
        // children are still applied to the empty object.
        if (!src) {
            Log::Warning("Template \"" + tp->AsString() + "\" not found; an empty object stands in for it");
            o = e.NewObject(n["name"].AsString(tp->AsString()), parent ? nullptr : scene, parent);
        } else {
            o = e.Instantiate(src, parent, parent ? nullptr : scene);
        }
    } else {
        o = e.NewObject(n["name"].AsString("New Object"), parent ? nullptr : scene, parent);
    }
    ApplyNode(o, n, st, root ? root : o, e, scene);
    return o;
}

// Keys that are absent or of the wrong JSON kind leave the object as it is, so a template instance
// keeps the values it was copied with. Calls BuildNode for each child, so the two recurse down the
// tree.
void ApplyNode(SceneObject* o, const JsonValue& n, BuildState& st, SceneObject* root, Engine& e, Scene* scene) {
    if (const JsonValue* v = n.Find("name"); v && v->IsString()) o->SetName(v->AsString());
    if (const JsonValue* v = n.Find("layer"); v && v->IsNumber()) o->SetLayer(v->AsInt());
    if (const JsonValue* v = n.Find("tag"); v && v->IsString()) o->SetTag(v->AsString());
    if (const JsonValue* v = n.Find("active"); v && v->IsBool()) o->SetActive(v->AsBool());
    Transform* t = o->GetTransform();
    FieldReadContext none;
    if (const JsonValue* v = n.Find("position")) {
        // Starts from the current value and is stored only if the read succeeds; a malformed
        // vector leaves the transform unchanged.
        Vector3 p = t->LocalPosition();
        if (FieldCodec<Vector3>::Read(p, *v, none)) t->SetLocalPosition(p);
    }
    if (const JsonValue* v = n.Find("rotation")) {
        Quaternion q = t->LocalRotation();
        if (FieldCodec<Quaternion>::Read(q, *v, none)) t->SetLocalRotation(q);
    }
    if (const JsonValue* v = n.Find("scale")) {
        Vector3 s = t->LocalScale();
        if (FieldCodec<Vector3>::Read(s, *v, none)) t->SetLocalScale(s);
    }
    for (const JsonValue& cj : n["components"].AsArray()) {
        const std::string& type = cj["type"].AsString();
        const TypeInfo* info = TypeRegistry::Instance().Find(type);
        if (!info) {
            Log::Warning("Unknown component type \"" + type + "\" on " + o->Name());
            continue;
        }
        // On a template node the first component of the same type is reused. On a plain node each
        // entry adds a component, so listing a type twice asks for two.
        Component* c = nullptr;
        // A node built from a template may set fields of a component the
        // template already has.
        for (auto& existing : o->Components())
            if (existing->TypeName() == type && n.Find("template")) { c = existing.get(); break; }
        if (!c) c = o->AddComponent(*info);
        if (!c) continue;
        if (const JsonValue* en = cj.Find("enabled"); en && en->IsBool()) c->SetEnabled(en->AsBool());
        // The root recorded is that of the outer build, even on a template node, so references in
        // overrides are paths from the outer root and not from the instance.
        st.fields.push_back({c, &cj, root});
    }
    // Children are added to those a template instance already has; they are not matched by name.
    for (const JsonValue& ch : n["children"].AsArray()) BuildNode(e, ch, scene, t, st, root);
}

// Second pass over the recorded components, run when all nodes exist. An unknown field or a bad
// value is logged and the remaining fields are still read.
void ReadFields(BuildState& st) {
    for (auto& p : st.fields) {
        // typeid on the dereferenced pointer gives the component's actual class, so the fields of
        // the derived type are found.
        const TypeInfo* info = FindTypeInfo(typeid(*p.component));
        if (!info) continue;
        FieldReadContext ctx;
        SceneObject* root = p.root;
        const std::vector<SceneObject*>* roots = st.sceneMode ? &st.sceneRoots : nullptr;
        ctx.resolve = [root, roots](const JsonValue& ref) -> Object* {
            const JsonValue* path = ref.Find("ref");
            if (!path || !path->IsString()) return nullptr;
            const std::string& s = path->AsString();
            // In a scene the first segment names a root: "Level/Door/Handle" looks for root
            // "Level", then "Door/Handle" below it. Where several roots share the name, the search
            // goes on until one has the rest of the path.
            if (roots) {
                std::string first = s.substr(0, s.find('/'));
                std::string rest = s.find('/') == std::string::npos ? "" : s.substr(s.find('/') + 1);
                for (SceneObject* r : *roots)
                    if (r->Name() == first)
                        if (Transform* t = FindPath(r->GetTransform(), rest)) return t->Owner();
            }
            // Used for templates, and in a scene when no root matched: the whole path is then
            // tried from the component's own root. Null if nothing is found.
            Transform* t = FindPath(root->GetTransform(), s);
            return t ? t->Owner() : nullptr;
        };
        for (auto& [key, value] : p.json->AsObject()) {
            // Already handled by ApplyNode; without this they would be reported as unknown fields.
            if (key == "type" || key == "enabled") continue;
            const FieldInfo* f = info->FindField(key);
            if (!f) {
                Log::Warning("Unknown field \"" + key + "\" of " + info->fullName + " on " + p.component->Name());
                continue;
            }
            if (!f->read(p.component, value, ctx))
                Log::Warning("Bad value for field \"" + key + "\" of " + info->fullName + " on " + p.component->Name());
        }
    }
}

}  // namespace

// A given parent takes precedence over scene; with neither, the object goes into the active scene.
// Returns null only if json is not an object.
SceneObject* Engine::BuildFromJson(const JsonValue& json, Scene* scene, Transform* parent) {
    if (!json.IsObject()) {
        Log::Error("Object template is not a JSON object");
        return nullptr;
    }
    // Held above zero until the fields are read, so no lifecycle step sees a half-built object.
    ++buildDepth_;
    BuildState st;
    SceneObject* root = BuildNode(*this, json, parent ? nullptr : (scene ? scene : ActiveScene()), parent, st, nullptr);
    ReadFields(st);
    --buildDepth_;
    // Templates loaded in the middle of another build come here with a depth of at least 1 and are
    // skipped; the outermost build activates its own hierarchy.
    if (buildDepth_ == 0) PropagateActive(root);
    return root;
}

// Returns null if there is no content source, the path is unknown, or the template is already
// being built further up the call chain.
SceneObject* Engine::LoadTemplate(const std::string& path) {
    auto it = templateCache_.find(path);
    if (it != templateCache_.end() && it->second) return it->second.Get();
    if (!content_) return nullptr;
    if (std::find(templatesBuilding_.begin(), templatesBuilding_.end(), path) != templatesBuilding_.end()) {
        // If A holds B and B holds A, the list is A, B when A is asked for again, and the message
        // shows "A > B > A".
        std::string chain;
        for (const std::string& t : templatesBuilding_) chain += t + " > ";
        Log::Error("Template \"" + path + "\" contains itself (" + chain + path + "); the inner one is left empty");
        return nullptr;
    }
    std::shared_ptr<const JsonValue> json = content_->TemplateJson(path);
    if (!json) return nullptr;
    templatesBuilding_.push_back(path);
    SceneObject* o = BuildFromJson(*json, assets_.get(), nullptr);
    templatesBuilding_.pop_back();
    if (!o) return nullptr;
    // Without a name in the JSON, the last path segment is used: "Interact/Lever" gives "Lever",
    // and a path with no slash is used whole.
    if (!json->Find("name")) o->SetName(path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1));
    // Looked up again by key, since templates nested in this one may have been added to the map
    // meanwhile and a rehash invalidates the iterator from above.
    templateCache_[path] = Ref<SceneObject>(o);
    return o;
}

void Engine::ClearTemplateCache() {
    for (auto& [k, r] : templateCache_)
        if (r) DestroyObjectNow(r.Get());
    templateCache_.clear();
}

// ----------------------------------------------------------------- scenes

Scene* Engine::CreateScene(const std::string& name) {
    // The scene lives on the heap, so the returned pointer stays valid when scenes_ grows. The
    // active scene is not changed here.
    auto s = std::make_unique<Scene>();
    s->name_ = name;
    s->handle_ = nextSceneHandle_++;
    Scene* raw = s.get();
    scenes_.push_back(std::move(s));
    return raw;
}

// Chooses lazily: after the active scene is gone, the most recently loaded one takes over, and
// with no scenes at all an "Untitled" one is created.
Scene* Engine::ActiveScene() {
    if (active_) return active_;
    if (scenes_.empty()) CreateScene("Untitled");
    active_ = scenes_.back().get();
    return active_;
}

// Accepts only scenes in the loaded list, so null, the keep-alive scene and the asset scene are
// refused and the active scene stays.
bool Engine::SetActiveScene(Scene* s) {
    for (auto& p : scenes_)
        if (p.get() == s) { active_ = s; return true; }
    return false;
}

// Takes JSON already checked by LoadScene, so a missing or damaged scene fails before the current
// scenes are torn down.
Scene* Engine::DoLoadScene(const std::string& name, LoadSceneMode mode, const JsonValue& json) {
    if (mode == LoadSceneMode::Single) {
        std::vector<std::unique_ptr<Scene>> old;
        // The old scenes leave the loaded list before teardown but stay alive in this local vector
        // until the block ends, so systems and objects can still use them.
        old.swap(scenes_);
        active_ = nullptr;
        for (auto& s : old) {
            for (EngineSystem* sys : std::vector<EngineSystem*>(systems_)) sys->SceneUnloading(s.get());
            // A copy, because destroying a root may change the scene's own list during the loop.
            auto roots = s->roots_;
            for (SceneObject* r : roots) DestroyObjectNow(r);
            s->loaded_ = false;
        }
    }
    Scene* s = CreateScene(name);
    // An additive load leaves the active scene alone unless there is none.
    if (mode == LoadSceneMode::Single || !active_) active_ = s;
    ++buildDepth_;
    BuildState st;
    st.sceneMode = true;
    for (const JsonValue& r : json["roots"].AsArray()) {
        SceneObject* o = BuildNode(*this, r, s, nullptr, st, nullptr);
        st.sceneRoots.push_back(o);
    }
    // Runs after every root is built, so roots can refer to each other in either direction.
    ReadFields(st);
    --buildDepth_;
    // Activation comes after the depth is back down. The root list is copied because code run by
    // it may add or remove roots. Systems hear SceneLoaded only afterwards.
    for (SceneObject* r : std::vector<SceneObject*>(s->roots_)) PropagateActive(r);
    for (EngineSystem* sys : std::vector<EngineSystem*>(systems_)) sys->SceneLoaded(s);
    return s;
}

Scene* Engine::LoadScene(const std::string& name, LoadSceneMode mode) {
    std::shared_ptr<const JsonValue> json = content_ ? content_->SceneJson(name) : nullptr;
    if (!json || !json->IsObject()) {
        Log::Error("Scene '" + name + "' couldn't be loaded: it is not in the content or is damaged");
        return nullptr;
    }
    return DoLoadScene(name, mode, *json);
}

// Only queues the request. A bad name is not noticed here; it shows later as succeeded being false
// on the finished operation.
std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    pendingLoads_.push_back({name, mode, op, SceneManager::kAsyncLoadFrames});
    return op;
}

// Unloads the first scene of that name in load order; another with the same name stays loaded.
// Returns false if there is none.
bool Engine::UnloadScene(const std::string& name) {
    for (auto it = scenes_.begin(); it != scenes_.end(); ++it) {
        if ((*it)->name_ != name) continue;
        // Ownership moves to a local, so the scene is off the list yet alive until its systems are
        // told and its roots destroyed.
        std::unique_ptr<Scene> s = std::move(*it);
        scenes_.erase(it);
        if (active_ == s.get()) active_ = nullptr;
        for (EngineSystem* sys : std::vector<EngineSystem*>(systems_)) sys->SceneUnloading(s.get());
        auto roots = s->roots_;
        for (SceneObject* r : roots) DestroyObjectNow(r);
        return true;
    }
    return false;
}

// Counts every pending request down by one per call, then carries out those that have run out, in
// the order they were queued.
void Engine::ProcessAsyncLoads() {
    if (pendingLoads_.empty()) return;
    // Collected first and run after the loop, because loading a scene can queue further loads, and
    // growing pendingLoads_ would invalidate the iterator.
    std::vector<PendingLoad> due;
    for (auto it = pendingLoads_.begin(); it != pendingLoads_.end();) {
        it->framesLeft--;
        float n = static_cast<float>(SceneManager::kAsyncLoadFrames);
        // Rises evenly to 0.9 and jumps to 1 on completion. With a count of 3 frames, it would
        // read 0.3, 0.6, 0.9.
        it->op->progress = 0.9f * (n - static_cast<float>(it->framesLeft)) / n;
        if (it->framesLeft <= 0) {
            due.push_back(*it);
            it = pendingLoads_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& p : due) {
        bool ok = p.unload ? UnloadScene(p.name) : LoadScene(p.name, p.mode) != nullptr;
        // A failed load finishes too, with isDone set and progress 1, so callers have to check
        // succeeded.
        p.op->succeeded = ok;
        p.op->progress = 1.f;
        p.op->isDone = true;
    }
}

// ---------------------------------------------------------- SceneManager

Scene* SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) { return Engine::Get().LoadScene(name, mode); }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    return Engine::Get().LoadSceneAsync(name, mode);
}

// The unload happens at once; the operation returned is already done.
std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
    Engine& e = Engine::Get();
    auto op = std::make_shared<AsyncOperation>();
    bool ok = e.UnloadScene(name);
    op->succeeded = ok;
    op->isDone = true;
    op->progress = 1.f;
    return op;
}

bool SceneManager::UnloadScene(const std::string& name) { return Engine::Get().UnloadScene(name); }
Scene* SceneManager::GetActiveScene() { return Engine::Get().ActiveScene(); }
bool SceneManager::SetActiveScene(Scene* s) { return Engine::Get().SetActiveScene(s); }

// The first match in load order, or null. The engine keeps ownership of the scene.
Scene* SceneManager::GetSceneByName(const std::string& name) {
    for (auto& s : Engine::Get().LoadedScenes())
        if (s->Name() == name) return s.get();
    return nullptr;
}

int SceneManager::SceneCount() { return static_cast<int>(Engine::Get().LoadedScenes().size()); }

Scene* SceneManager::GetSceneAt(int i) {
    auto& s = Engine::Get().LoadedScenes();
    // The range is tested while i is still signed, so a negative index gives null and never
    // reaches the cast.
    return i >= 0 && i < static_cast<int>(s.size()) ? s[static_cast<size_t>(i)].get() : nullptr;
}

}  // namespace engine
