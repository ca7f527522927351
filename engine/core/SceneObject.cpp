/*
 * Implements scene objects on top of the Engine, which creates, copies, destroys and lists them,
 * while this code handles activity, component attachment and named notices. Hierarchy questions
 * are answered by walking Transforms, upwards for activity and scene, downwards for layers and
 * broadcasts. Notices go out over snapshots of references, each checked again just before
 * delivery, because a handler may change the hierarchy or destroy what comes next.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

SceneObject::SceneObject(std::string name) : name_(std::move(name)) {}
SceneObject::~SceneObject() = default;

SceneObject* SceneObject::Create(const std::string& name) {
    Engine& e = Engine::Get();
    return e.NewObject(name, e.ActiveScene(), nullptr);
}

// One inactive object anywhere on the path to the root makes the result false.
bool SceneObject::ActiveInHierarchy() const {
    for (const Transform* t = transform_; t; t = t->Parent())
        if (!t->Owner()->activeSelf_) return false;
    return true;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    bool was = ActiveInHierarchy();
    activeSelf_ = active;
    // Propagates only if the effective state changed: switching a child on under an inactive
    // parent gives false before and after, so only the flag is stored.
    if (was != ActiveInHierarchy()) Engine::Get().PropagateActive(this);
}

// Reads scene_ from the root, so moving a root to another scene takes its descendants along
// without touching them.
Scene* SceneObject::GetScene() const {
    const Transform* t = transform_;
    while (t && t->Parent()) t = t->Parent();
    return t ? t->Owner()->scene_ : scene_;
}

void SceneObject::SetLayerRecursively(int layer) {
    layer_ = layer;
    for (Transform* c : transform_->Children()) c->Owner()->SetLayerRecursively(layer);
}

Component* SceneObject::Attach(std::unique_ptr<Component> c, const TypeInfo* type, uint32_t ticks) {
    Component* raw = c.get();
    raw->owner_ = this;
    raw->type_ = type;
    raw->ticks_ = ticks;
    components_.push_back(std::move(c));
    // Must come last: Awake can run in here and needs the owner, type and list entry in place.
    Engine::Get().RefreshComponent(raw);
    return raw;
}

Component* SceneObject::AddComponent(const TypeInfo& type) {
    if (!type.createComponent) {
        Log::Warning("Cannot add component " + type.fullName + ": the class is abstract or not a component");
        return nullptr;
    }
    return Attach(type.createComponent(), &type, type.ticks);
}

Component* SceneObject::AddComponent(const std::string& typeName) {
    const TypeInfo* t = TypeRegistry::Instance().Find(typeName);
    if (!t) {
        Log::Warning("Cannot add component " + typeName + ": no class of that name is registered");
        return nullptr;
    }
    return AddComponent(*t);
}

namespace {
void Deliver(SceneObject* o, const std::string& name, const std::any& arg, int& handled) {
    // Handlers may add or destroy components: walk a snapshot of references.
    std::vector<Ref<Component>> comps;
    for (auto& c : o->Components()) comps.emplace_back(c.get());
    // An earlier handler may have destroyed this component, so the reference and its destroying
    // state are checked at its turn.
    for (auto& r : comps)
        if (Component* c = r.Get(); c && !c->IsDestroying() && c->CallNotice(name, arg)) ++handled;
}
void NoReceiver(const std::string& name, int handled, SendOptions opt) {
    if (handled == 0 && opt == SendOptions::RequireReceiver)
        Log::Error("SendMessage " + name + " has no receiver!");
}
}  // namespace

// An inactive object delivers nothing, so with RequireReceiver it logs the missing receiver even
// if a handler is registered.
void SceneObject::SendMessage(const std::string& name, const std::any& arg, SendOptions opt) {
    int handled = 0;
    if (ActiveInHierarchy()) Deliver(this, name, arg, handled);
    NoReceiver(name, handled, opt);
}

void SceneObject::SendMessageEvenInactive(const std::string& name, const std::any& arg) {
    if (!IsAlive() || IsDying()) return;
    int handled = 0;
    Deliver(this, name, arg, handled);
}

void SceneObject::SendMessageUpwards(const std::string& name, const std::any& arg, SendOptions opt) {
    int handled = 0;
    std::vector<Ref<SceneObject>> chain;
    // The whole chain is taken first, so a handler that reparents the object does not change who
    // is notified. Inactive links are skipped, but active ancestors above them still get the
    // notice.
    for (Transform* t = transform_; t; t = t->Parent()) chain.emplace_back(t->Owner());
    for (auto& r : chain)
        if (SceneObject* o = r.Get(); o && o->ActiveInHierarchy()) Deliver(o, name, arg, handled);
    NoReceiver(name, handled, opt);
}

void SceneObject::BroadcastMessage(const std::string& name, const std::any& arg, SendOptions opt) {
    int handled = 0;
    std::vector<Ref<SceneObject>> all;
    // The walk does not look above this object; the ActiveInHierarchy test below covers an
    // inactive ancestor.
    ForEachInHierarchy([&](SceneObject* o) { all.emplace_back(o); }, false);
    for (auto& r : all)
        if (SceneObject* o = r.Get(); o && o->ActiveInHierarchy()) Deliver(o, name, arg, handled);
    NoReceiver(name, handled, opt);
}

void SceneObject::ForEachInHierarchy(const std::function<void(SceneObject*)>& fn, bool includeInactive) {
    // Checking activeSelf_ is enough below the starting object, since returning here prunes the
    // whole subtree.
    if (!includeInactive && !activeSelf_) return;
    fn(this);
    // Copied, so fn may add or remove children without upsetting the loop.
    auto children = transform_->Children();
    for (Transform* c : children) c->Owner()->ForEachInHierarchy(fn, includeInactive);
}

void SceneObject::CollectAll(std::vector<SceneObject*>& out, bool includeInactive) {
    Engine::Get().CollectObjects(out, includeInactive);
}

void SceneObject::DontDestroyOnLoad() {
    Engine& e = Engine::Get();
    if (transform_->Parent()) {
        Log::Warning("DontDestroyOnLoad only works for root objects: " + name_);
        return;
    }
    // Already kept objects are left alone, which avoids a duplicate root entry; templates in the
    // asset scene stay there.
    if (scene_ == e.KeepAliveScene() || (scene_ && scene_->IsAssetScene())) return;
    e.DetachRoot(this);
    scene_ = e.KeepAliveScene();
    scene_->roots_.push_back(this);
}

SceneObject* SceneObject::Instantiate(const SceneObject* source, Transform* parent) {
    if (!source) return nullptr;
    Engine& e = Engine::Get();
    return e.Instantiate(source, parent, nullptr);
}

SceneObject* SceneObject::Instantiate(const SceneObject* source, Vector3 position, Quaternion rotation,
                                      Transform* parent) {
    if (!source) return nullptr;
    Engine& e = Engine::Get();
    // Placement is set before the copy's Awake runs.
    return e.Instantiate(source, parent, nullptr, &position, &rotation);
}

// Null is ignored, here and in DestroyImmediate.
void SceneObject::Destroy(Object* obj, float delay) {
    if (obj) Engine::Get().DestroyDeferred(obj, delay);
}

void SceneObject::DestroyImmediate(Object* obj) {
    if (obj) Engine::Get().DestroyNow(obj);
}

// Builds the full list of active objects on each call, so the cost grows with the scene; with
// duplicate names the first in collection order wins.
SceneObject* SceneObject::Find(const std::string& name) {
    std::vector<SceneObject*> all;
    CollectAll(all, false);
    for (SceneObject* o : all)
        if (o->name_ == name) return o;
    return nullptr;
}

}  // namespace engine
