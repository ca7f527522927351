/*
 * Holds a component's enabled flag and its tables of named routines and notices, and passes work
 * that needs a clock or an order to the current Engine. Those calls go through Engine::Get, which
 * aborts when there is no engine. Names are found by linear scan, and registering a name again
 * replaces its entry. A routine started by name is built by its factory and then handed to the
 * overload that takes a Routine.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

#include <cxxabi.h>
#include <cstdlib>

namespace engine {

Component::~Component() = default;

Transform* Component::GetTransform() const { return owner_ ? owner_->GetTransform() : nullptr; }

const std::string& Component::Name() const {
    static const std::string empty;
    return owner_ ? owner_->Name() : empty;
}

void Component::SetEnabled(bool e) {
    if (enabled_ == e) return;
    // Set before the refresh, which reads the flag to choose between OnEnable and OnDisable.
    // Without an owner just the flag changes.
    enabled_ = e;
    if (owner_ && IsAlive()) Engine::Get().RefreshComponent(this);
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && owner_ && IsAlive() && !IsDying() && owner_->ActiveInHierarchy();
}

std::string Component::TypeName() const {
    const TypeInfo* t = type_ ? type_ : FindTypeInfo(typeid(*this));
    if (t) return t->fullName;
    int status = 0;
    char* d = abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status);
    std::string s = status == 0 && d ? d : typeid(*this).name();
    // The demangler returns a malloc'ed buffer, or null on failure, which free accepts.
    std::free(d);
    // Registered names are dotted, so "a::b::C" becomes "a.b.C".
    for (size_t p; (p = s.find("::")) != std::string::npos;) s.replace(p, 2, ".");
    return s;
}

std::string Component::SimpleTypeName() const {
    std::string n = TypeName();
    size_t dot = n.rfind('.');
    return dot == std::string::npos ? n : n.substr(dot + 1);
}

RoutineHandle Component::StartRoutine(Routine routine, std::string name) {
    // An invalid routine is dropped silently; the warning below is for a valid one that may not
    // run now.
    if (!routine.Valid()) return {};
    if (!IsActiveAndEnabled()) {
        Log::Warning("Routine " + (name.empty() ? std::string("(unnamed)") : name) + " couldn't be started on " +
                     SimpleTypeName() + ": the component is disabled or its object is inactive");
        return {};
    }
    return Engine::Get().Routines().Start(this, std::move(routine), std::move(name));
}

RoutineHandle Component::StartRoutine(const std::string& name, const std::any& arg) {
    for (auto& [n, f] : routines_)
        if (n == name) return StartRoutine(f(arg), name);
    Log::Error("Routine '" + name + "' couldn't be started: " + SimpleTypeName() + " has no routine of that name");
    return {};
}

void Component::StopRoutine(RoutineHandle h) {
    if (h) Engine::Get().Routines().Stop(h);
}

void Component::StopRoutine(const std::string& name) { Engine::Get().Routines().StopNamed(this, name); }

void Component::StopAllRoutines() { Engine::Get().Routines().StopAll(this); }

void Component::RegisterRoutine(std::string name, RoutineFactory factory) {
    for (auto& e : routines_)
        if (e.first == name) { e.second = std::move(factory); return; }
    routines_.emplace_back(std::move(name), std::move(factory));
}

void Component::OnNotice(std::string name, NoticeHandler handler) {
    for (auto& e : notices_)
        if (e.first == name) { e.second = std::move(handler); return; }
    notices_.emplace_back(std::move(name), std::move(handler));
}

bool Component::HasNotice(const std::string& name) const {
    for (auto& e : notices_)
        if (e.first == name) return true;
    return false;
}

bool Component::CallNotice(const std::string& name, const std::any& arg) {
    for (auto& e : notices_)
        if (e.first == name) {
            NoticeHandler h = e.second;  // the handler may re-register itself
            h(arg);
            return true;
        }
    return false;
}

// Rate 0 marks a single call: RunInvokes drops the entry when it fires.
void Component::Invoke(const std::string& name, float delay) { Engine::Get().ScheduleInvoke(this, name, delay, 0.f); }

void Component::InvokeRepeating(const std::string& name, float delay, float rate) {
    Engine::Get().ScheduleInvoke(this, name, delay, rate);
}

// A null name in the call below cancels all of this component's invokes.
void Component::CancelInvoke(const std::string& name) { Engine::Get().CancelInvoke(this, &name); }
void Component::CancelInvoke() { Engine::Get().CancelInvoke(this, nullptr); }
bool Component::IsInvoking(const std::string& name) const { return Engine::Get().IsInvoking(this, name); }

}  // namespace engine
