#pragma once
// Scene objects: named, layered, tagged entities holding components and a
// Transform. The engine owns every object; code holds Ref<SceneObject>.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

#include <any>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class Scene;

enum class SendOptions { DontRequireReceiver, RequireReceiver };

class SceneObject final : public Object {
public:
    ~SceneObject() override;

    // Creates an empty, active object at the root of the active scene.
    static SceneObject* Create(const std::string& name = "New Object");

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    // Sets this object's layer and every descendant's.
    void SetLayerRecursively(int layer);
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return tag_ == tag; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    Transform* GetTransform() const { return transform_; }
    Scene* GetScene() const;

    // Adds a component; its Awake (and OnEnable) run before this returns
    // when the object is active in the hierarchy.
    template <class T>
    T* AddComponent();
    // By registered class name; nullptr (and a warning) if unknown.
    Component* AddComponent(const std::string& typeName);
    Component* AddComponent(const TypeInfo& type);

    // Exact class, base class or interface (dynamic_cast). A component whose
    // deferred destroy is pending is still found until the end of the frame.
    template <class T> T* GetComponent() const;
    template <class T> void GetComponents(std::vector<T*>& out) const;
    // This object first, then descendants depth-first in child order.
    // Without includeInactive only objects active in the hierarchy count.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // Named notices. A notice reaches every component of the object that
    // registered a handler under `name` (enabled or not, as long as the
    // object is active). With RequireReceiver an unhandled notice logs an
    // error; otherwise it is ignored.
    void SendMessage(const std::string& name, const std::any& arg = {},
                     SendOptions opt = SendOptions::DontRequireReceiver);
    // SendMessage that also reaches an inactive object (not one that is
    // being destroyed). For leave notices that must undo an earlier enter
    // while the object, or the one that left it, is going inactive.
    void SendMessageEvenInactive(const std::string& name, const std::any& arg = {});
    // This object, then each ancestor.
    void SendMessageUpwards(const std::string& name, const std::any& arg = {},
                            SendOptions opt = SendOptions::DontRequireReceiver);
    // This object and every active descendant.
    void BroadcastMessage(const std::string& name, const std::any& arg = {},
                          SendOptions opt = SendOptions::DontRequireReceiver);

    // Keeps this root object (and its descendants) across single scene loads.
    void DontDestroyOnLoad();

    // Copies the hierarchy with every component and its declared fields.
    // References inside the copied hierarchy point into the copy. The copy
    // keeps the source's name with no suffix.
    static SceneObject* Instantiate(const SceneObject* source, Transform* parent = nullptr);
    static SceneObject* Instantiate(const SceneObject* source, Vector3 position, Quaternion rotation,
                                    Transform* parent = nullptr);
    // Deferred to the end of the frame (or after `delay` game seconds).
    static void Destroy(Object* obj, float delay = 0.f);
    // Runs OnDisable/OnDestroy now; references read empty at once. Memory is
    // released at the end of the frame, so a caller on the stack stays valid.
    static void DestroyImmediate(Object* obj);
    // First active object of that name in the loaded scenes.
    static SceneObject* Find(const std::string& name);
    // First component of T on an object active in the hierarchy, in scene
    // order and then depth-first hierarchy order.
    template <class T> static T* FindObjectOfType();
    template <class T> static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

private:
    friend class Engine;
    friend class Transform;
    friend class Scene;
    friend class ObjectBuilder;
    SceneObject(std::string name);
    Component* Attach(std::unique_ptr<Component> c, const TypeInfo* type, uint32_t ticks);
    void ForEachInHierarchy(const std::function<void(SceneObject*)>& fn, bool includeInactive);
    static void CollectAll(std::vector<SceneObject*>& out, bool includeInactive);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    Scene* scene_ = nullptr;  // meaningful for roots
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

// ---- templates ----

template <class T>
T* SceneObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent<T>: T must derive from engine::Component");
    static_assert(!std::is_same_v<T, Transform>, "every object already has a Transform");
    return static_cast<T*>(Attach(std::make_unique<T>(), FindTypeInfo(typeid(T)), TicksOf<T>()));
}

template <class T>
T* SceneObject::GetComponent() const {
    for (auto& c : components_)
        if (c->IsAlive())
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
void SceneObject::GetComponents(std::vector<T*>& out) const {
    for (auto& c : components_)
        if (c->IsAlive())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* ch : transform_->Children())
        if (T* t = ch->Owner()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
void SceneObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return;
    GetComponents<T>(out);
    for (Transform* ch : transform_->Children()) ch->Owner()->GetComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* SceneObject::GetComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->Parent())
        if (T* c = t->Owner()->GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
T* SceneObject::FindObjectOfType() {
    std::vector<SceneObject*> all;
    CollectAll(all, false);
    for (SceneObject* o : all)
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::FindObjectsOfType(bool includeInactive) {
    std::vector<SceneObject*> all;
    CollectAll(all, includeInactive);
    std::vector<T*> out;
    for (SceneObject* o : all) o->GetComponents<T>(out);
    return out;
}

template <class T>
T* Component::GetComponent() const {
    return owner_ ? owner_->GetComponent<T>() : nullptr;
}

template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_ ? owner_->GetComponentInChildren<T>(includeInactive) : nullptr;
}

}  // namespace engine
