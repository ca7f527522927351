#pragma once
// Components live on scene objects and receive the engine's steps.
//
// Steps, each frame, in this order (ARCHITECTURE.md):
//   Awake      at once on AddComponent / Instantiate when the object is
//              active in the hierarchy, else when it first becomes active
//   OnEnable   each time the component becomes enabled and active
//   Start      once, before the component's first FixedUpdate or Update
//   FixedUpdate  0..n times per frame on the fixed step (0.02 s of game time)
//   Update
//   (routines resume)
//   LateUpdate
//   (render, then end-of-frame routines)
//   (deferred destruction)
// OnDisable and OnDestroy run when they happen. OnApplicationPause and
// OnApplicationQuit reach every live component.
//
// Nothing ticks by default: a class gets Update, FixedUpdate or LateUpdate
// calls only when it overrides them (detected when the component is
// created through AddComponent<T> or the type registry).
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <any>
#include <typeinfo>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class SceneObject;
class Transform;
struct TypeInfo;

enum TickFlags : uint32_t {
    kTickNone = 0,
    kTickUpdate = 1u << 0,
    kTickFixedUpdate = 1u << 1,
    kTickLateUpdate = 1u << 2,
};

// Registry lookup by C++ type; nullptr for unregistered classes.
const TypeInfo* FindTypeInfo(const std::type_info& type);

using NoticeHandler = std::function<void(const std::any&)>;
using RoutineFactory = std::function<Routine(const std::any&)>;

class Component : public Object {
public:
    ~Component() override;

    SceneObject* Owner() const { return owner_; }
    Transform* GetTransform() const;
    const std::string& Name() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    // Full dotted class name as registered ("pellum.levelmaker.ColorBox_Control"),
    // or the C++ name for unregistered classes.
    std::string TypeName() const;
    // The part after the last dot.
    std::string SimpleTypeName() const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;

    // Steps; override what the component needs.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationQuit() {}

    // Routines (see Routine.h). Starting is refused, with a warning, while
    // the component is not active and enabled.
    RoutineHandle StartRoutine(Routine routine, std::string name = {});
    // Starts the routine registered under `name` with `arg`.
    RoutineHandle StartRoutine(const std::string& name, const std::any& arg = {});
    void StopRoutine(RoutineHandle handle);
    void StopRoutine(const std::string& name);
    void StopAllRoutines();
    void RegisterRoutine(std::string name, RoutineFactory factory);

    // Named notices and methods: SendMessage and friends call the handler
    // registered under the notice's name; Invoke calls it later.
    void OnNotice(std::string name, NoticeHandler handler);
    bool HasNotice(const std::string& name) const;
    // Calls the handler; false when there is none.
    bool CallNotice(const std::string& name, const std::any& arg);
    // Calls the method `name` after `delay` seconds of game time, and then
    // every `repeatRate` seconds when repeatRate > 0. Stops when cancelled
    // or when the component is destroyed.
    void Invoke(const std::string& name, float delay);
    void InvokeRepeating(const std::string& name, float delay, float repeatRate);
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;

    uint32_t TickMask() const { return ticks_; }

protected:
    Component() = default;

private:
    friend class SceneObject;
    friend class Engine;
    friend class TypeRegistry;
    SceneObject* owner_ = nullptr;
    const TypeInfo* type_ = nullptr;
    uint32_t ticks_ = kTickNone;
    bool enabled_ = true;
    bool awoken_ = false;
    bool running_ = false;   // OnEnable called and not yet OnDisable
    bool started_ = false;
    bool startQueued_ = false;
    int tickSlot_[3] = {-1, -1, -1};
    std::vector<std::pair<std::string, NoticeHandler>> notices_;
    std::vector<std::pair<std::string, RoutineFactory>> routines_;
};

// Tick flags of T from the steps it overrides.
template <class T>
constexpr uint32_t TicksOf() {
    uint32_t m = kTickNone;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= kTickUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) m |= kTickFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) m |= kTickLateUpdate;
    return m;
}

}  // namespace engine
