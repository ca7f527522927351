#pragma once
// MBSingleton<T>: the component singleton base (T derives from
// MBSingleton<T>). Main thread only.
//
// Instance():
//   1. nullptr once an instance of T has run its quit step (isQuit), for
//      the rest of the process, so a manager reached during shutdown is
//      not created again;
//   2. else the registered instance while its object lives; otherwise the
//      first active T in the loaded scenes (scene order, then hierarchy
//      order), which becomes the registered one;
//   3. else a new scene object "Singleton of <full dotted name of T>" in
//      the active scene with a T on it. T must be registered with the
//      engine's type registry (its module's Register...Types()) so the name
//      is the dotted one; an unregistered T is logged as an error.
// The pointer is valid for the current frame; keep a Ref<T> across frames.
//
// Steps: Awake registers this component if none is registered (a second
// instance is neither registered nor destroyed); OnDestroy does nothing (a
// destroyed instance is found stale by Instance); OnApplicationQuit
// empties the registration and sets isQuit of T. A derived class may
// override Awake without calling the base: it is then registered only
// through Instance().
#include "framework/TypeNames.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

#include <functional>
#include <string>

namespace pellum::common {

namespace detail {
// Each MBSingleton<T> class in use adds its reset once.
void AddSingletonReset(std::function<void()> reset);
}  // namespace detail

// For tests that run several engines in one process: forgets every
// registered instance and clears every isQuit flag. Game code never calls it.
void ResetComponentSingletonsForTests();

template <class T>
class MBSingleton : public engine::Component {
public:
    static T* Instance() {
        Track();
        if (isQuit) return nullptr;
        if (!m_Instance) {
            m_Instance = engine::SceneObject::FindObjectOfType<T>();
            if (!m_Instance) {
                if (!IsRegisteredType(typeid(T)))
                    engine::Log::Error("MBSingleton: " + FullTypeNameOf<T>() +
                                       " is not in the type registry; call its module's Register...Types() at start-up");
                engine::SceneObject* go = engine::SceneObject::Create("Singleton of " + FullTypeNameOf<T>());
                m_Instance = go->AddComponent<T>();
            }
        }
        return m_Instance.Get();
    }

    static bool IsQuit() { return isQuit; }

    void Awake() override {
        Track();
        if (!m_Instance) m_Instance = static_cast<T*>(this);
    }
    void OnDestroy() override {}
    void OnApplicationQuit() override {
        Track();
        m_Instance.Reset();
        isQuit = true;
    }

protected:
    MBSingleton() = default;

    static inline engine::Ref<T> m_Instance;
    static inline bool isQuit = false;

private:
    static void Track() {
        static const bool tracked = [] {
            detail::AddSingletonReset([] {
                m_Instance.Reset();
                isQuit = false;
            });
            return true;
        }();
        (void)tracked;
    }
};

}  // namespace pellum::common
