#pragma once
// Singleton<T>: the plain singleton base. The instance is made with T's
// parameterless constructor on first use and lives until the process ends.
// Main thread only; no lock.
#include <memory>

namespace pellum::common {

template <class T>
class Singleton {
public:
    static T& Instance() {
        if (!instance) instance = std::make_unique<T>();
        return *instance;
    }

protected:
    Singleton() = default;
    static inline std::unique_ptr<T> instance;
};

}  // namespace pellum::common
